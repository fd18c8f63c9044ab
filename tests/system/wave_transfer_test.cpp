// Waveforms that arrive in chunks from several connections at once.
#include "support/bytes.h"
#include "support/vxi_calls.h"
#include "system/service_test.h"

#include <cerrno>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <random>
#include <sched.h>
#include <sys/socket.h>
#include <sys/un.h>

namespace {

namespace vxi = support::vxi;
using support::bytesOf;
using support::repeated;
using support::ScpiClient;

/// A way in which a client reaches the service.
class Peer {
public:
    // Tests destroy peers through a Peer pointer, so without a virtual destructor the derived
    // class's client would not be destroyed, and the steps that need a connection to be gone rest
    // on that.
    virtual ~Peer() = default;
    /// Runs the message and gives the error rows that it queued.
    virtual std::vector<int> run(const std::string& message) = 0;
};

class SocketPeer : public Peer {
public:
    explicit SocketPeer(std::uint16_t port) : m_client(port) {}
    std::vector<int> run(const std::string& message) override {
        m_client.run(message);
        return m_client.takeErrors();
    }

private:
    ScpiClient m_client;
};

// Has no connection of its own: it only borrows the service, which must outlive it, and destroying
// it closes nothing.
class PanelPeer : public Peer {
public:
    explicit PanelPeer(RunningService& service) : m_service(service) {}
    std::vector<int> run(const std::string& message) override { return m_service.runFromPanel(message).errors; }

private:
    RunningService& m_service;
};

// Uses the client as a plain carrier of bytes and builds the VXI-11 calls itself. Each call's
// reply is read in full before the next call goes out, because the stream has no other way to stay
// in step.
class VxiPeer : public Peer {
public:
    explicit VxiPeer(std::uint16_t port) : m_client(port) {
        m_client.sendBytes(vxi::createLink());
        // A create-link reply has a fixed size, so encoding one with four zero words gives the
        // number of bytes to wait for. The link found in it goes into every later call.
        m_link = vxi::linkIn(m_client.readBytes(vxi::reply(vxi::encode({0, 0, 0, 0})).size()));
    }
    std::vector<int> run(const std::string& message) override {
        write(message);
        std::vector<int> errors;
        // Each query takes one entry off the error queue, so the loop ends at the "0," answer.
        // stoi stops at the comma: an answer that starts with "-221," gives -221.
        for (std::string error = ask("SYST:ERR?"); !error.starts_with("0,"); error = ask("SYST:ERR?"))
            errors.push_back(std::stoi(error));
        return errors;
    }

private:
    void write(const std::string& message) {
        m_client.sendBytes(vxi::write(m_link, message));
        // The reply has two words, whose values are not looked at. It must still be consumed, or
        // ask() would take its first bytes for the record mark of the read's reply.
        m_client.readBytes(vxi::reply(vxi::encode({0, 0})).size());
    }
    /// The reply's data, which follows the record mark, the reply header, the error, the reason and its length.
    std::string ask(const std::string& query) {
        write(query);
        m_client.sendBytes(vxi::read(m_link, 1000));
        const std::string mark = m_client.readBytes(4);
        // The mark is big-endian, and its top bit flags the last fragment, so the first byte is
        // left out. The other three hold any length that a read of at most 1000 bytes can give: 80
        // 00 00 38 is 56. The casts keep a byte above 7f from being sign-extended into the higher
        // bits.
        const std::uint32_t length = (static_cast<std::uint32_t>(static_cast<unsigned char>(mark[1])) << 16U) |
                                     (static_cast<std::uint32_t>(static_cast<unsigned char>(mark[2])) << 8U) |
                                     static_cast<unsigned char>(mark[3]);
        const std::string body = m_client.readBytes(length);
        // 24 is the reply header's six words of 4 bytes; the error, the reason and the data's
        // length add one word each, so the text starts at byte 36.
        constexpr size_t DATA = 24 + 4 + 4 + 4;
        // Cutting at the newline drops both the terminator and the zero bytes that pad the data to
        // a multiple of 4.
        return body.substr(DATA, body.find('\n', DATA) - DATA);
    }

