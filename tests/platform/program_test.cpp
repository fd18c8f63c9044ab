/*
 * Runs a small shell script through platform::runProgram under a temporary root, and checks both
 * the argument text it received and the boolean result.
 */
#include "platform/program.h"

#include "platform/settings.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

TEST(Program, ArgumentsArriveUntouchedAndTheExitStatusCounts) {
    const support::TempRoot root;
    platform::Settings realInstrument;
    realInstrument.root = root.path();
    platform::replaceSettings(realInstrument);
    // $0 is the path the script was started by, so its output lands beside it as /tool.out.
    root.write("/tool", "#!/bin/sh\nprintf %s \"$1\" > \"$0.out\"\nexit $2\n");
    ::chmod(root.onHost("/tool").c_str(), 0700);

    EXPECT_TRUE(platform::runProgram({"/tool", "a b; $(false)", "0"}));
    EXPECT_EQ(root.read("/tool.out"), "a b; $(false)");
    EXPECT_FALSE(platform::runProgram({"/tool", "", "3"}));
    EXPECT_FALSE(platform::runProgram({"/missing"}));
}

} // namespace
