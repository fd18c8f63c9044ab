/*
 * Checks card maintenance by the command lines it runs: a simulated program records each one and
 * can fail a chosen one. The programs address a card by a mask with the bit of its slot, so slot 4
 * is 1 << 4 = 0x10.
 */
#include "fgen/api/calibration/card_maintenance.h"
#include "fgen/ivifgen/ivifgen.h"
#include "platform/program.h"
#include "support/temp_root.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::MatchesRegex;

class CardMaintenance : public testing::Test {
protected:
    CardMaintenance() {
        root.adopt(0b10100); // slots 2 and 4
        platform::setSimulatedProgram([this](const platform::CommandLine& command) {
            std::string& line = commands.emplace_back();
            for (const std::string& word : command)
                line += (line.empty() ? "" : " ") + word;
            // The list already holds this command, so its size is the command's number, and a
            // failingCommand of 0 fails none.
            return commands.size() != failingCommand;
        });
    }
    // The callback refers to this fixture and has to be gone before the members are destroyed.
    ~CardMaintenance() override { platform::setSimulatedProgram(nullptr); }

    support::TempRoot root;
    std::vector<std::string> commands;
    size_t failingCommand = 0; ///< counted from 1
};

TEST_F(CardMaintenance, EveryCardReadsItsIdentityAndAFailedOneGetsItsWorkingImageBack) {
    // This fails the first switch of slot 2: its flash is not read, but 0x00400000 still follows,
    // and slot 4 is handled in full.
    failingCommand = 1;
    EXPECT_FALSE(maintenance::readAllIdentities());
    EXPECT_THAT(commands,
                ElementsAre("/tarvo/tools/hwicap_test 0x4 0x00800000", "/tarvo/tools/hwicap_test 0x4 0x00400000",
                            "/tarvo/tools/hwicap_test 0x10 0x00800000",
                            MatchesRegex("/tarvo/tools/xspi_test 0x10 0x00F00000 [A-Z0-9]{19} r"),
                            "/tarvo/tools/hwicap_test 0x10 0x00400000"));
}

TEST_F(CardMaintenance, OnlyLettersAndDigitsReachTheFlashProgram) {
    // The last text has 23 characters, one more than the longest accepted below. Refusal comes
    // before the first command, so the card never leaves its working image.
    for (const char* identity : {"", "A;reboot", "-r", "A B", "12345678901234567890123"})
        EXPECT_EQ(maintenance::writeIdentity(4, identity), API_ERR_INVALID_CONFIG) << identity;
    EXPECT_THAT(commands, IsEmpty());

    EXPECT_EQ(maintenance::writeIdentity(4, "Ab34567890123456789012"), API_OK);
    EXPECT_THAT(commands, ElementsAre("/tarvo/tools/hwicap_test 0x10 0x00800000",
                                      "/tarvo/tools/xspi_test 0x10 0x00F00000 Ab34567890123456789012 w",
                                      "/tarvo/tools/hwicap_test 0x10 0x00400000"));
}

TEST_F(CardMaintenance, StoredIdentityIsTheFirstLineOfTheCardsFile) {
    root.write("/tarvo/data/card1_dna.txt", "SHORT\nsecond line");
    RString identity = "unchanged";
    // Cards count from 0 here, so card 1 is slot 2 and card 3 is slot 4: card 3 is present and
    // only its file is missing.
    EXPECT_EQ(maintenance::storedIdentity(0, identity), API_OK); // absent
    EXPECT_EQ(maintenance::storedIdentity(3, identity), API_ERROR);
    EXPECT_EQ(identity, "unchanged");
    EXPECT_EQ(maintenance::storedIdentity(1, identity), API_OK);
    EXPECT_EQ(identity, "SHORT\n");

    root.write("/tarvo/data/card3_dna.txt", "1234567890123456789012");
    EXPECT_EQ(maintenance::storedIdentity(3, identity), API_OK);
    // A line is cut to 19 characters, while a shorter one keeps its line break.
    EXPECT_EQ(identity, "1234567890123456789");
}

TEST_F(CardMaintenance, DdrTrainingGivesUpOnACardThatNeverCompletes) {
    EXPECT_FALSE(maintenance::measureDdrTaps(1, 0, 0));
    EXPECT_THAT(commands,
                ElementsAre("/tarvo/tools/hwicap_test 0x2 0x800000", "/tarvo/tools/hwicap_test 0x2 0x400000"));

    IviFgen_Attr_InitWriteDevice(3);
    IviFgen_Init(3);
    EXPECT_TRUE(maintenance::measureDdrTaps(4, 3, 0));
}

} // namespace
