/*
 * Drives ThrottledLog with made-up times and collects the lines it passes to its callback. The
 * first note is said at once; later ones are counted until a minute has passed since the last
 * line, and whatever is still counted is said when the log is destroyed.
 */
#include "platform/throttled_log.h"

#include <gmock/gmock.h>

#include <vector>

namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;
using platform::ThrottledLog;

TEST(ThrottledLog, SaysTheFirstAtOnceAndThenAtMostOnceAMinuteHowManySince) {
    struct Case {
        const char* name;
        std::vector<std::chrono::milliseconds> events; ///< after the first
        Lines lines;                                   ///< once the log has gone
    };
    // In the flood, a6 comes 60 s after a0 and a9 70 s after a6, so both are said; a11 comes 10 s
    // after a10 and waits for the destructor.
    const Case cases[] = {
        {"one", {}, {"refused: a0"}},
        {"many within a minute, counted when it goes",
         {1ms, 2ms, 59'999ms},
         {"refused: a0", "refused: a3 (3 times since the last such line)"}},
        {"one a minute after the last line", {60s}, {"refused: a0", "refused: a1 (1 time since the last such line)"}},
        {"a flood over three minutes: a line a minute",
         {10s, 20s, 30s, 40s, 50s, 60s, 70s, 80s, 130s, 190s, 200s},
         {"refused: a0", "refused: a6 (6 times since the last such line)",
          "refused: a9 (3 times since the last such line)", "refused: a10 (1 time since the last such line)",
          "refused: a11 (1 time since the last such line)"}},
    };
    for (const Case& row : cases) {
        // Has to outlive the log, whose destructor may still add a line.
        Lines said;
        {
            ThrottledLog log("refused: ", [&](std::string_view line) { said.emplace_back(line); });
            const ThrottledLog::Clock::time_point start{};
            log.note("a0", start);
            int index = 0;
            for (const auto after : row.events)
                log.note("a" + std::to_string(++index), start + after);
        }
        EXPECT_EQ(said, row.lines) << row.name;
    }
}

} // namespace
