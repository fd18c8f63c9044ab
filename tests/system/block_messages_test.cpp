// Where a message ends, on every way in: each reads a block's data as the engine does.
#include "support/bytes.h"
#include "support/vxi_calls.h"
#include "system/service_test.h"

#include <memory>
#include <sys/socket.h>
#include <sys/un.h>

namespace {

namespace vxi = support::vxi;
using support::ScpiClient;
using MessageEnds = ServiceTest;

/// What a message, sent whole, was answered with and queued.
struct Heard {
    Lines replies;
    std::vector<int> errors;

    bool operator==(const Heard&) const = default;
};

void PrintTo(const Heard& heard, std::ostream* out) {
    *out << testing::PrintToString(heard.replies) << " " << testing::PrintToString(heard.errors);
}

/// A way in.
class Way {
public:
    virtual ~Way() = default;
    virtual Heard run(const std::string& message) = 0;
};

class Socket : public Way {
public:
    explicit Socket(std::uint16_t port) : m_client(port) {}
    Heard run(const std::string& message) override {
        Lines replies = m_client.run(message);
        return {std::move(replies), m_client.takeErrors()};
    }

private:
    ScpiClient m_client;
};

/// A way in that is told where a message ends: each write is one, and the replies are fetched.
class MessageWay : public Way {
public:
    Heard run(const std::string& message) override {
        write(message);
        Heard heard;
        write("*OPC?");
        for (std::string reply = read(); reply != "1"; reply = read())
            heard.replies.push_back(reply);
        for (write("SYST:ERR?"); const int error = std::stoi(read()); write("SYST:ERR?"))
            heard.errors.push_back(error);
        return heard;
    }

protected:
    virtual void write(const std::string& message) = 0;
    /// One reply, without its line feed.
    virtual std::string read() = 0;
};

class Vxi : public MessageWay {
public:
    explicit Vxi(std::uint16_t port) : m_client(port) {
        m_client.sendBytes(vxi::createLink());
        m_link = vxi::linkIn(m_client.readBytes(vxi::reply(vxi::encode({0, 0, 0, 0})).size()));
    }

private:
    void write(const std::string& message) override {
        m_client.sendBytes(vxi::write(m_link, message));
        m_client.readBytes(vxi::reply(vxi::encode({0, 0})).size());
    }
    /// The data follows the record mark, the reply header, the error, the reason and its length.
    std::string read() override {
        m_client.sendBytes(vxi::read(m_link, 1000));
        const std::string mark = m_client.readBytes(4);
        const size_t length =
            static_cast<size_t>(static_cast<unsigned char>(mark[2])) << 8U | static_cast<unsigned char>(mark[3]);
        const std::string body = m_client.readBytes(length);
        constexpr size_t DATA = 24 + 4 + 4 + 4;
        return body.substr(DATA, body.find('\n', DATA) - DATA);
    }

    ScpiClient m_client;
    std::uint32_t m_link = 0;
};

class Usbtmc : public MessageWay {
public:
    explicit Usbtmc(const std::string& path) : m_host(connect(path)) {}

private:
    static platform::Descriptor connect(const std::string& path) {
        sockaddr_un address{AF_UNIX, {}};
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        platform::Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("no USBTMC device at " + path);
        return socket;
    }
    /// A bulk transfer's header; the attributes 1 end a message.
    std::string header(char id, size_t size) {
        ++m_tag;
        return support::packed(id, m_tag, static_cast<char>(~m_tag), '\0', static_cast<std::uint32_t>(size), '\1', '\0',
                               '\0', '\0');
    }
    void write(const std::string& message) override {
        m_host.sendBytes(header(1, message.size()) + message + std::string(-message.size() % 4, '\0'));
    }
    std::string read() override {
        m_host.sendBytes(header(2, 1000));
        const std::string answer = m_host.readBytes(12);
        const auto size = static_cast<unsigned char>(answer[4]) + 256 * static_cast<size_t>(answer[5]);
        const std::string data = m_host.readBytes(size + (-size % 4)).substr(0, size);
        return data.substr(0, data.find('\n'));
    }

    ScpiClient m_host;
    char m_tag = 0;
};

// A quote that nothing closes is an ordinary byte, so it hides no block that follows it: the block's line feeds, and
// the commands that seem to stand between them, are data of the file.
TEST_F(MessageEnds, EveryWayInTakesTheBlockAfterAQuoteThatNothingClosesAsData) {
    const std::string data = "\n*IDN?\n" + std::string(57, '\1');
    const std::string firstCommands[] = {"DISP:TEXT don't", "DISP:TEXT 5\" wide", "DISP:TEXT (it's)"};
    const std::pair<const char*, std::unique_ptr<Way>> ways[] = {
        {"raw socket", std::make_unique<Socket>(service.scpiPort())},
        {"front panel's channel", std::make_unique<Socket>(service.localPort())},
        {"VXI-11", std::make_unique<Vxi>(service.vxiPort())},
        {"USBTMC", std::make_unique<Usbtmc>(service.root().onHost("/tarvo/run/usbtmc.sock"))},
    };
    int file = 0;
    for (const auto& [name, way] : ways) {
        for (const std::string& first : firstCommands) {
            const std::string path = "/data/UserData/q" + std::to_string(++file) + ".arb";
            const Heard alone = way->run(first);
            const std::string upload = ":MMEM:ARB:DATA:DAC " + path.substr(15) + ",HEAD," + support::block(data);
            EXPECT_EQ(way->run(first + ";" + upload), alone) << name << ": " << first;
            EXPECT_EQ(service.root().read(path), data) << name << ": " << first;
        }
    }
}

} // namespace
