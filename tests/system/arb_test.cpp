/*
 * Drives a running service through the commands of the arbitrary waveform kind and compares its
 * replies, its front panel events and the trace of what reached the card. Waveform files are put
 * into the service's temporary root and then loaded by their INT:/ name. The tests of refused
 * loads first load a good wave, because a refusal has to show that wave's name again and leave it
 * playing. The working folder test stands outside the fixture: its folder must be spoilt before
 * the service starts, so it launches services of its own.
 */
#include "support/bytes.h"
#include "system/service_test.h"

#include <cstdlib>
#include <filesystem>
#include <functional>

using support::repeated;
using testing::Contains;
using testing::ElementsAre;
using testing::Ge;
using testing::IsEmpty;
using testing::SizeIs;

namespace {

// The full path from the root; a command that follows a semicolon without a colon continues in it,
// as in "SRAT?;FILT?". No channel is named, and the panel events show that channel 1 is meant.
const std::string ARB = ":FUNC:ADV:ARB:";

/// The last `count` of them, or all when there are fewer.
Lines lastLines(Lines lines, size_t count) {
    // With 5 lines and a count of 2 the first 3 are erased. The minimum keeps the start of the
    // kept part from falling before the first line when count is larger than the list.
    lines.erase(lines.begin(), lines.end() - static_cast<std::ptrdiff_t>(std::min(lines.size(), count)));
    return lines;
}

class Arb : public ServiceTest {
protected:
    void store(const std::string& name, std::string_view content) {
        service.root().write("/data/UserData/" + name, content);
    }
};

// The edge time is bound to the sample period: at the default rate of 1e6 an edge of 1 s is cut to
// 8e-7, which is 0.8 of the period. DEF and MAX are not accepted everywhere: SRAT takes DEF but
// its query does not, and EDGE answers MAX but cannot be set to it.
TEST_F(Arb, TheClockIsStoredAndAnswered) {
    converse({
        {ARB + "SRAT?;FILT?;EDGE?", "+1.000000000000000E+06;NORM;+2.000000000000000E-09"},
        {ARB + "SRAT 2.5ksa/s;SRAT?", "+2.500000000000000E+03"},
        refused(ARB + "SRAT 1GSA/S"),
        {ARB + "SRAT? MIN;SRAT? MAX;EDGE? MAX", "+1.000000000000000E-06;+1.250000000000000E+09;+1.000000000000000E-06"},
        refused(ARB + "SRAT? DEF"),
        {ARB + "SRAT DEF;EDGE 1;EDGE?", "+8.000000000000000E-07"},
        refused(ARB + "EDGE MAX"),
        {ARB + "FILT insert;FILT?;FILT edg;FILT?", "INS;EDG"},
        refused(ARB + "FILT EDGE"),
        refused(ARB + "FILT"),
    });
    // Limiting the rate to 1.25e9 shortens the period to 0.8 ns, so the stored edge no longer fits
    // and is lowered in the same command. For both settings the notice comes before the new value.
    EXPECT_THAT(service.run(ARB + "SRAT 2e9").panel,
                ElementsAre("302 1 1828 2893 +1.250000000000000E+09", "202 1 1828 +1.250000000000000E+09",
                            "302 1 1872 2962 +6.000000000000000E-10", "202 1 1872 +6.000000000000000E-10"));
}

TEST_F(Arb, TheClockLeavesAnotherKindAlone) {
    service.run(":FUNC:ADV:SEQ:STAT ON");
    EXPECT_THAT(service.run(ARB + "SRAT 5e6;FILT EDG;EDGE 9ns").trace, IsEmpty());
}

// A load is refused until the kind is on. A text file also needs its separator and its scale, and
// the scale has to be a full keyword: voltage is taken, VOLT and VOL are not.
TEST_F(Arb, LoadingNeedsTheKindAndForATextFileItsOptions) {
    store("Wave.txt", repeated("1\n", 240));
    converse({
        refused(ARB + "LOAD SINC"),
        {ARB + "STAT ON"},
        refused(ARB + "LOAD INT:/Wave.txt"),
        refused(ARB + "LOAD INT:/Wave.txt,ENT,VOLT"),
        refused(ARB + "LOAD INT:/Wave.txt,TAB,VOL"),
    });
    // A built-in wave is shown by its number, a file by its path, in which the backslash has
    // become a slash.
    EXPECT_THAT(service.run(ARB + "LOAD sinc").panel,
                ElementsAre("202 1 1410 1", "202 1 1410 0", "202 1 1829 8", "301 2844"));
    const Outcome loaded = service.run(ARB + "LOAD INT:\\Wave.txt,ent,voltage");
    EXPECT_THAT(loaded.panel, ElementsAre("202 1 1410 1", "202 1 1410 0", "202 1 1829 INT:/Wave.txt", "301 2844"));
    EXPECT_THAT(startingWith(loaded.trace, "D 3 80000000 "), SizeIs(1));
}

TEST_F(Arb, ARefusedFileIsExplainedAndNothingIsLoaded) {
    // A sample takes two bytes, so 63 bytes are one short of the 32 samples that are the least.
    store("short.arb", std::string(63, 'x'));
    store("long.csv", repeated("1\n", 1'048'577));
    store("long.arb", "");
    // One sample above 134217728. Resizing gives the file its length without writing a quarter of
    // a gigabyte from the test.
    std::filesystem::resize_file(service.root().onHost("/data/UserData/long.arb"), 2 * 134'217'729);
    store("bad.csv", repeated("1\n", 40) + "nan\n");
    // 480 bytes would be long enough, so what gets this file refused is its extension in capitals.
    store("wave.ARB", std::string(480, 'x'));
    // The file exists, so the answer that it is missing comes from the path leading out of the
    // user folder.
    service.root().write("/data/outside.arb", std::string(480, 'x'));
    service.run(ARB + "STAT ON;LOAD Sinc");

    // A warning follows the return to the old name, while a notice about a limit comes before it.
    const auto warned = [](const char* warning) { return Lines{"202 1 1829 Sinc", warning}; };
    const auto limited = [](const char* notice) { return Lines{notice, "202 1 1829 Sinc"}; };
    const std::pair<std::string, Lines> cases[] = {
        {"missing.arb", warned("301 2891")},
        {"../outside.arb", warned("301 2891")},
        {"wave.ARB", warned("301 2890")},
        {"bad.csv", warned("301 2890")},
        {"short.arb", limited("302 1 1857 2896 3.200000000000000e+01")},
        {"long.csv", limited("302 1 1857 2991 1.048576000000000e+06")},
        {"long.arb", limited("302 1 1857 2895 1.342177280000000e+08")},
    };
    for (const auto& [name, told] : cases) {
        const Outcome outcome = service.run(ARB + "LOAD INT:/" + name);
        EXPECT_THAT(outcome.panel, ElementsAre("202 1 1410 1", "202 1 1410 0", told[0], told[1])) << name;
        EXPECT_THAT(outcome.trace, IsEmpty()) << name;
    }
}

// Two single-ended outputs share their card's sample memory; under the other output types a channel has all of it.
TEST_F(Arb, TheLongestFileIsTheChannelsShareOfTheSampleMemory) {
    store("long.arb", "");
    // One sample above 268435456, the whole memory, so the same file is too long for the half
    // share as well.
    std::filesystem::resize_file(service.root().onHost("/data/UserData/long.arb"), 2 * 268'435'457);
    const std::pair<std::string, std::string> cases[] = {
        {"SND", "302 1 1857 2895 1.342177280000000e+08"},
        {"HBW", "302 1 1857 2895 2.684354560000000e+08"},
        {"AMP", "302 1 1857 2895 2.684354560000000e+08"},
    };
    for (const auto& [mode, notice] : cases) {
        service.run("SYST:MODE " + mode + ";" + ARB + "STAT ON");
        const Outcome outcome = service.run(ARB + "LOAD INT:/long.arb");
        EXPECT_THAT(outcome.panel, Contains(notice)) << mode;
        EXPECT_THAT(outcome.trace, IsEmpty()) << mode;
    }
}

/// Most built-in waves are read from the wave library, which a root may lack or hold cut short.
TEST_F(Arb, ABuiltInWaveThatTheLibraryCannotGiveIsExplainedAndNothingIsLoaded) {
    service.run(ARB + "STAT ON;LOAD Sinc");
    const std::string library = service.root().onHost("/tarvo/data/ArbWaveData.dat");
    // The order matters: the library is cut short while it still exists, and removed after that.
    const struct {
        const char* what;
        std::function<void()> change;
        const char* warning;
    } cases[] = {
        {"cut short", [&] { std::filesystem::resize_file(library, 1000); }, "301 2890"},
        {"missing", [&] { std::filesystem::remove(library); }, "301 2891"},
    };
    for (const auto& c : cases) {
        c.change();
        const Outcome outcome = service.run(ARB + "LOAD GAUSS");
        EXPECT_THAT(outcome.panel, ElementsAre("202 1 1410 1", "202 1 1410 0", "202 1 1829 Sinc", c.warning)) << c.what;
        EXPECT_THAT(outcome.trace, IsEmpty()) << c.what;
    }
}

TEST_F(Arb, AWaveThatFailsOnItsWayToTheCardGivesItThePreviousOneAgain) {
    // 310 different codes, so a wrong or shortened set of samples would show when the traces are
    // compared.
    std::string codes;
    for (int code = -15000; code < 15000; code += 97)
        codes += std::to_string(code) + "\n";
    store("wave.txt", codes);
    // The last line counts as a number, but it is no code: the load fails while the samples go to the card.
    store("spoilt.txt", repeated("7\n", 400) + "99999999999999999999\n");
    service.run(ARB + "STAT ON;:OUTP ON");

    for (const auto& [load, shown] : {std::pair{"INT:/wave.txt,ENT,NORM", "INT:/wave.txt"}, {"Sinc", "Sinc"}}) {
        const Outcome loaded = service.run(ARB + "LOAD " + load);
        ASSERT_THAT(loaded.trace, Contains("W 3 20000004 00000000")) << "the channel plays";
        // The saved state is compared as well, since a failed load must not leave the refused file
        // in the settings.
        converse({{"*SAV 1"}});
        const std::string savedState = service.root().read("/tarvo/data/STATE_1.sta");

        const Outcome refused = service.run(ARB + "LOAD INT:/spoilt.txt,ENT,NORM");
        EXPECT_THAT(refused.panel,
                    ElementsAre("202 1 1410 1", "202 1 1410 0", "202 1 1829 " + std::string(shown), "301 2890"))
            << load;
        ASSERT_THAT(startingWith(refused.trace, "D 3 21008000 "), SizeIs(Ge(1))) << "the refused wave reached the card";
        // Then stopped, given the descriptor and the samples of the previous wave, and started: as when it was loaded.
        EXPECT_EQ(lastLines(refused.trace, loaded.trace.size()), loaded.trace) << load;
        converse({{"*SAV 1"}});
        EXPECT_TRUE(service.root().read("/tarvo/data/STATE_1.sta") == savedState) << load;
    }
}

TEST_F(Arb, TheLongestCsvFileLoadsInPieces) {
    // Exactly the limit that long.csv exceeds by one line.
    store("longest.csv", repeated("1\n", 1'048'576));
    service.run(ARB + "STAT ON");
    const Outcome outcome = service.run(ARB + "LOAD INT:/longest.csv");
    EXPECT_THAT(outcome.panel, Contains("301 2844"));
    EXPECT_THAT(startingWith(outcome.trace, "D 3 80000000 "), SizeIs(10));
}

/// Full, or a file where the folder should be: ahead of the load or the apply the generators write the samples there.
TEST(WorkingFolder, OneThatCannotTakeTheSampleFileIsSaidOnTheFrontPanelAndNothingIsLoaded) {
    const std::string SEQ = ":FUNC:ADV:SEQ:";
    // 100 samples are more than the least of 32, so the file itself is acceptable and the working
    // folder is what stops the load.
    const auto withShortFile = [](const support::TempRoot& root) {
        root.write("/data/UserData/short.arb", std::string(2 * 100, 'x'));
    };
    // One page of storage, taken by another file, in a mount namespace of the service's own.
    const std::vector<std::string> fullFolder = {
        "unshare",
        "-rm",
        "sh",
        "-c",
        R"(folder="$HARROWMERE_ROOT/data/SeqArb" && mkdir -p "$folder" && mount -t tmpfs -o size=4k tmpfs "$folder" &&
           head -c 4096 /dev/zero >"$folder/other" 2>/dev/null; exec "$@")",
        "sh"};
    // prepare fills the root before the service starts. The launcher is put in front of the
    // service's command: its final "sh" becomes $0 and the command becomes "$@", which exec runs
    // inside the new mount namespace, where the small folder is mounted and already filled.
    const struct {
        const char* what;
        support::ServiceOptions options;
    } folders[] = {
        {"a file in the way",
         {.prepare =
              [&](const support::TempRoot& root) {
                  withShortFile(root);
                  root.write("/data/SeqArb", "in the way");
              }}},
        {"full", {.prepare = withShortFile, .launcher = fullFolder}},
    };
    const struct {
        std::string message;
        Lines warnings;
        bool loads = false;
    } conversation[] = {
        // clang-format off
        {ARB + "STAT ON",             {"301 2523"}, true}, // its first wave is built in: silence plays in its place
        {ARB + "LOAD SINC",           {"301 2523"}},
        {ARB + "LOAD INT:/short.arb", {"301 2523"}},       // played from a longer copy
        {SEQ + "STAT ON",             {"301 2523"}},
        {SEQ + "APPL",                {"301 2523"}},
        // clang-format on
    };
    for (const auto& [what, options] : folders) {
        SCOPED_TRACE(what);
        // The same unshare options are tried on a harmless command first. The skip ends the whole
        // test, but the folder with a file in the way comes first in the list and has been checked
        // by then.
        if (options.launcher == fullFolder && std::system("unshare -rm true >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "shown only with a file in the way: this machine lets the tests make no mount namespace";
        RunningService service(options);
        for (const auto& [message, warnings, loads] : conversation) {
            const Outcome outcome = service.run(message);
            EXPECT_EQ(startingWith(outcome.panel, "301"), warnings) << message;
            // Downloads are expected exactly where loads is set, so a warning alone is not enough:
            // the silence has to reach the card, and nothing else may.
            EXPECT_EQ(startingWith(outcome.trace, "D ").empty(), !loads) << message;
        }
        EXPECT_EQ(service.ask(SEQ + "APPL?"), "0");
    }
}

} // namespace
