// A waveform that arrives in chunks or a file that is copied, and a service that is killed while it writes.
#include "support/bytes.h"
#include "system/service_test.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <poll.h>
#include <random>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr size_t CHUNK_SAMPLES = 120'000; // sent as values, a chunk still fits the input buffer
constexpr size_t CHUNK_BYTES = 2 * CHUNK_SAMPLES;
constexpr int KILLS = 24;
constexpr const char* FILE_PATH = "/data/UserData/killed.arb";

/// A chunk as it goes over the wire, and the samples that the file must hold for it.
struct Chunk {
    std::string block;
    std::string samples;
};

/// Chunk `index` of round `round`: samples that differ in every page from those of any other chunk. Sent as values,
/// they are multiples k / 256, which scale without rounding to k × 32767 / 256 and are then cut toward zero.
Chunk chunkOf(bool asValues, std::uint32_t seed, int round, int index) {
    std::vector<std::int16_t> codes(CHUNK_SAMPLES);
    std::vector<float> values;
    std::uint32_t state = seed ^ (static_cast<std::uint32_t>(round) << 8U) ^ static_cast<std::uint32_t>(index);
    for (std::int16_t& code : codes) {
        state = state * 1'664'525U + 1'013'904'223U;
        code = static_cast<std::int16_t>(state >> 16U);
        if (asValues) {
            const int steps = code % 257; // -256..256
            values.push_back(static_cast<float>(steps) / 256.0F);
            code = static_cast<std::int16_t>(steps * 32767 / 256);
        }
    }
    return {asValues ? support::bytesOf(values) : support::bytesOf(codes), support::bytesOf(codes)};
}

std::string message(bool asValues, const std::string& part, const Chunk& chunk) {
    const std::string count = std::to_string(chunk.block.size());
    return std::string(asValues ? "MMEM:ARB:DATA" : "MMEM:ARB:DATA:DAC") + " killed.arb," + part + ",#" +
           std::to_string(count.size()) + count + chunk.block;
}

bool replied(support::ScpiClient& client) {
    pollfd ready{.fd = client.socket().get(), .events = POLLIN, .revents = 0};
    return ::poll(&ready, 1, 0) == 1;
}

class KilledTransfer : public ServiceTest {
protected:
    std::uintmax_t fileSize() {
        std::error_code missing;
        const std::uintmax_t size = fs::file_size(service.root().onHost(FILE_PATH), missing);
        return missing ? 0 : size;
    }

    /// Sends the chunk and kills the service while it may be writing it: after a random part of `usual`, the time
    /// that a chunk takes, or as soon as the file has begun to grow. Tells whether the chunk was acknowledged first.
    bool killDuring(const std::string& chunk, bool whenGrowing, Clock::duration usual, std::mt19937& random) {
        const std::uintmax_t before = fileSize();
        const auto wait = std::uniform_int_distribution<Clock::rep>(0, usual.count())(random);
        service.client().send(chunk + "\n*OPC?");
        const auto deadline = Clock::now() + (whenGrowing ? 4 * usual + 1s : Clock::duration(wait));
        while (Clock::now() < deadline && !(whenGrowing && fileSize() > before)) {
        }
        const bool acknowledged = replied(service.client());
        service.kill();
        return acknowledged;
    }
};

TEST_F(KilledTransfer, AfterAKillAtAnyMomentTheFileHoldsWholeChunksAndAllThatWereAcknowledged) {
    const std::uint32_t seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    Clock::duration usual = 0s;

    for (int round = 0; round < KILLS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The transfer that the killed service had open is gone with it, so each round starts the file anew. The two
        // kinds of transfer take turns, each killed once as the file grows and once at a random moment.
        const bool asValues = round % 4 >= 2;
        const int killedAt = std::uniform_int_distribution(1, 3)(random);
        int acknowledged = 0;
        for (int index = 0; index < killedAt; ++index) {
            const auto start = Clock::now();
            const Outcome outcome =
                service.run(message(asValues, index == 0 ? "HEAD" : "CONT", chunkOf(asValues, seed, round, index)));
            ASSERT_TRUE(outcome.replies.empty() && outcome.errors.empty()) << testing::PrintToString(outcome.errors);
            usual = Clock::now() - start;
            acknowledged = index + 1;
        }
        ASSERT_EQ(fileSize(), acknowledged * CHUNK_BYTES);
        const std::string last = std::bernoulli_distribution(0.25)(random) ? "END" : "CONT";
        if (killDuring(message(asValues, last, chunkOf(asValues, seed, round, killedAt)), round % 2 == 1, usual,
                       random))
            ++acknowledged;

        service.start();
        const std::string content = service.root().read(FILE_PATH);
        ASSERT_EQ(content.size() % CHUNK_BYTES, 0U) << content.size() << " bytes";
        const auto chunks = static_cast<int>(content.size() / CHUNK_BYTES);
        ASSERT_GE(chunks, acknowledged);
        ASSERT_LE(chunks, killedAt + 1);
        for (int index = 0; index < chunks; ++index)
            ASSERT_TRUE(content.substr(index * CHUNK_BYTES, CHUNK_BYTES) ==
                        chunkOf(asValues, seed, round, index).samples)
                << index;
    }
}

