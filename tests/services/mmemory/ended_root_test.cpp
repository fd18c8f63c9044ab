// A mass memory service that a test builds after its root has ended makes nothing where that root was.
#include "fgen/api/mmemory/mmemory.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

TEST(EndedRoot, LeavesNothingBehindForTheNextService) {
    std::string path;
    {
        const support::AdoptedRoot root;
        path = root.path();
    }
    std::optional<CApiMMemory> files;
    try {
        files.emplace("MMemory", SERV_ID_MMEMORY);
    } catch (const std::exception&) { // a service that finds no root may refuse to be built
    }
    EXPECT_FALSE(std::filesystem::exists(path)) << path;
    std::filesystem::remove_all(path);
}
