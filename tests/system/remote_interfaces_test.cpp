// The common commands, and VXI-11 on its real port.
#include "platform/sockets.h"
#include "support/bytes.h"
#include "support/vxi_calls.h"
#include "system/service_test.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <optional>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

using support::repeated;
using testing::ElementsAre;
using testing::EndsWith;
using testing::IsEmpty;
using testing::MatchesRegex;

namespace {

namespace vxi = support::vxi;
using CommonCommands = ServiceTest;
using Vxi11 = ServiceTest;
using Connections = ServiceTest;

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

TEST_F(Vxi11, ConnectionsWithoutALinkAreClosedSoThatANewcomerIsServed) {
    constexpr size_t MAX_LINKS = 6;
    constexpr size_t MAX_CONNECTIONS = 32;
    support::ScpiClient holder(service.vxiPort());
    std::vector<std::uint32_t> links(MAX_LINKS - 1);
    for (std::uint32_t& link : links)
        link = openLink(holder);
    support::ScpiClient former(service.vxiPort()); // its count starts when its link ends
    const std::string destroyed = vxi::reply(vxi::encode({0}));
    EXPECT_EQ(answer(former, vxi::call(vxi::DESTROY_LINK, vxi::encode({openLink(former)})), destroyed), destroyed);
    std::vector<support::ScpiClient> linkless;
    linkless.reserve(MAX_CONNECTIONS - 2);
    while (linkless.size() < MAX_CONNECTIONS - 2)
        linkless.emplace_back(service.vxiPort());

    support::ScpiClient newcomer(service.vxiPort());
    links.push_back(openLink(newcomer));
    ASSERT_NE(links.back(), 0U);
    const std::string identity = vxi::reply(vxi::encode({0, 5})) + vxi::readReply(4, service.ask("*IDN?") + "\n");
    EXPECT_EQ(answer(newcomer, vxi::write(links.back(), "*IDN?") + vxi::read(links.back(), 100), identity), identity);

    support::ScpiClient seventh(service.vxiPort());
    const std::string outOfResources = vxi::reply(vxi::encode({9, 0, 0, 1024}));
    EXPECT_EQ(answer(seventh, vxi::createLink(), outOfResources), outOfResources);

    const auto closed = testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("closed"));
    EXPECT_THAT([&] { linkless.front().readBytes(1); }, closed);
    EXPECT_THAT([&] { former.readBytes(1); }, closed);
    const std::string done = vxi::reply(vxi::encode({0, 5})) + vxi::readReply(4, "1\n");
    EXPECT_EQ(answer(holder, vxi::write(links.front(), "*OPC?") + vxi::read(links.front(), 100), done), done)
        << "a connection that holds links is kept however long it is idle";
}

/// By number, as not every C library declares them.
int pidfdOpen(pid_t process) {
    return static_cast<int>(::syscall(SYS_pidfd_open, process, 0));
}

int pidfdGetfd(int process, int descriptor) {
    return static_cast<int>(::syscall(SYS_pidfd_getfd, process, descriptor, 0));
}

/// The service's own end of a connection, copied out of its process as a debugger would.
platform::Descriptor serviceEndOf(const RunningService& service, const platform::Descriptor& connection) {
    sockaddr_in client{};
    socklen_t size = sizeof client;
    ::getsockname(connection.get(), reinterpret_cast<sockaddr*>(&client), &size);
    const platform::Descriptor process(pidfdOpen(service.pid()));
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(service.pid()) + "/fd")) {
        platform::Descriptor copy(pidfdGetfd(process.get(), std::stoi(entry.path().filename())));
        sockaddr_in peer{};
        size = sizeof peer;
        if (copy && ::getpeername(copy.get(), reinterpret_cast<sockaddr*>(&peer), &size) == 0 &&
            peer.sin_family == AF_INET && peer.sin_port == client.sin_port &&
            peer.sin_addr.s_addr == client.sin_addr.s_addr)
            return copy;
    }
    return {};
}

int optionOf(const platform::Descriptor& socket, int level, int option) {
    int value = -1;
    socklen_t size = sizeof value;
    ::getsockopt(socket.get(), level, option, &value, &size);
    return value;
}

