/*
 * Feeds encoded calls straight into a channel, without a socket, and compares the replies byte by
 * byte. No parser thread runs: ask() lets the engine work off its waiting messages before it
 * offers a call, while offer() leaves them waiting. A test thereby decides whether a call meets a
 * busy or an idle parser, and the answers do not depend on timing. Links are shared between
 * channels, so one channel's clients can use up what another asks for.
 */
#include "io/libVxiService/vxi_core_channel.h"
#include "support/small_instrument.h"
#include "support/vxi_calls.h"

#include <gtest/gtest.h>

namespace {

namespace vxi = support::vxi;
using vxi::encode;
using vxi::reply;

class VxiChannel : public testing::Test {
protected:
    VxiChannel() { SCP_ModuleCfg(instrument.config()); }

    /// The reply, without letting the parser run.
    static std::string offer(VxiCoreChannel& to, const std::string& call) {
        to.receive(call);
        // "(waits)" stands for a call that has no reply yet. The channel keeps it, and ask("")
        // fetches the reply later without sending anything new.
        return to.nextReply().value_or("(waits)");
    }

    std::string ask(const std::string& call) {
        while (SCP_ServeNextMessage()) {
        }
        return offer(channel, call);
    }

    support::SmallInstrument instrument;
    VxiCoreChannel channel;
};

TEST_F(VxiChannel, EndTerminatesAMessageAndReadsSayWhyTheyStop) {
    const u32 link = vxi::linkIn(ask(vxi::createLink()));
    EXPECT_EQ(ask(vxi::write(link, "FREQ?;VO", false)), reply(encode({0, 8})));
    // The 8 bytes were accepted but not ended, so there is nothing to answer yet and a read with
    // no time to wait gives error 15. The next write completes the message to "FREQ?;VOLT?".
    EXPECT_EQ(ask(vxi::read(link, 100, 0)), reply(encode({15, 0, 0})));
    ask(vxi::write(link, "LT?"));
    // The three reads share one answer and differ in why they stop: 1 is the requested size, 2 the
    // term char, 4 the end of the message.
    EXPECT_EQ(ask(vxi::read(link, 5)), vxi::readReply(1, "SOUR:"));
    EXPECT_EQ(ask(vxi::read(link, 100, 0, ';')), vxi::readReply(2, "FREQ?;"));
    EXPECT_EQ(ask(vxi::read(link, 0xFFFF'FFFF)), vxi::readReply(4, "SOUR:VOLT?\n"));
}

TEST_F(VxiChannel, CallsWaitForTheParser) {
    const u32 link = vxi::linkIn(ask(vxi::createLink()));
    for (int i = 0; i < 199; ++i)
        offer(channel, vxi::write(link, "*OPC"));
    // With 199 messages waiting there is no room left. A write that may not wait is refused with
    // error 15 and 0 bytes taken, while the next one, which may, stays pending until the parser
    // has run.
    EXPECT_EQ(offer(channel, vxi::write(link, "VOLT 1", true, 0)), reply(encode({15, 0})));
    EXPECT_EQ(offer(channel, vxi::write(link, "*IDN?")), "(waits)");
    EXPECT_EQ(ask(""), reply(encode({0, 5})));
    EXPECT_EQ(offer(channel, vxi::read(link, 100)), "(waits)");
    EXPECT_EQ(ask(""), vxi::readReply(4, "*IDN?\n"));
    // 199 plus the query: the refused setting was never run.
    EXPECT_EQ(instrument.takeCalls().size(), 200U);
}

TEST_F(VxiChannel, SixLinksBelongToTheirClientsAndEndWithThem) {
    const u32 own = vxi::linkIn(ask(vxi::createLink()));
    {
        VxiCoreChannel other;
        for (int i = 0; i < 5; ++i)
            EXPECT_NE(vxi::linkIn(offer(other, vxi::createLink())), 0U);
        // One link here and five in the other channel make six, so the seventh is refused with
        // error 9. A link of another client gives error 4, as one that does not exist does.
        EXPECT_EQ(ask(vxi::createLink()), reply(encode({9, 0, 0, 1024})));
        EXPECT_EQ(offer(other, vxi::write(own, "*OPC")), reply(encode({4, 0})));
        EXPECT_EQ(offer(other, vxi::call(vxi::DESTROY_LINK, encode({own}))), reply(encode({4})));
    }
    // The other channel is gone and its five links with it. Thirty rounds would run out of links
    // if destroying one did not free it.
    for (int i = 0; i < 30; ++i) {
        const u32 link = vxi::linkIn(ask(vxi::createLink()));
        EXPECT_EQ(ask(vxi::call(vxi::DESTROY_LINK, encode({link}))), reply(encode({0})));
        EXPECT_EQ(ask(vxi::read(link, 1)), reply(encode({4, 0, 0})));
    }
}

TEST_F(VxiChannel, RefusesWhatItDoesNotServe) {
    const std::pair<std::string, std::string> cases[] = {
        {vxi::call(0, ""), reply("")},
        {vxi::call(vxi::CLEAR, encode({1, 0, 0, 0})), reply(encode({8}))},
        {vxi::call(vxi::READSTB, encode({1, 0, 0, 0})), reply(encode({8, 0}))},
        {vxi::call(99, ""), reply("", 3)},
        {vxi::call(vxi::WRITE, encode({1, 0, 0, 8, 0xFFFF'FFFF})), reply("", 4)},
        {vxi::record(encode({vxi::XID, 0, 2, 100'000, 2, 3, 0, 0, 0, 0})), reply("", 1)},
        {vxi::record(encode({vxi::XID, 0, 2, vxi::CORE_PROGRAM, 2, 0, 0, 0, 0, 0})), reply(encode({1, 1}), 2)},
    };
    for (const auto& [call, expected] : cases)
        EXPECT_EQ(ask(call), expected);
    EXPECT_FALSE(channel.isBroken());
}

TEST_F(VxiChannel, JoinsFragmentsAndBoundsRecords) {
    const std::string body = vxi::call(0, "").substr(4);
    // Splits one call into a first fragment of 6 bytes and a last one with the rest, and delivers
    // both byte by byte. Before each byte there must be no reply yet.
    for (const char byte : encode({6}) + body.substr(0, 6) + vxi::record(body.substr(6))) {
        EXPECT_FALSE(channel.nextReply());
        channel.receive({&byte, 1});
    }
    EXPECT_EQ(channel.nextReply(), reply(""));

    // The first header announces a fragment of nearly 2 GiB, the second record is whole but too
    // short to be a call. Neither can be answered, so the channel gives up the connection.
    for (const std::string& garbage : {encode({0x7FFF'FFFF}), vxi::record("short")}) {
        VxiCoreChannel other;
        offer(other, garbage);
        EXPECT_TRUE(other.isBroken());
    }
}

} // namespace
