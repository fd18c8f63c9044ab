// The input is what a client sends to the raw socket.
#include "fuzz/harness/commands.h"
#include "fuzz/harness/instrument.h"
#include "platform/transport/message_framer.h"

namespace {

constexpr size_t LONGEST_MESSAGE = 2'000;

std::vector<std::string> frame(std::string_view stream, size_t pieceSize) {
    MessageFramer framer(LONGEST_MESSAGE);
    std::vector<std::string> messages;
    for (size_t start = 0; start < stream.size(); start += pieceSize) {
        framer.append(stream.substr(start, pieceSize));
        for (; framer.front(); framer.pop())
            messages.emplace_back(framer.front()->text);
    }
    return messages;
}

} // namespace

void fuzz::test(std::string_view input) {
    const Instrument& instrument = Instrument::fresh(2);
    const std::vector<std::string> messages = frame(input, input.size());
    if (messages != frame(input, 1))
        fail("the messages depend on how the stream is split");
    for (const std::string& message : messages)
        instrument.ask(message);
    if (instrument.ask("*OPC?").empty())
        fail("the instrument no longer answers");
}

extern "C" size_t LLVMFuzzerCustomMutator(std::uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    return fuzz::mutateList(data, size, maxSize, seed, '\n', fuzz::inventCommands);
}
