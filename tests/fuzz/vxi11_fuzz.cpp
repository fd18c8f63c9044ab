// The input is what a client sends to the VXI-11 port after it has created a link, for whose id it writes "LINK".
#include "fuzz/harness/fuzzer.h"
#include "io/libVxiService/vxi_core_channel.h"
#include "support/small_instrument.h"
#include "support/vxi_calls.h"

namespace vxi = support::vxi;

namespace {

void runWaitingMessages() {
    while (SCP_ServeNextMessage()) {
    }
}

/// False when the connection is over, or a call waits for its time to run out.
bool serve(VxiCoreChannel& channel) {
    for (;; runWaitingMessages()) {
        const auto reply = channel.nextReply();
        if (!reply)
            return !channel.isWaiting() && !channel.isBroken();
        if (reply->size() % 4 != 0 || *reply != vxi::record(reply->substr(4)))
            fuzz::fail("a reply that is not one whole record");
    }
}

} // namespace

void fuzz::test(std::string_view input) {
    static support::SmallInstrument instrument;
    [[maybe_unused]] static const s32 configured = SCP_ModuleCfg(instrument.config());
    instrument.recordsCalls = false;

    VxiCoreChannel channel;
    channel.receive(vxi::createLink());
    const u32 link = vxi::linkIn(channel.nextReply().value());
    if (link == 0)
        fail("an earlier client's links have outlived it");

    std::string stream(input);
    for (size_t at = 0; (at = stream.find("LINK", at)) != std::string::npos; at += sizeof link)
        stream.replace(at, sizeof link, vxi::encode({link}));
    const size_t pieceSize = 1 + stream.size() % 61;
    for (size_t start = 0; start < stream.size(); start += pieceSize) {
        channel.receive(std::string_view(stream).substr(start, pieceSize));
        if (!serve(channel))
            break;
    }
}