/// A transfer in parts that a kill leaves open, and what the user does with its file before the next start.
class OpenTransfer : public ServiceTest {
protected:
    static std::string codes(int count, int value) { return support::repeated("," + std::to_string(value), count); }

    std::string user(const std::string& name) { return service.root().onHost("/data/UserData/" + name); }
};

TEST_F(OpenTransfer, TheNextStartLeavesAFileThatIsWholeOrNotItsOwn) {
    const std::string theUsers(5000, 'u');
    struct Case {
        std::string name;
        std::vector<std::string> messages;
        std::function<void()> whileStopped;
        std::vector<std::pair<std::string, std::string>> files; ///< name and content after the start
    };
    const std::string values32 = support::repeated(",0.5", 32);
    const std::string half = support::bytesOf(std::vector<std::int16_t>(32, 16383));
    const Case cases[] = {
        {"copied over in place",
         {"MMEM:ARB:DATA:DAC a.arb,HEAD" + codes(64, 1), "MMEM:ARB:DATA:DAC a.arb,CONT" + codes(64, 1)},
         [&] { std::ofstream(user("a.arb"), std::ios::trunc) << theUsers; },
         {{"a.arb", theUsers}}},
        {"deleted and written anew",
         {"MMEM:ARB:DATA:DAC b.arb,HEAD" + codes(64, 1), "MMEM:ARB:DATA:DAC b.arb,CONT" + codes(64, 1)},
         [&] { fs::remove(user("b.arb")), std::ofstream(user("b.arb")) << theUsers; },
         {{"b.arb", theUsers}}},
        {"deleted, then finished by the other kind",
         {"MMEM:ARB:DATA c.arb,HEAD" + values32, "MMEM:ARB:DATA c.arb,CONT" + values32, "MMEM:DEL c.arb",
          "MMEM:ARB:DATA:DAC c.arb,HEAD" + codes(100, 2), "MMEM:ARB:DATA:DAC c.arb,END" + codes(100, 2)},
         [] {},
         {{"c.arb", support::bytesOf(std::vector<std::int16_t>(200, 2))}}},
        {"one kind left open, the other finished on the same file",
         {"MMEM:ARB:DATA:DAC d.arb,HEAD" + codes(32, 3), "MMEM:ARB:DATA d.arb,HEAD" + values32,
          "MMEM:ARB:DATA d.arb,CONT" + values32, "MMEM:ARB:DATA:DAC d.arb,CONT" + codes(32, 3),
          "MMEM:ARB:DATA:DAC d.arb,END" + codes(32, 3)},
         [] {},
         {{"d.arb", half + half + support::bytesOf(std::vector<std::int16_t>(64, 3))}}},
    };
    for (const Case& row : cases) {
        for (const std::string& message : row.messages)
            ASSERT_EQ(service.run(message).errors, std::vector<int>{}) << row.name << ": " << message;
        service.kill();
        row.whileStopped();
        service.start();
        for (const auto& [name, content] : row.files)
            EXPECT_TRUE(service.root().read("/data/UserData/" + name) == content) << row.name << ": " << name;
    }
}

/// Chunk `index` of a wave of `codes` codes, which begins with 8 zero samples as most waveforms do.
std::string waveChunk(int index, size_t codes) {
    std::vector<std::int16_t> samples(codes, 0);
    for (size_t i = 8; i < codes; ++i)
        samples[i] = static_cast<std::int16_t>(index * 1000 + static_cast<int>(i % 997) + 1);
    return support::bytesOf(samples);
}

std::string chunkMessage(const std::string& part, const std::string& samples) {
    return "MMEM:ARB:DATA:DAC w.arb," + part + "," + support::block(samples);
}

