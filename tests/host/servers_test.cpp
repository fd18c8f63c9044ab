// The raw socket, the front panel's channel and USBTMC, over the real engine.
#include "platform/files.h"
#include "platform/transport/mirrow.h"
#include "platform/transport/pelorin.h"
#include "platform/transport/sandrel.h"
#include "session/scpi_callbacks.h"
#include "support/scpi_client.h"
#include "support/small_instrument.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>
#include <list>
#include <sys/socket.h>
#include <sys/un.h>

using namespace std::chrono_literals;
using namespace std::string_literals;
using support::Lines;
using support::ScpiClient;

namespace {

constexpr int LAN_SLOTS = 17;
const std::string NO_ERROR = R"(0,"No error")";

// Runs three servers against one engine, with the parser on its own thread as the only one that
// executes commands. A test talks to the servers as a client and then reads from the instrument
// which commands have run.
class Servers : public testing::Test {
protected:
    void SetUp() override {
        root.adopt();
        current = this;
        // Blocks the parser thread inside a command until release(), so that input piles up behind
        // it. A test that sends this must call release(), or the parser could not be joined at the
        // end.
        instrument.bodies["SYST:HOLD"] = [this] {
            isHeld.wait(true);
            return SCP_OK;
        };
        instrument.bodies["SOUR:DATA?"] = [] {
            return SCP_RspFmtDataBlock(std::string(1 << 20, 'x'), DT_STRING, false);
        };

        SCPI_MODULE_CFG_STRU config = instrument.config();
        // The engine takes plain function pointers, which cannot capture, so the callbacks find
        // the fixture through `current`. It has to be set before the configuration is handed over.
        config.stCallback.pfunIOReadInform = [](SCP_INTERFACE_TYPE_EN kind, s32) { current->notify(kind, true); };
        config.stCallback.pfunIOOpen = [](SCP_INTERFACE_TYPE_EN kind) { current->notify(kind, false); };
        SCP_ModuleCfg(config);
        ASSERT_TRUE(tcp.run() && panel.run() && usb.run());
        parser = std::jthread([](const std::stop_token& stop) {
            while (!stop.stop_requested())
                if (!SCP_ServeNextMessage())
                    std::this_thread::sleep_for(50us);
        });
    }

    void notify(SCP_INTERFACE_TYPE_EN kind, bool hasReply) {
        if (kind == SCP_USB_WITH_TMC_HDR)
            usb.notify(false);
        else
            (kind == SCP_BUS ? static_cast<LineServer&>(panel) : tcp).notify(hasReply);
    }

    void release() {
        // The flag has to change before the notification, because a waiter that wakes and still
        // reads true goes back to sleep.
        isHeld = false;
        isHeld.notify_all();
    }

    /// Waits until `count` commands have run, and gives all that have.
    Lines awaitCalls(size_t count) {
        // The calls are taken out of the instrument, so a later check sees only newer ones. There
        // is no time limit: a count that is never reached hangs the test.
        Lines calls;
        for (; calls.size() < count; std::this_thread::sleep_for(1ms))
            for (std::string& call : instrument.takeCalls())
                calls.push_back(std::move(call));
        return calls;
    }

