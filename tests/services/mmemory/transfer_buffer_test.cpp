/*
 * Checks how the service lends out its transfer buffer: a request is cut to the buffer's size, and
 * the next one clears what was lent before.
 */
#include "fgen/api/mmemory/mmemory.h"
#include "support/temp_root.h"

#include <gmock/gmock.h>

TEST(TransferBuffer, HandsOutNoMoreThanItHasAndClearsWhatWasUsed) {
    const support::AdoptedRoot root;
    CApiMMemory files("mmemory", SERV_ID_MMEMORY);
    EXPECT_TRUE(files.ApiMMemory_getDataTransBuf(8).empty());

    constexpr std::byte CLEAR{0}, SET{0xFF};
    files.m_pvDataBuf.assign(3, SET);
    EXPECT_EQ(files.ApiMMemory_getDataTransBuf(2).size(), 2u);
    EXPECT_EQ(files.ApiMMemory_getDataTransBuf(8).size(), 3u);
    // Only the two bytes of the first request are cleared; the third had not been lent yet.
    EXPECT_THAT(files.m_pvDataBuf, testing::ElementsAre(CLEAR, CLEAR, SET));
    EXPECT_EQ(files.ApiMMemory_getDataTransBuf(-1).size(), 3u);
    EXPECT_THAT(files.m_pvDataBuf, testing::ElementsAre(CLEAR, CLEAR, CLEAR));
}