TEST_F(OpenTransfer, NothingButATornChunkIsCutAndThatOnlyWhileItHoldsItsOwnBytes) {
    const std::string small[] = {waveChunk(0, 1000), waveChunk(1, 1000)};
    const std::string large[] = {waveChunk(0, 200'000), waveChunk(1, 200'000)};
    const std::string acknowledged = small[0] + small[1];
    const std::string newVersion = small[0] + waveChunk(2, 500);
    // The user's own file in place of a torn one: its first chunk, and of their own at the end of a block.
    const std::string theUsers = large[0] + std::string(524'288 - large[0].size(), 'u');
    enum class End { Stop, Kill, KillWhileTheLastGoesIn };
    /// A message after those acknowledged: refused with its errors, or with KillWhileTheLastGoesIn cut short.
    struct Last {
        std::string message;
        std::vector<int> errors = {};
    };
    struct Case {
        std::string name;
        std::vector<std::string> acknowledged;
        Last last;
        End end;
        std::function<void()> whileStopped;
        std::string expected;
    };
    const auto cutTo = [&](std::uintmax_t length) { return [&, length] { fs::resize_file(user("w.arb"), length); }; };
    const auto copied = [&](const std::string& content) {
        return [&, content] { std::ofstream(user("w.arb"), std::ios::trunc | std::ios::binary) << content; };
    };
    const std::vector<std::string> both = {chunkMessage("HEAD", small[0]), chunkMessage("CONT", small[1])};
    const std::vector<std::string> first = {chunkMessage("HEAD", large[0])};
    const Last oddBlock{"MMEM:ARB:DATA:DAC w.arb,CONT,#13abc", {-109}};
    const Last badPosition{chunkMessage("LAST", small[1]), {-109}};
    const Last tooMuch{chunkMessage("CONT", small[1]) + "," + support::repeated("1,", 256'000) + "1", {-223}};
    const Last torn{chunkMessage("CONT", large[1])};
    const Case cases[] = {
        {"a clean stop, then cut by hand", both, {}, End::Stop, cutTo(3998), acknowledged.substr(0, 3998)},
        {"a clean stop, then a new version copied over it", both, {}, End::Stop, copied(newVersion), newVersion},
        {"a kill between chunks, then cut by hand", both, {}, End::Kill, cutTo(3000), acknowledged.substr(0, 3000)},
        {"an odd block refused, a kill, then cut by hand", both, oddBlock, End::Kill, cutTo(3000),
         acknowledged.substr(0, 3000)},
        {"a bad position refused, a kill, then cut by hand", both, badPosition, End::Kill, cutTo(3000),
         acknowledged.substr(0, 3000)},
        {"too much data refused, a kill, then cut by hand", both, tooMuch, End::Kill, cutTo(3000),
         acknowledged.substr(0, 3000)},
        {"a chunk torn by a kill, then the user's file copied over it", first, torn, End::KillWhileTheLastGoesIn,
         copied(theUsers.substr(0, 500'000)), theUsers.substr(0, 500'000)},
        {"a chunk torn by a kill, then a file of the user's that begins with its first chunk", first, torn,
         End::KillWhileTheLastGoesIn, copied(theUsers), theUsers},
    };
    for (const Case& row : cases) {
        for (const std::string& message : row.acknowledged)
            ASSERT_EQ(service.run(message).errors, std::vector<int>{}) << row.name;
        if (row.end == End::KillWhileTheLastGoesIn) {
            const std::uintmax_t before = fs::file_size(user("w.arb"));
            service.client().send(row.last.message);
            const auto deadline = Clock::now() + 10s;
            while (Clock::now() < deadline && fs::file_size(user("w.arb")) == before) {
            }
        } else if (!row.last.message.empty()) {
            EXPECT_EQ(service.run(row.last.message).errors, row.last.errors) << row.name;
        }
        if (row.end == End::Stop)
            service.stop(SIGTERM);
        else
            service.kill();
        row.whileStopped();
        service.start();
        EXPECT_TRUE(service.root().read("/data/UserData/w.arb") == row.expected) << row.name;
    }
}

using KilledCopy = ServiceTest;

TEST_F(KilledCopy, LeavesNothingBehindAfterTheNextStart) {
    const std::string source(64 << 20, 'c');
    service.root().write("/data/UserData/big.arb", source);
    ASSERT_EQ(service.run("MMEM:MDIR \"INT:/sub\"").errors, std::vector<int>{});
    // Killed once the copy has begun to write, which a file of this size leaves ample time to see.
    const std::string temporary = service.root().onHost("/data/UserData/sub/.replace-0");
    service.client().send("MMEM:COPY \"INT:/big.arb\",\"INT:/sub\"\n*OPC?");
    const auto deadline = Clock::now() + 10s;
    std::error_code missing;
    while (Clock::now() < deadline && !(fs::file_size(temporary, missing) > 0 && !missing)) {
    }
    service.kill();
    ASSERT_TRUE(fs::exists(temporary)) << "the copy ended before the kill";

    service.start();
    EXPECT_EQ(service.root().list("/data/UserData/sub"), Lines{});
    EXPECT_TRUE(service.root().read("/data/UserData/big.arb") == source);
    EXPECT_EQ(service.run("MMEM:RDIR \"INT:/sub\"").errors, std::vector<int>{});
    EXPECT_FALSE(service.root().has("/data/UserData/sub"));
}

} // namespace