    static inline Servers* current = nullptr;
    support::TempRoot root;
    support::SmallInstrument instrument;
    std::atomic<bool> isHeld = true;
    Sandrel tcp{std::make_unique<ScpiCallbackImpl4TcpServer>(), 0};
    Mirrow panel{std::make_unique<ScpiCallbackImpl4RpcServer>(), 8192, 0};
    Pelorin usb{std::make_unique<ScpiCallbackImpl4UsbTmc>()};
    // Declared last and so destroyed first: its destructor requests the stop and joins, while the
    // servers and the instrument that the thread uses still exist.
    std::jthread parser;
};

TEST_F(Servers, AnswersAFloodInOrderOnEveryConnection) {
    constexpr int COUNT = 1500;
    std::vector<std::jthread> clients;
    for (const std::uint16_t port : {tcp.port(), tcp.port(), tcp.port(), panel.port(), panel.port()}) {
        clients.emplace_back([port, name = std::to_string(clients.size()) + "-"] {
            ScpiClient client(port);
            std::string flood;
            for (int i = 0; i < COUNT; ++i)
                flood += "VOLT 1\n";
            for (int i = 0; i < COUNT; ++i)
                flood += "SYST:ECHO? " + name + std::to_string(i) + "\n";
            // The whole flood goes out before the first answer is read, so the server has to keep
            // accepting input while replies queue up. The client's number in each echo would
            // reveal an answer sent to the wrong connection.
            client.sendBytes(flood);
            for (int i = 0; i < COUNT; ++i)
                ASSERT_EQ(client.readLine(), name + std::to_string(i));
            EXPECT_EQ(client.ask("SYST:ERR?"), NO_ERROR);
        });
    }
    // Joins the client threads, so that all their commands have run before they are counted: 1500
    // settings, 1500 echoes and one error query for each of 5 clients, 15,005 in all.
    clients.clear();
    EXPECT_EQ(instrument.takeCalls().size(), 5U * (2 * COUNT + 1));
}

TEST_F(Servers, GoesOnAfterQueriesWithoutAnswerAndMessagesThatAreTooLong) {
    ScpiClient client(tcp.port());
    client.send("FOO?");
    // The digit after # gives the number of length digits, so 600,000 bytes follow here. They are
    // all newlines, which must neither end the message nor be run as empty ones when the block is
    // dropped.
    client.send("DATA #6600000" + std::string(600'000, '\n'));
    client.send("DATA #73000000" + std::string(3'000'000, '\n'));
    const std::string block = "#6500000" + std::string(500'000, '\n');
    client.send("DATA " + block);
    EXPECT_EQ(client.ask("SYST:ERR?;ERR?;ERR?;ERR?"),
              R"(-113,"Undefined header; keyword cannot be found";-363,"Input buffer overrun";)"
              R"(-363,"Input buffer overrun";)" +
                  NO_ERROR);
    // Compared inside EXPECT_TRUE, so that a failure does not print half a megabyte. The block of
    // 500,000 bytes is the first call, which shows that nothing of the two longer ones was run.
    EXPECT_TRUE(instrument.takeCalls().front() == "SOUR:DATA(" + block + ")");
}

TEST_F(Servers, AClientThatDoesNotReadHoldsOnlyItselfUp) {
    constexpr size_t QUERIES = 60;
    ScpiClient deaf(tcp.port());
    for (size_t i = 0; i < QUERIES; ++i)
        deaf.send("DATA?");
    ScpiClient other(tcp.port());
    for (size_t i = 0; i < 2 * QUERIES; ++i)
        ASSERT_EQ(other.ask("*IDN?"), "*IDN?");
    // Each reply is 1 MiB, far more in total than the sockets buffer. By the time the other client
    // has its 120 answers, fewer than 30 of the 60 queries may have run; the others wait until the
    // client reads.
    EXPECT_LT(std::ranges::count(instrument.takeCalls(), "SOUR:DATA?"), QUERIES / 2) << "its replies pile up";
    for (size_t i = 0; i < QUERIES; ++i)
        ASSERT_EQ(deaf.readBytes((1 << 20) + 1).back(), '\n');
}

TEST_F(Servers, AnswersAClientThatHasClosedItsSideButRunsNoUnterminatedMessage) {
    ScpiClient client(tcp.port());
    // The last command has no newline. Closing the sending side must not be taken for its end,
    // while the answer to the query before it still has to arrive.
    client.sendBytes("VOLT 1\n*IDN?\nVOLT 2");
    ::shutdown(client.socket().get(), SHUT_WR);
    EXPECT_EQ(client.readLine(), "*IDN?");
    EXPECT_THROW(client.readLine(), std::runtime_error);
    EXPECT_EQ(instrument.takeCalls(), (Lines{"SOUR:VOLT(1)", "*IDN?"}));
}

TEST_F(Servers, ClosesOneClientTooManyAndReusesTheSlotOfOneThatVanishes) {
    std::list<ScpiClient> clients;
    for (int i = 0; i < LAN_SLOTS; ++i)
        clients.emplace_back(tcp.port()).ask("FOO;*IDN?");
    // All 17 slots are held by open clients, so the next one is accepted and closed at once, which
    // its read reports by throwing. The panel's channel has places of its own.
    EXPECT_THROW(ScpiClient(tcp.port()).readLine(), std::runtime_error);
    EXPECT_EQ(ScpiClient(panel.port()).ask("*IDN?"), "*IDN?");

    for (int i = 0; i < 40; ++i) {
        // The client leaves right after causing an error. The one that takes over its slot must
        // find an empty error queue, and 40 rounds go through the 17 slots more than twice.
        clients.front().send("FOO");
        clients.pop_front();
        ASSERT_EQ(clients.emplace_back(tcp.port()).ask("SYST:ERR?"), NO_ERROR);
    }
}

TEST_F(Servers, LosesNoCommandOfClientsThatComeAndGoWhileTheParserIsBusy) {
    ScpiClient(tcp.port()).send("SYST:HOLD");
    // Waits until the parser is really held, and takes that call out of the list, so that the
    // later count covers only the clients' own commands.
    awaitCalls(1);
    for (int i = 0; i < 3 * LAN_SLOTS; ++i)
        ScpiClient(tcp.port()).send("*IDN?\n*IDN?\nVOLT 1");
    release();
    // 51 clients with three commands each make 153 calls, 51 of them settings. They are three
    // times as many as the slots, so slots are given up and reused while their former clients'
    // messages still wait.
    EXPECT_EQ(std::ranges::count(awaitCalls(9 * LAN_SLOTS), "SOUR:VOLT(1)"), 3 * LAN_SLOTS);
}

ScpiClient usbHost() {
    sockaddr_un address{AF_UNIX, {}};
    // copy() adds no terminator. Leaving out the last byte of the zeroed array makes sure that one
    // remains.
    platform::hostPath(Pelorin::SOCKET_PATH).copy(address.sun_path, sizeof address.sun_path - 1);
    platform::Descriptor socket(::socket(AF_UNIX, SOCK_STREAM, 0));
    EXPECT_EQ(::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    return ScpiClient(std::move(socket));
}

/// `attributes` 1 is the end of a message, 2 a term char: asked for by a request, met by its answer.
std::string bulk(int id, char tag, size_t size, int attributes, const std::string& data = "", char termChar = 0) {
    // The size takes four bytes, lowest first, of which only the first is filled, so sizes must
    // stay below 256.
    std::string bytes{
        static_cast<char>(id),         tag,     static_cast<char>(~tag), 0, static_cast<char>(size), 0, 0, 0,
        static_cast<char>(attributes), termChar};
    // Two zeros complete the 12-byte header, and the data is padded to a multiple of four.
    // Negating the unsigned size gives the padding: 5 bytes need 3, so such a transfer is 20 bytes
    // long.
    return (bytes + "\0\0"s + data).append(-data.size() % 4, '\0');
}

TEST_F(Servers, UsbCarriesMessagesRequestsAndTriggers) {
    {
        ScpiClient host = usbHost();
        host.sendBytes(bulk(1, 1, 3, false, "FRE") + bulk(1, 2, 2, true, "Q?") + bulk(2, 3, 5, false));
        // The request allows 5 of the answer's 11 bytes, so the end attribute is still clear. The
        // next request gets the remaining 6 with it set.
        EXPECT_EQ(host.readBytes(20), bulk(2, 3, 5, false, "SOUR:"));
        host.sendBytes(bulk(2, 4, 100, false));
        EXPECT_EQ(host.readBytes(20), bulk(2, 4, 6, true, "FREQ?\n"));

        host.sendBytes(bulk(128, 5, 0, false) + bulk(1, 6, 5, true, "VOLT?"));
        EXPECT_EQ(awaitCalls(3), (Lines{"SOUR:FREQ?", "*TRG", "SOUR:VOLT?"}));
        host.send("not a bulk header");
        EXPECT_THROW(host.readBytes(1), std::runtime_error);
    }
    // The first host left with its answer to VOLT? unread and after a broken header. The new one
    // must get neither that answer nor an error from it.
    ScpiClient next = usbHost();
    next.sendBytes(bulk(1, 1, 9, true, "SYST:ERR?") + bulk(2, 2, 100, false));
    EXPECT_EQ(next.readBytes(28), bulk(2, 2, 13, true, NO_ERROR + "\n"));
}

TEST_F(Servers, UsbEndsAnAnswerAtTheTermCharThatItsRequestAsksFor) {
    ScpiClient host = usbHost();
    host.sendBytes(bulk(1, 1, 5, true, "FREQ?") + bulk(2, 2, 100, 2, "", ':'));
    EXPECT_EQ(host.readBytes(20), bulk(2, 2, 5, 2, "SOUR:"));
    host.sendBytes(bulk(2, 3, 100, 2, "", ':'));
    EXPECT_EQ(host.readBytes(20), bulk(2, 3, 6, true, "FREQ?\n"));

    host.sendBytes(bulk(1, 4, 5, true, "VOLT?") + bulk(2, 5, 3, 2, "", ':'));
    // Here the size limit is reached before the term char, so neither attribute is set. The last
    // transfer ends with a newline that is both the term char asked for and the end of the
    // message, hence 1 + 2 = 3.
    EXPECT_EQ(host.readBytes(16), bulk(2, 5, 3, 0, "SOU"));
    host.sendBytes(bulk(2, 6, 100, 2, "", '\n'));
    EXPECT_EQ(host.readBytes(20), bulk(2, 6, 8, 3, "R:VOLT?\n"));
}

} // namespace
