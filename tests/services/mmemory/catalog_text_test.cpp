// The catalogue texts that go out in pieces or straight to the caller, and the file that a download replaces.
#include "fgen/api/mmemory/mmemory.h"
#include "support/temp_root.h"

#include <gmock/gmock.h>

namespace {

using testing::AnyOf;
using testing::ElementsAre;
using testing::MatchesRegex;

/// The used and the free bytes of the storage, which other programs change meanwhile.
const std::string HEADER = "[0-9]+,[0-9]+,";

// Each test starts with the same small user folder and a service of its own, so a catalogue or
// download name left by one test does not reach the next.
class CatalogText : public testing::Test {
protected:
    CatalogText() {
        // Only a.seq may count as a sequence: d.seq is a folder, e.SEQ differs in case and .f.seq
        // is hidden. The 5 bytes in each file are the size that the catalogues show.
        for (const char* file : {"a.seq", "b.arb", "c.sta", "d.seq/in.seq", "e.SEQ", ".f.seq", "g"})
            root.write(USER + file, "12345");
    }

    const std::string USER = "/data/UserData/";
    support::AdoptedRoot root; // before the service, which makes its folders under the root as it is built
    CApiMMemory files{"MMemory", SERV_ID_MMEMORY};
};

TEST_F(CatalogText, IsHandedOutInPiecesUntilNoneIsLeft) {
    ASSERT_EQ(files.ApiMMemory_SetAllCatalog("INT:/"), API_OK);
    RString whole;
    // Reading the whole text does not use it up, as the pieces taken below still add up to it.
    files.ApiMMemory_GetAllCatalog(whole);

    std::string taken;
    std::vector<size_t> pieces;
    char buffer[10];
    for (size_t count; (count = files.ApiMMemory_FillCatalog2Buff(buffer)) != 0;) {
        pieces.push_back(count);
        taken.append(buffer, count);
    }
    EXPECT_EQ(taken, whole);
    // The number of pieces is rounded up: 25 characters would come as 10, 10 and 5.
    EXPECT_EQ(pieces.size(), (whole.size() + 9) / 10);
    EXPECT_EQ(pieces.back(), whole.size() % 10 == 0 ? 10 : whole.size() % 10);
    // Once the last piece is taken the text is empty, and it is written over the caller's old
    // value.
    RString after = "stale";
    files.ApiMMemory_GetAllCatalog(after);
    EXPECT_EQ(after, "");
}

TEST_F(CatalogText, IsWrittenToTheCallerOnlyWhenTheFolderCouldBeRead) {
    RString data = "kept";
    RString states = "kept";
    EXPECT_EQ(files.ApiMMemory_GetDataCatalog("INT:/missing", data), API_ERR_FILE_NAME);
    EXPECT_EQ(files.ApiMMemory_GetStateCatalog("INT:/../", states), API_ERR_FILE_NAME);
    EXPECT_EQ(data, "kept");
    EXPECT_EQ(states, "kept");

    ASSERT_EQ(files.ApiMMemory_GetDataCatalog("INT:/", data), API_OK);
    ASSERT_EQ(files.ApiMMemory_GetStateCatalog("INT:/", states), API_OK);
    const std::string seq = "\"a.seq,SEQUENCE,5\"";
    const std::string arb = "\"b.arb,ARB,5\"";
    // The order of files in a folder is not fixed, so both are accepted.
    EXPECT_THAT(data, AnyOf(MatchesRegex(HEADER + seq + ',' + arb), MatchesRegex(HEADER + arb + ',' + seq)));
    EXPECT_THAT(states, MatchesRegex(HEADER + "\"c.sta,STAT,5\""));
}

TEST_F(CatalogText, FileNamesAreThoseOfFilesWithTheSuffix) {
    EXPECT_THAT(CApiMMemory::getAllFileNames(USER, "seq"), ElementsAre("a.seq"));
    // The dot before the suffix is optional. An empty suffix matches nothing, not even g, and a
    // file given in place of a folder yields an empty list.
    EXPECT_THAT(CApiMMemory::getAllFileNames(USER, ".sta"), ElementsAre("c.sta"));
    EXPECT_THAT(CApiMMemory::getAllFileNames(USER, ""), ElementsAre());
    EXPECT_THAT(CApiMMemory::getAllFileNames(USER + "g", "seq"), ElementsAre());
}

TEST_F(CatalogText, ADownloadReplacesTheNamedFile) {
    // No file has been named yet, so there is nowhere to put the data.
    EXPECT_EQ(files.ApiMMemory_DownloadData("lost"), API_ERROR);
    EXPECT_EQ(files.ApiMMemory_DownloadFileName("INT:/../outside.txt"), API_ERROR);
    EXPECT_EQ(files.ApiMMemory_DownloadFileName("INT:/d.seq"), API_ERROR);
    // Naming the file already creates it, and each download then replaces its whole content
    // instead of adding to it.
    ASSERT_EQ(files.ApiMMemory_DownloadFileName("INT:/new.txt"), API_OK);
    EXPECT_TRUE(root.has(USER + "new.txt"));
    EXPECT_EQ(files.ApiMMemory_DownloadData("first"), API_OK);
    EXPECT_EQ(files.ApiMMemory_DownloadData("second"), API_OK);
    EXPECT_EQ(root.read(USER + "new.txt"), "second");
    EXPECT_FALSE(root.has("/data/outside.txt"));

    EXPECT_EQ(files.ApiMMemory_UploadData("INT:/new.txt"), API_OK);
    EXPECT_EQ(files.ApiMMemory_UploadData("INT:/missing.txt"), API_ERR_FILE_NOT_FOUND);
}

} // namespace