// A peer that vanishes leaves nothing to see for a minute, so what ends its connection is read off the service's end.
TEST_F(Connections, OfAPeerThatVanishesEndAfterAMinuteWhetherIdleOrWithRepliesUnread) {
    if (pidfdGetfd(-1, 0) < 0 && errno == ENOSYS)
        GTEST_SKIP() << "this kernel cannot copy a descriptor out of another process";
    struct Transport {
        const char* name;
        std::uint16_t port;
        bool isVxi;
        int unacknowledgedMs; ///< 0: a receive window that the peer keeps shut never ends the connection
    };
    const Transport transports[] = {
        {"raw socket", service.scpiPort(), false, 60'000},
        {"front panel's channel, whose clients are on this host", service.localPort(), false, 0},
        {"VXI-11", service.vxiPort(), true, 60'000},
    };
    for (const auto& [name, port, isVxi, unacknowledgedMs] : transports) {
        support::ScpiClient client(port);
        if (isVxi) // once answered, the connection has been accepted
            openLink(client);
        else
            client.ask("*OPC?");
        const platform::Descriptor end = serviceEndOf(service, client.socket());
        ASSERT_TRUE(end) << name;
        EXPECT_EQ(optionOf(end, IPPROTO_TCP, TCP_USER_TIMEOUT), unacknowledgedMs) << name << ", replies unacknowledged";
        EXPECT_EQ(optionOf(end, SOL_SOCKET, SO_KEEPALIVE), 1) << name << ", idle";
        EXPECT_LT(optionOf(end, IPPROTO_TCP, TCP_KEEPIDLE), 60) << name << ": probed before the minute is over";
    }
}

/// Sends what the socket takes without waiting.
void sendWhatFits(const platform::Descriptor& socket, std::string_view bytes) {
    ::send(socket.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

/// Bytes that have arrived at a socket and have not been read.
int unreadAt(const platform::Descriptor& socket) {
    int count = 0;
    ::ioctl(socket.get(), FIONREAD, &count);
    return count;
}

// While the parser is busy, clients send a query and a setting, which the service reads, then many more settings, which
// it does not read while the query waits, and reset their connections. Nothing of theirs runs after the reset.
TEST_F(Connections, OfClientsThatResetRunNothingMoreAndGiveUpTheirPlacesAtOnce) {
    if (pidfdGetfd(-1, 0) < 0 && errno == ENOSYS)
        GTEST_SKIP() << "this kernel cannot copy a descriptor out of another process";
    constexpr int CLIENTS = 15; // with the fixture's own connection and the busy one, every place
    constexpr int SETTINGS = 20'000;
    constexpr int FIRST_HERTZ = 10'000;
    constexpr int BUILDS = 200; // of a multitone, which keep the parser busy for longer than the clients take
    const auto setting = [](int client, int index) {
        return "SOUR1:FREQ " + std::to_string(FIRST_HERTZ + client * SETTINGS + index) + "\n";
    };
    struct Client {
        std::optional<support::ScpiClient> connection;
        platform::Descriptor serviceEnd;
    };
    std::vector<Client> clients(CLIENTS);
    for (Client& client : clients) {
        client.connection.emplace(service.scpiPort()).ask("*OPC?");
        client.serviceEnd = serviceEndOf(service, client.connection->socket());
        ASSERT_TRUE(client.serviceEnd);
    }
    support::ScpiClient busy(service.scpiPort());
    std::string builds = ":SOUR2:FUNC:ADV:MTON:STAT ON";
    for (int build = 0; build < BUILDS; ++build)
        builds += ";APPL";
    const auto waitUntilRead = [](const platform::Descriptor& serviceEnd) {
        for (int polls = 0; polls < 1000 && unreadAt(serviceEnd) > 0; ++polls)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return unreadAt(serviceEnd) == 0;
    };
    busy.send(builds + ";*OPC?");
    // Read, so handed to the parser before any client's query, which it would otherwise answer at once.
    ASSERT_TRUE(waitUntilRead(serviceEndOf(service, busy.socket())));

    for (int client = 0; client < CLIENTS; ++client) {
        support::ScpiClient& connection = *clients[client].connection;
        connection.sendBytes("*IDN?\n" + setting(client, 0));
        ASSERT_TRUE(waitUntilRead(clients[client].serviceEnd)) << "the service has read the first two messages";
        std::string rest;
        for (int index = 1; index < SETTINGS; ++index)
            rest += setting(client, index);
        sendWhatFits(connection.socket(), rest);
        ASSERT_GT(unreadAt(clients[client].serviceEnd), 0) << "the rest waits in the service's end";
        const linger reset{1, 0};
        ::setsockopt(connection.socket().get(), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        clients[client].connection.reset();
    }
    pollfd answered{busy.socket().get(), POLLIN, 0};
    ASSERT_EQ(::poll(&answered, 1, 0), 0) << "the parser was busy until every client had reset";
    EXPECT_EQ(busy.readLine(), "1");

    // As many newcomers take their places. The time that they wait is measured, not held to a bound.
    const auto start = std::chrono::steady_clock::now();
    std::vector<support::ScpiClient> newcomers;
    for (int newcomer = 0; newcomer < CLIENTS; ++newcomer)
        EXPECT_EQ(newcomers.emplace_back(service.scpiPort()).ask("*OPC?"), "1") << newcomer;
    const auto waitedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    RecordProperty("newcomers_wait_ms", static_cast<int>(waitedMs));

    const int last = static_cast<int>(std::stod(newcomers.front().ask("SOUR1:FREQ?"))) - FIRST_HERTZ;
    EXPECT_LT(last, 0) << "setting " << last % SETTINGS << " of client " << last / SETTINGS << " ran";
}

// A client that closes in order before its reply comes resets the connection as the reply reaches it. What the service
// had read of it by then still runs, to its last setting.
TEST_F(Connections, OfAClientThatClosedInOrderRunWhatWasReadThoughItsReplyThenResetsIt) {
    if (pidfdGetfd(-1, 0) < 0 && errno == ENOSYS)
        GTEST_SKIP() << "this kernel cannot copy a descriptor out of another process";
    constexpr int SETTINGS = 2'000; // handed to the engine together once the query is answered, and run one by one
    const auto waitUntilRead = [](const platform::Descriptor& serviceEnd) {
        for (int polls = 0; polls < 1000 && unreadAt(serviceEnd) > 0; ++polls)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return unreadAt(serviceEnd) == 0;
    };
    std::optional<support::ScpiClient> client(std::in_place, service.scpiPort());
    client->ask("*OPC?"); // once answered, the connection has been accepted
    const platform::Descriptor serviceEnd = serviceEndOf(service, client->socket());
    ASSERT_TRUE(serviceEnd);
    support::ScpiClient busy(service.scpiPort());
    busy.send(":SOUR2:FUNC:ADV:MTON:STAT ON" + repeated(";APPL", 50) + ";*OPC?");
    ASSERT_TRUE(waitUntilRead(serviceEndOf(service, busy.socket())));

    std::string messages = "*IDN?\n";
    for (int index = 1; index <= SETTINGS; ++index)
        messages += "SOUR1:FREQ " + std::to_string(1'000 + index) + "\n";
    client->sendBytes(messages);
    ASSERT_TRUE(waitUntilRead(serviceEnd));
    // Its side closed first, so that the close is in order even where the engine has answered the query already: a
    // socket closed with a reply unread would reset at once.
    ASSERT_EQ(::shutdown(client->socket().get(), SHUT_WR), 0);
    client.reset();
    pollfd answered{busy.socket().get(), POLLIN, 0};
    ASSERT_EQ(::poll(&answered, 1, 0), 0) << "the parser was busy until the client had closed";
    EXPECT_EQ(busy.readLine(), "1");

    // The engine takes a connection's messages a few hundred at a time, so a query may come before the last of them.
    double hertz = 0;
    for (int asked = 0; asked < 500 && hertz != 1'000 + SETTINGS; ++asked) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        hertz = std::stod(busy.ask("SOUR1:FREQ?"));
    }
    EXPECT_EQ(hertz, 1'000 + SETTINGS);
}

// Clients that send queries and read none of the replies take every other place. While the parser runs their queries
// to fill their connections' buffers, the one place left is served between them, as at other times.
TEST_F(Connections, OfClientsThatReadNoneOfTheirRepliesLeaveOthersServed) {
    using namespace std::chrono_literals;
    constexpr int DEAF = 16; // with the fixture's own connection, every place
    const std::string queries = repeated("*IDN?\n", 10'000);
    std::vector<support::ScpiClient> deaf;
    for (int client = 0; client < DEAF; ++client)
        deaf.emplace_back(service.scpiPort()).ask("*OPC?");
    const auto start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration longestWait{};
    for (auto now = start; now - start < 10s; now = std::chrono::steady_clock::now()) {
        for (const support::ScpiClient& client : deaf)
            sendWhatFits(client.socket(), queries);
        EXPECT_EQ(service.run("*OPC?").replies, Lines{"1"});
        longestWait = std::max(longestWait, std::chrono::steady_clock::now() - now);
        std::this_thread::sleep_for(100ms);
    }
    const auto longestMs = std::chrono::duration_cast<std::chrono::milliseconds>(longestWait).count();
    RecordProperty("bystander_longest_wait_ms", static_cast<int>(longestMs));
    EXPECT_LT(longestWait, 1s) << "a turn between their queries";
    for (const support::ScpiClient& client : deaf)
        EXPECT_GT(unreadAt(client.socket()), 0) << "its replies wait for it";
}

} // namespace
