// The common commands, and VXI-11 on its real port.
#include "support/vxi_calls.h"
#include "system/service_test.h"

#include <cstdio>

using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;
using testing::MatchesRegex;

namespace {

namespace vxi = support::vxi;
using CommonCommands = ServiceTest;
using Vxi11 = ServiceTest;

TEST_F(CommonCommands, IdentifyAndReportFailedRecalls) {
    EXPECT_THAT(service.ask("*IDN?"), MatchesRegex("[^,]+,[^,]+,[^,]*,00\\.01\\.00"));
    converse({
        {"*OPC?;:SYST:VERS?", "1;1994.0"},
        {"*SAV 6;*RCL -1", {}, {-222, -222}},
        {"*RCL 4", {}, {-200}},
        {"FOO;*RST", {}, {-113}},
    });
}

TEST_F(CommonCommands, ASaveThatFailsIsReportedAndLeavesItsSlotEmpty) {
    service.run("MEM:STAT:NAME 1,Blocked");
    ASSERT_EQ(std::remove(service.root().onHost("/tarvo/data/Blocked.sta").c_str()), 0);
    service.root().write("/tarvo/data/Blocked.sta/file", "a folder stands in the state file's place");
    converse({{"*SAV 1;:MEM:STAT:VAL? 1", "0 ", {-250}}, {"*SAV ABC;:MEM:STAT:VAL? 0", "1 "}});
}

TEST_F(CommonCommands, TriggerOnlyAnOutputThatIsOnAndWaitsForTheBus) {
    const auto warnings = [&] { return startingWith(service.run("*TRG").panel, "301"); };
    EXPECT_THAT(warnings(), ElementsAre(EndsWith("2376")));
    converse({{"OUTP2 ON"}});
    EXPECT_THAT(warnings(), IsEmpty());
    converse({{"SOUR2:BURS:STAT ON"}, {"TRIG2:SOUR BUS"}});
    EXPECT_THAT(warnings(), ElementsAre(EndsWith("2332")));
}

std::string answer(support::ScpiClient& client, const std::string& call, const std::string& likeReply) {
    client.sendBytes(call);
    return client.readBytes(likeReply.size());
}

std::uint32_t openLink(support::ScpiClient& client) {
    return vxi::linkIn(answer(client, vxi::createLink(), vxi::reply(vxi::encode({0, 0, 0, 0}))));
}

TEST_F(Vxi11, AnswersBesideAWaitingReadAndFreesTheLinksOfAClientThatVanishes) {
    support::ScpiClient client(service.vxiPort());
    const std::uint32_t link = openLink(client);
    {
        support::ScpiClient waiting(service.vxiPort());
        for (int i = 0; i < 4; ++i)
            openLink(waiting);
        waiting.sendBytes(vxi::read(openLink(waiting), 100, 3'600'000));
        EXPECT_EQ(openLink(client), 0U);

        const std::string replies = vxi::reply(vxi::encode({0, 5})) + vxi::readReply(4, "1\n");
        EXPECT_EQ(answer(client, vxi::write(link, "*OPC?") + vxi::read(link, 100), replies), replies);
        const std::string timedOut = vxi::reply(vxi::encode({15, 0, 0}));
        EXPECT_EQ(answer(client, vxi::read(link, 100, 20), timedOut), timedOut);
    }
    support::ScpiClient next(service.vxiPort());
    EXPECT_NE(openLink(next), 0U);
}

} // namespace
