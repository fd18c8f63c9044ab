// The longest builds are split over the cores of the instrument. What reaches the card is what one thread made: the
// sample bytes of each batch, by their CRC-32, are those that the service wrote before it split them.
#include "system/service_test.h"

using testing::ElementsAreArray;

namespace {

using LongBuilds = ServiceTest;

TEST_F(LongBuilds, ReachTheCardAsOneThreadMadeThem) {
    const struct {
        const char* what;
        std::string settings;
        std::vector<std::string> batches;
    } cases[] = {
        {"multi-tone of 132,500 samples",
         ":FUNC:ADV:MTON:STAT ON;APPL",
         {"D 3 21008000 16 fef2d200", "D 3 80000000 130816 81010493", "D 3 8001ff00 130816 856e8c74",
          "D 3 8003fe00 3328 ba6cb1a1", "D 3 80040b00 60 b94697b6", "D 3 21008000 16 fef2d200",
          "D 3 80000000 130816 81010493", "D 3 8001ff00 130816 856e8c74", "D 3 8003fe00 3328 ba6cb1a1",
          "D 3 80040b00 60 b94697b6"}},
        {"IQ of 160,000 samples, filtered",
         ":FUNC:ADV:IQ:SIGN:LENG 10000;:FUNC:ADV:IQ:SOUR:OVER 16;FILT ROOT;:FUNC:ADV:IQ:STAT ON",
         {"D 3 21008000 16 867191c2", "D 3 80000000 130816 f9e87e9c", "D 3 8001ff00 130816 bf01643c",
          "D 3 8003fe00 58368 b2d85f2a", "D 3 8004e200 28 c79dbb63", "D 3 25008000 16 5be74847",
          "D 3 84000000 130816 243c2054", "D 3 8401ff00 130816 93a8cd5b", "D 3 8403fe00 58368 7661edfd",
          "D 3 8404e200 28 807077e9"}},
    };
    for (const auto& c : cases) {
        const Outcome outcome = service.run(c.settings);
        EXPECT_THAT(outcome.errors, testing::IsEmpty()) << c.what;
        EXPECT_THAT(startingWith(outcome.trace, "D "), ElementsAreArray(c.batches)) << c.what;
    }
}

} // namespace