    ScpiClient m_client;
    std::uint32_t m_link = 0;
};

/// A USBTMC host on the device's socket, which has one host at a time.
class UsbPeer : public Peer {
public:
    // The descriptor is connected before the client exists, which is why connected() is static: it
    // runs while no member has been constructed yet.
    explicit UsbPeer(const std::string& socket) : m_client(connected(socket)) {}
    std::vector<int> run(const std::string& message) override {
        write(message);
        std::vector<int> errors;
        // Empties the queue as the VXI-11 peer does: one entry for each query, until the answer
        // says that there is no error.
        for (std::string error = ask("SYST:ERR?"); !error.starts_with("0,"); error = ask("SYST:ERR?"))
            errors.push_back(std::stoi(error));
        return errors;
    }

private:
    static platform::Descriptor connected(const std::string& socket) {
        sockaddr_un address{AF_UNIX, {}};
        // The address starts out zeroed and the copy leaves its last byte alone, so the path stays
        // terminated. A path too long for the field would be cut, and the connect below would then
        // fail.
        socket.copy(address.sun_path, sizeof address.sun_path - 1);
        platform::Descriptor connection(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        // An ASSERT cannot stand here, since it returns without a value and this function has to
        // return one.
        EXPECT_EQ(::connect(connection.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        return connection;
    }
    /// A bulk transfer's header: `id` 1 carries a message, 2 asks for its answer.
    std::string header(char id, std::uint32_t size) {
        // Each header takes a new tag, starting at 1, and repeats it inverted in the next byte, so
        // a message and the request for its answer have different tags.
        const char tag = ++m_tag;
        // The size is little-endian in bytes 4 to 7, of which the last stays 0: 1000 is e8 03 00
        // 00. It counts the message without header or padding. In a transfer that carries a
        // message, the 1 in byte 8 says that the message ends with it.
        return {id,
                tag,
                static_cast<char>(~tag),
                0,
                static_cast<char>(size),
                static_cast<char>(size >> 8U),
                static_cast<char>(size >> 16U),
                0,
                1,
                0,
                0,
                0};
    }
    void write(const std::string& message) {
        const auto size = static_cast<std::uint32_t>(message.size());
        // Transfers are padded to a multiple of 4. The negation wraps in an unsigned type, so the
        // remainder is the number of bytes still needed: 5 characters give 3, and 8 give 0.
        m_client.sendBytes(header(1, size) + message + std::string(-message.size() % 4, '\0'));
    }
    std::string ask(const std::string& query) {
        write(query);
        m_client.sendBytes(header(2, 1000));
        const std::string answer = m_client.readBytes(12);
        // Two bytes of the size are enough, as the request allows no more than 1000 bytes.
        const size_t size = static_cast<unsigned char>(answer[4]) + 256U * static_cast<unsigned char>(answer[5]);
        // The padding has to be read too, or it would stand before the next answer's header. For
        // 0,"No error" and its newline the size is 13: 16 bytes are read, and the first 12 are
        // returned.
        return m_client.readBytes(size + (-size % 4)).substr(0, size - 1);
    }

    ScpiClient m_client;
    char m_tag = 0;
};

/// Has every thread of the process share one processor, so that the order in which they run is the scheduler's.
void pinToOneCpu(pid_t process) {
    cpu_set_t allowed;
    // Starts from the processors that the test itself may use, since a fixed choice such as
    // processor 0 could be barred, for example in a container.
    ASSERT_EQ(::sched_getaffinity(0, sizeof allowed, &allowed), 0);
    int cpu = 0;
    while (!CPU_ISSET(cpu, &allowed))
        ++cpu;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    // On Linux the affinity belongs to a thread, not to the process, so each one listed under
    // /proc is set. A thread created later inherits the mask of the one that creates it.
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(process) + "/task"))
        ASSERT_TRUE(::sched_setaffinity(std::stoi(task.path().filename()), sizeof one, &one) == 0 || errno == ESRCH)
            << task.path(); // a thread that has ended meanwhile runs nowhere
}

/// 40 codes of `value`, as the parameters of a chunk, and as the file holds them.
std::string codes(int value) {
    // The leading comma lets the result follow HEAD, CONT or END directly: codes(7) is ",7" 40
    // times.
    return repeated("," + std::to_string(value), 40);
}
std::string held(std::initializer_list<int> values) {
    std::string bytes;
    // The values stand in the order in which their chunks should lie in the file, 80 bytes for
    // each, so held({1, 5, 6}) is 240 bytes, and a lost, repeated or swapped chunk shows as a
    // difference.
    for (const int value : values)
        bytes += bytesOf(std::vector<std::int16_t>(40, static_cast<std::int16_t>(value)));
    return bytes;
}

class SeveralConnections : public ServiceTest {
protected:
    // Every letter without a case of its own is a raw socket, so a test can use A, B, C and D as
    // separate clients of the same kind.
    std::unique_ptr<Peer> connect(char name) {
        switch (name) {
        case 'P':
            return std::make_unique<PanelPeer>(service);
        case 'V':
            return std::make_unique<VxiPeer>(service.vxiPort());
        case 'U':
            return std::make_unique<UsbPeer>(service.root().onHost("/tarvo/run/usbtmc.sock"));
        default:
            return std::make_unique<SocketPeer>(service.scpiPort());
        }
    }
};

TEST_F(SeveralConnections, EachUploadBuildsItsOwnFile) {
    struct Step {
        char peer;           ///< a socket's letter, 'P' for the front panel, 'V' for a VXI-11 link
        std::string message; ///< empty: the peer goes, and a new connection takes its letter
        std::vector<int> errors = {};
    };
    struct Case {
        std::string name;
        std::vector<Step> steps;
        std::map<std::string, std::string> files; ///< in INT:/, after the last step
    };
    const std::string dac = "MMEM:ARB:DATA:DAC ";
    const std::string values = "MMEM:ARB:DATA ";
    // Each chunk has a value of its own, so the file shows which chunks reached it. A refused
    // chunk queues -221, a settings conflict, and its value is missing from the file. A HEAD, or
    // an END with no upload of that file to continue, starts the file anew. In the row of values,
    // 1 stands for 32767, and 0.5 gives 16383 as the half is cut off.
    const Case cases[] = {
        {"one upload around another's whole upload",
         {{'A', dac + "a.arb,HEAD" + codes(1)},
          {'B', dac + "b.arb,HEAD" + codes(2)},
          {'B', dac + "b.arb,CONT" + codes(3)},
          {'B', dac + "b.arb,END" + codes(4)},
          {'A', dac + "a.arb,CONT" + codes(5)},
          {'A', dac + "a.arb,END" + codes(6)}},
         {{"a.arb", held({1, 5, 6})}, {"b.arb", held({2, 3, 4})}}},
        {"a single END while another's upload is under way",
         {{'A', dac + "a.arb,END" + codes(1)},
          {'B', dac + "b.arb,HEAD" + codes(2)},
          {'A', dac + "a.arb,END" + codes(7)},
          {'B', dac + "b.arb,END" + codes(3)}},
         {{"a.arb", held({7})}, {"b.arb", held({2, 3})}}},
        {"values in chunks while another connection uploads values",
         {{'A', values + "a.arb,HEAD" + repeated(",0.5", 40)},
          {'B', values + "b.arb,HEAD" + repeated(",1", 40)},
          {'B', values + "b.arb,END" + repeated(",1", 40)},
          {'A', values + "a.arb,END" + repeated(",-1", 40)}},
         {{"a.arb", held({16383, -32767})}, {"b.arb", held({32767, 32767})}}},
        {"the front panel and a socket",
         {{'P', dac + "p.arb,HEAD" + codes(1)},
          {'A', dac + "a.arb,HEAD" + codes(2)},
          {'A', dac + "a.arb,END" + codes(3)},
          {'P', dac + "p.arb,END" + codes(4)}},
         {{"p.arb", held({1, 4})}, {"a.arb", held({2, 3})}}},
        {"a VXI-11 link and a socket",
         {{'V', dac + "v.arb,HEAD" + codes(1)},
          {'A', dac + "a.arb,END" + codes(2)},
          {'V', dac + "v.arb,END" + codes(3)}},
         {{"v.arb", held({1, 3})}, {"a.arb", held({2})}}},
        {"a client that opens a connection for each chunk",
         {{'C', dac + "c.arb,HEAD" + codes(1)},
          {'C', ""},
          {'C', dac + "c.arb,CONT" + codes(2)},
          {'C', ""},
          {'C', dac + "c.arb,END" + codes(3)}},
         {{"c.arb", held({1, 2, 3})}}},
        {"a client that opens a VXI-11 link for each chunk",
         {{'V', dac + "v.arb,HEAD" + codes(1)},
          {'V', ""},
          {'V', dac + "v.arb,CONT" + codes(2)},
          {'V', ""},
          {'V', dac + "v.arb,END" + codes(3)}},
         {{"v.arb", held({1, 2, 3})}}},
        {"a transfer that a connection left goes on into its own file only",
         {{'C', dac + "c.arb,HEAD" + codes(1)},
          {'C', ""},
          {'D', dac + "d.arb,END" + codes(3)},
          {'D', dac + "c.arb,CONT" + codes(4)},
          {'D', dac + "c.arb,END" + codes(5)}},
         {{"c.arb", held({1, 4, 5})}, {"d.arb", held({3})}}},
        {"two connections upload one file: the one that started it last has it",
         {{'A', dac + "w.arb,HEAD" + codes(1)},
          {'B', dac + "w.arb,HEAD" + codes(2)},
          {'A', dac + "w.arb,CONT" + codes(3), {-221}},
          {'B', dac + "w.arb,CONT" + codes(4)},
          {'A', dac + "w.arb,END" + codes(5), {-221}},
          {'B', dac + "w.arb,END" + codes(6)}},
         {{"w.arb", held({2, 4, 6})}}},
        {"a CONT without a transfer starts anew a file whose upload is under way on an open connection",
         {{'A', dac + "w.arb,HEAD" + codes(1)},
          {'B', dac + "w.arb,CONT" + codes(2)},
          {'A', dac + "w.arb,CONT" + codes(3), {-221}},
          {'B', dac + "w.arb,END" + codes(4)},
          {'A', dac + "w.arb,END" + codes(5), {-221}}},
         {{"w.arb", held({2, 4})}}},
        {"two connections upload one file under two of its names",
         {{'A', dac + "s.arb,HEAD" + codes(1)},
          {'B', dac + "\"./s.arb\",HEAD" + codes(2)},
          {'A', dac + "s.arb,CONT" + codes(3), {-221}},
          {'B', dac + "\"INT:/./s.arb\",END" + codes(4)},
          {'A', dac + "s.arb,END" + codes(5), {-221}}},
         {{"s.arb", held({2, 4})}}},
        {"once the other has ended, a transfer starts the file anew",
         {{'A', dac + "w.arb,HEAD" + codes(1)},
          {'B', dac + "w.arb,END" + codes(2)},
          {'A', dac + "w.arb,END" + codes(3), {-221}},
          {'A', dac + "w.arb,END" + codes(4)}},
         {{"w.arb", held({4})}}},
        {"a chunk to a file that another connection's transfer writes",
         {{'A', dac + "a.arb,HEAD" + codes(1)},
          {'B', dac + "b.arb,HEAD" + codes(2)},
          {'A', dac + "b.arb,CONT" + codes(3), {-221}},
          {'B', dac + "b.arb,END" + codes(4)},
          {'A', dac + "a.arb,END" + codes(5)}},
         {{"a.arb", held({1, 5})}, {"b.arb", held({2, 4})}}},
    };
    for (const Case& row : cases) {
        // The map belongs to one row, so its connections are closed before the next row starts,
        // while the service and its files stay.
        std::map<char, std::unique_ptr<Peer>> peers;
        for (const Step& step : row.steps) {
            // The first use of a letter creates an empty slot. The reference lets both the reset
            // and the new connection below act on the slot itself.
            std::unique_ptr<Peer>& peer = peers[step.peer];
            if (step.message.empty()) {
                peer.reset();
                continue;
            }
            if (!peer)
                peer = connect(step.peer);
            // run() returns only once the error queue has been read, so a step's chunk has been
            // dealt with before the next step starts, on whichever connection that is.
            EXPECT_EQ(peer->run(step.message), step.errors) << row.name << ": " << step.peer << " " << step.message;
        }
        // Only the files named in the row are compared. The comparison is wrapped in EXPECT_TRUE,
        // so a failure names the row and the file without printing binary content.
        for (const auto& [name, content] : row.files)
            EXPECT_TRUE(service.root().read("/data/UserData/" + name) == content) << row.name << ": " << name;
    }
}

/// Runs the chunk on a connection of its own, as `nc` does, and gives the errors that it queued.
std::vector<int> onItsOwnConnection(RunningService& service, const std::string& chunk) {
    ScpiClient client(service.scpiPort());
    client.run(chunk);
    // Taking the errors before the client goes out of scope means that the chunk has run by the
    // time the connection closes.
    return client.takeErrors();
}

std::string chunk(int file, const std::string& part, int value) {
    return "MMEM:ARB:DATA:DAC d" + std::to_string(file) + ".arb," + part + codes(value);
}

std::string fileOf(RunningService& service, int file) {
    return service.root().read("/data/UserData/d" + std::to_string(file) + ".arb");
}

TEST_F(SeveralConnections, UploadsThatClosedConnectionsLeftGoOnHoweverManyALabLeaves) {
    // The 25 uploads are never ended, so the second round's HEADs also show that a file with an
    // upload left under way can be started anew.
    for (const int clients : {25, 2'000}) {
        for (int file = 0; file < clients; ++file)
            ASSERT_EQ(onItsOwnConnection(service, chunk(file, "HEAD", file % 100)), std::vector<int>{}) << file;
        // Goes on in reverse, so the upload begun first waits longest, with all the others left
        // beside it. The values tell files and chunks apart: d1234 holds 34 and then 134, and no
        // CONT value equals a HEAD value.
        for (int file = clients - 1; file >= 0; --file) {
            EXPECT_EQ(onItsOwnConnection(service, chunk(file, "CONT", 100 + file % 100)), std::vector<int>{})
                << clients << " clients, d" << file;
            EXPECT_TRUE(fileOf(service, file) == held({file % 100, 100 + file % 100}))
                << clients << " clients, d" << file;
        }
    }
}

// A client's last connection may still be open for its transport's thread when the next one's chunk runs, so each
// order is tried many times, with the service's threads on one processor: there the transport's thread often runs
// only after the parser has run the chunk, as on a loaded instrument. A VXI-11 client closes without destroying its
// link.
TEST_F(SeveralConnections, AnUploadGoesOnOverAnotherTransportOnceItsConnectionIsClosed) {
    constexpr int TRIES = 100;
    const std::pair<char, char> orders[] = {{'S', 'U'}, {'S', 'V'}, {'U', 'S'}, {'U', 'V'}, {'V', 'S'}, {'V', 'U'}};
    const std::string dac = "MMEM:ARB:DATA:DAC t.arb,";
    // Pinning comes before the first connection, so that every attempt below runs under it.
    pinToOneCpu(service.pid());
    for (const auto& [first, next] : orders) {
        int lost = 0;
        for (int attempt = 0; attempt < TRIES; ++attempt) {
            // The peer is a temporary, destroyed when this check has been evaluated. Its
            // connection is therefore closed on the client's side before the next line opens the
            // other one; a named peer would stay open and change what is tested.
            ASSERT_EQ(connect(first)->run(dac + "HEAD" + codes(1)), std::vector<int>{}) << first;
            ASSERT_EQ(connect(next)->run(dac + "END" + codes(2)), std::vector<int>{}) << next;
            // Losses are counted instead of checked one by one, so a failure shows how often an
            // order goes wrong. The HEAD of the next attempt starts the file anew, so one loss
            // does not spill over into the next count.
            lost += service.root().read("/data/UserData/t.arb") != held({1, 2}) ? 1 : 0;
        }
        EXPECT_EQ(lost, 0) << "of " << TRIES << " uploads begun over " << first << " and ended over " << next;
    }
}

TEST_F(SeveralConnections, AClientThatClosesEachChunksConnectionAtOnceBuildsItsFile) {
    // Each chunk's connection is closed as soon as it is sent, so the next chunk may come before the service has given
    // up the last one's place. Whether it does is a matter of timing: several uploads give it many chances.
    constexpr int FILES = 5;
    constexpr int CHUNKS = 300;
    for (int file = 0; file < FILES; ++file) {
        for (int index = 0; index < CHUNKS; ++index) {
            const std::string part = index == 0 ? "HEAD" : index == CHUNKS - 1 ? "END" : "CONT";
            // The client is a temporary that sends without waiting for anything and is gone at the
            // end of the statement. The index is also the chunk's value, so the file shows the
            // order in which the chunks ran.
            ScpiClient(service.scpiPort()).send(chunk(file, part, index));
        }
        // Served after all of them: messages run in the order that they came.
        EXPECT_EQ(ScpiClient(service.scpiPort()).ask("SYST:ERR?"), "0,\"No error\"");
        std::string expected;
        for (int index = 0; index < CHUNKS; ++index)
            expected += held({index});
        const std::string written = fileOf(service, file);
        EXPECT_TRUE(written == expected) << "d" << file << ": " << written.size() << " bytes, not " << expected.size();
    }
}

TEST_F(SeveralConnections, AnUploadDroppedAsTooManyAreLeftRefusesItsChunksUntilItsFileStartsAnew) {
    constexpr int KEPT = 4'096;
    constexpr int DROPPED = 3; // the first three
    // Every HEAD leaves one more upload behind. d4096, d4097 and d4098 each exceed the limit by
    // one and push out the oldest, which are d0, d1 and d2 in turn.
    for (int file = 0; file < KEPT + DROPPED; ++file)
        ASSERT_EQ(onItsOwnConnection(service, chunk(file, "HEAD", 1)), std::vector<int>{}) << file;
    for (const std::string part : {"CONT", "END"}) {
        // A refused chunk must neither add to the file nor start it anew: the HEAD's 80 bytes are
        // still all that it holds.
        EXPECT_EQ(onItsOwnConnection(service, chunk(0, part, 2)), std::vector<int>{-221}) << part;
        EXPECT_TRUE(fileOf(service, 0) == held({1})) << "after " << part;
    }
    // d3 is the oldest upload that was kept, so this checks the limit from its other side. Ending
    // it also leaves 4095 under way.
    EXPECT_EQ(onItsOwnConnection(service, chunk(DROPPED, "END", 3)), std::vector<int>{});
    EXPECT_TRUE(fileOf(service, DROPPED) == held({1, 3}));
    // Both chunks go in one message, so this upload has ended before its connection closes. It is
    // never left behind and drops no other, which keeps the count in the log at what the HEADs
    // above caused.
    EXPECT_EQ(onItsOwnConnection(service, chunk(0, "HEAD", 4) + ";:" + chunk(0, "END", 5)), std::vector<int>{});
    EXPECT_TRUE(fileOf(service, 0) == held({4, 5}));
    EXPECT_EQ(onItsOwnConnection(service, chunk(0, "END", 6)), std::vector<int>{}) << "a single END is a whole upload";
    EXPECT_TRUE(fileOf(service, 0) == held({6}));

    const std::string dropped = "An upload left under way by a connection that has gone is dropped, as 4096 others are "
                                "left, and a chunk that continues it is refused: /data/UserData/";
    EXPECT_THAT(service.log(), testing::HasSubstr(dropped + "d0.arb\n"));
    // Those dropped since are counted at the next drop a minute later, or at the stop.
    EXPECT_EQ(service.stop(SIGTERM), SIGTERM);
    const std::string log = service.log();
    EXPECT_THAT(log, testing::HasSubstr(dropped + "d2.arb (2 times since the last such line)\n"));
    // The first such line in the log is the one for d0, and the last is the one that names d2 and
    // counts d1 with it.
    EXPECT_EQ(log.find(dropped), log.find(dropped + "d0.arb")) << log;
    EXPECT_EQ(log.rfind(dropped), log.find(dropped + "d2.arb")) << log;
}

/// A client that uploads its own files, each in chunks sent as commands of their own.
void uploadInChunks(RunningService& service, ScpiClient& connection, int client, int files) {
    // Seeding with the client's number gives each client its own sizes and samples, and the same
    // ones in every run.
    std::mt19937 random(static_cast<std::uint32_t>(client));
    const bool asValues = client % 2 == 1;
    for (int round = 0; round < files; ++round) {
        // A client takes two names in turn, so from the third round on an upload replaces a file
        // that an earlier round finished.
        const std::string name = "load" + std::to_string(client) + "_" + std::to_string(round % 2) + ".arb";
        const int chunks = std::uniform_int_distribution(1, 4)(random);
        std::string expected;
        for (int index = 0; index < chunks; ++index) {
            const auto count = static_cast<size_t>(std::uniform_int_distribution(32, 3000)(random));
            std::vector<std::int16_t> samples(count);
            std::vector<float> steps(count);
            for (size_t i = 0; i < count; ++i) {
                const int step = std::uniform_int_distribution(-256, 256)(random);
                // Multiples of 1/256 are exact in a float, so the expected code can be worked out
                // in integers: step 256 is 1.0 and gives 32767, while step 1 gives 127, as the
                // division cuts the fraction off. Codes sent directly reach at most 256 * 127 + 16
                // = 32528, which still fits 16 bits.
                steps[i] = static_cast<float>(step) / 256.0F;
                samples[i] = static_cast<std::int16_t>(asValues ? step * 32767 / 256 : step * 127 + client);
            }
            expected += bytesOf(samples);
            // An upload of one chunk is a lone END. With three, the parts are HEAD, CONT and END.
            const std::string part = chunks == 1 ? "END" : index == 0 ? "HEAD" : index + 1 == chunks ? "END" : "CONT";
            std::string message = asValues ? "MMEM:ARB:DATA " : "MMEM:ARB:DATA:DAC ";
            message.append(name).append(",").append(part).append(",");
            connection.run(message + support::block(asValues ? bytesOf(steps) : bytesOf(samples)));
        }
        EXPECT_EQ(connection.takeErrors(), std::vector<int>{}) << name;
        EXPECT_TRUE(service.root().read("/data/UserData/" + name) == expected) << name << " of round " << round;
    }
}

TEST_F(SeveralConnections, SeventeenClientsUploadingInChunksEachGetTheirOwnFiles) {
    constexpr int OTHER_CLIENTS = 16; // with the fixture's own, as many as the raw socket takes
    constexpr int FILES = 6;
    std::vector<ScpiClient> connections;
    // The threads hold references to these clients, so the vector must not move them: it is filled
    // before the first thread starts and does not grow afterwards.
    connections.reserve(OTHER_CLIENTS);
    for (int client = 0; client < OTHER_CLIENTS; ++client)
        connections.emplace_back(service.scpiPort());
    // Declared after the connections, so it is destroyed first. The destructor of a future from
    // std::async waits for its thread, so no thread outlives the client that it uses, even if the
    // test leaves early.
    std::vector<std::future<void>> clients;
    // The fixture's own client takes number 16, which no other has, and being even it sends codes.
    clients.push_back(std::async(std::launch::async, uploadInChunks, std::ref(service), std::ref(service.client()),
                                 OTHER_CLIENTS, FILES));
    for (int client = 0; client < OTHER_CLIENTS; ++client)
        clients.push_back(std::async(std::launch::async, uploadInChunks, std::ref(service),
                                     std::ref(connections[static_cast<size_t>(client)]), client, FILES));
    for (std::future<void>& client : clients)
        client.get();
}

} // namespace
