// Every kind of peer at once. CI runs this against the service under ThreadSanitizer too.

#include "system/service_test.h"

#include "support/vxi_calls.h"

#include <future>
#include <sys/socket.h>

using namespace std::chrono_literals;
using support::ScpiClient;

namespace {

constexpr int SOCKET_CLIENTS = 16;
constexpr int MIN_ROUNDS = 30;
constexpr const char* AUTO_SAVE_FILE = "/tarvo/data/AUTO_RECALL.sta";

/// A message runs as a whole, so it reads back the frequency that it set: one that no other peer or round uses.
struct Exchange {
    Exchange(int peer, int round) : hertz(std::to_string(1'000'000 + peer * 10'000 + round % 10'000)) {
        message = "SOUR" + std::to_string(1 + peer % 4) + ":FREQ " + hertz + ";FREQ?";
        reply = "+" + hertz.substr(0, 1) + "." + hertz.substr(1) + "000000000E+06";
    }

    std::string hertz;
    std::string message;
    std::string reply;
};

class Load : public ServiceTest {
protected:
    /// Repeats `round` on a thread of its own until the test is done.
    void addPeer(std::function<void(int)> round) {
        m_peers.push_back(std::async(std::launch::async, [this, round = std::move(round)] {
            for (int i = 0; i < MIN_ROUNDS || (!m_done && !HasFailure()); ++i) {
                round(i);
                std::this_thread::sleep_for(5ms);
            }
        }));
    }

    void stopPeers() {
        m_done = true;
        for (std::future<void>& peer : m_peers)
            peer.get();
    }

    /// Connects, converses, and vanishes with a reset: with replies unread and a message unfinished.
    void visit(int peer, int round) {
        ScpiClient client(service.scpiPort());
        const Exchange first(peer, 2 * round);
        const Exchange second(peer, 2 * round + 1);
        try {
            client.send(first.message + (peer % 2 == 0 ? "\nNONSENSE\n" : "\n") + second.message);
            EXPECT_EQ(client.readLine(), first.reply);
        } catch (const std::runtime_error&) {
            return; // all slots were still held for the messages of peers that had vanished
        }
        EXPECT_EQ(client.readLine(), second.reply);
        EXPECT_EQ(client.takeErrors(), peer % 2 == 0 ? std::vector{-113} : std::vector<int>{});
        ++m_visits;

        client.sendBytes("OUTP1 ON\n*IDN?\nFREQ 12");
        const linger reset{1, 0};
        ::setsockopt(client.socket().get(), SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    }

    template <class Condition>
    static bool eventually(Condition condition) {
        for (int i = 0; i < 6000 && !condition(); ++i)
            std::this_thread::sleep_for(10ms);
        return condition();
    }

    std::atomic<int> m_visits = 0;

private:
    std::atomic<bool> m_done = false;
    std::vector<std::future<void>> m_peers;
};

TEST_F(Load, EachPeerGetsExactlyItsOwnReplies) {
    namespace vxi = support::vxi;
    service.run("MEM:STAT:REC:AUTO ON");
    ScpiClient panel(service.localPort());
    ScpiClient rpc(service.vxiPort());
    rpc.sendBytes(vxi::createLink());
    const auto link = vxi::linkIn(rpc.readBytes(vxi::reply(vxi::encode({0, 0, 0, 0})).size()));
    panel.run("");
    const size_t descriptors = service.openDescriptors();

    for (int peer = 0; peer < SOCKET_CLIENTS; ++peer)
        addPeer([this, peer](int round) { visit(peer, round); });
    addPeer([&](int round) {
        const Exchange exchange(SOCKET_CLIENTS, round);
        EXPECT_EQ(panel.ask(exchange.message), exchange.reply);
    });
    addPeer([&](int round) {
        constexpr std::uint32_t END = 4;
        const Exchange exchange(SOCKET_CLIENTS + 1, round);
        const auto length = static_cast<std::uint32_t>(exchange.message.size());
        const std::string expected = vxi::reply(vxi::encode({0, length})) + vxi::readReply(END, exchange.reply + "\n");
        rpc.sendBytes(vxi::write(link, exchange.message) + vxi::read(link, 100));
        EXPECT_EQ(rpc.readBytes(expected.size()), expected);
    });

    for (int saves = 0; saves < 2; ++saves) {
        const std::string before = service.root().read(AUTO_SAVE_FILE);
        EXPECT_TRUE(eventually([&] { return service.root().read(AUTO_SAVE_FILE) != before; }));
    }
    stopPeers();

    EXPECT_GT(m_visits, SOCKET_CLIENTS * 5);
    EXPECT_TRUE(eventually([&] { return service.openDescriptors() <= descriptors; }));
    EXPECT_THAT(service.log(), testing::Not(testing::HasSubstr("Sanitizer")));
}

} // namespace
