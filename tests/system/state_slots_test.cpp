// The state slots, power-on recall and the setup record.
#include "system/service_test.h"

#include "support/setup_record.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <sys/stat.h>
#include <thread>

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

using StateSlots = ServiceTest;

// Slot numbers run from 0 to 5. Slot 0 carries the default name AUTO_RECALL and slots 1 to 5 carry
// STATE_1 to STATE_5. The per-slot loops and the name and recall arrays below take their length
// from this constant, while slotTable and DEFAULT_NAMES spell the six slots out and would have to
// be changed with it.
constexpr int SLOT_COUNT = 6;

// Replies are compared as text, so the sign, the fifteen decimals and the two-digit exponent all
// count. One kilohertz is also what FREQ? answers after a start that recalls no saved state and
// finds default.sta untouched, which is why the tests save other frequencies.
constexpr auto ONE_KILOHERTZ = "+1.000000000000000E+03";
constexpr auto TWO_KILOHERTZ = "+2.000000000000000E+03";
// The reply to MEM:STAT:CAT? for unnamed slots: each name in its own quotes, with no blank after
// the commas.
constexpr auto DEFAULT_NAMES = R"("AUTO_RECALL","STATE_1","STATE_2","STATE_3","STATE_4","STATE_5")";

// Builds the table as the service stores it. Both parameters carry more than their names say:
// firstSlot is the rest of slot 0's line with its flag, and powerOn is the path and whatever lines
// follow it, so callers append "\nAuto Save State = false". The result is compared byte for byte
// with memory.ini, so labels and blanks must stay as spelled here.
std::string slotTable(std::string_view firstSlot, std::string_view powerOn) {
    return "[System]\n[State File]\nMax State File Num = 6\nStateName = " + std::string(firstSlot) +
           "\nStateName = STATE_1 , State Valid = false\nStateName = STATE_2 , State Valid = false\n"
           "StateName = STATE_3 , State Valid = false\nStateName = STATE_4 , State Valid = false\n"
           "StateName = STATE_5 , State Valid = false\n[Power On]\nFrist Load File Addr = " +
           std::string(powerOn) + "\n";
}

/// The reply to FREQ? for a whole number of kilohertz below ten.
std::string kilohertz(int count) {
    // The count becomes the mantissa as it is, so kilohertz(3) gives "+3.000000000000000E+03". Ten
    // would give "+10." with the same exponent, where the reply would have "+1." and E+04.
    return "+" + std::to_string(count) + ".000000000000000E+03";
}

/// A table whose slots carry these names and flags, with power-on recall off.
std::string tableOf(std::initializer_list<std::pair<std::string_view, bool>> slots) {
    // The count line follows the number of pairs passed in, so a table of eight says 8. A test
    // that needs a count at odds with the slot lines edits the text afterwards.
    std::string table = "[System]\n[State File]\nMax State File Num = " + std::to_string(slots.size()) + "\n";
    for (const auto& [name, valid] : slots)
        table += "StateName = " + std::string(name) + " , State Valid = " + (valid ? "true" : "false") + "\n";
    // The power-on part is the one that the service itself stores with automatic recall off, so
    // that a test can compare a stored table with the result as a whole.
    return table + "[Power On]\nFrist Load File Addr = /tarvo/data/default.sta\nAuto Save State = false\n";
}

// Starts on a fresh root and checks what the service has written there by itself, then tries
// numbers just outside the range (-1 and 6), a query without a number, a name of 257 characters
// and a flag that is neither on nor off.
TEST_F(StateSlots, StartEmptyAndRefuseNumbersThatAreNoSlot) {
    EXPECT_EQ(service.root().read("/tarvo/data/memory.ini"),
              slotTable("AUTO_RECALL , State Valid = false", "/tarvo/data/default.sta\nAuto Save State = false"));
    // A slot's file exists before anything was saved into it, while VAL? 5 below answers 0. The
    // presence of a file therefore doesn't make a slot valid.
    EXPECT_TRUE(service.root().has("/tarvo/data/STATE_5.sta"));
    // A step is a command, the reply expected and the error codes expected; std::nullopt stands
    // where no reply is due. Validity replies end in a blank ("0 ", "1 "), unlike the reply to
    // REC:AUTO?, and the comparison includes it.
    converse({
        {"MEM:NST?", "6"},
        {"MEM:STAT:CAT?", DEFAULT_NAMES},
        {"MEM:STAT:NAME? 3", "\"STATE_3\""},
        {"MEM:STAT:VAL? 5", "0 "},
        {"MEM:STAT:REC:AUTO?", "0"},
        {"*RCL 1", std::nullopt, {-200}},
        refused("MEM:STAT:VAL? 6"),
        refused("MEM:STAT:VAL?"),
        refused("MEM:STAT:DEL -1"),
        refused("MEM:STAT:NAME 6,A"),
        refused("MEM:STAT:NAME? -1"),
        refused("MEM:STAT:NAME 1," + std::string(257, 'a')),
        refused("MEM:STAT:REC:AUTO MAYBE"),
    });
}

TEST_F(StateSlots, AStateFollowsItsSlotThroughRenamingAndRestartUntilItIsDeleted) {
    // Source 3 is set away from its 1 kHz so that a later recall can be told from the start state
    // by this one query.
    service.run("SOUR3:FREQ 2000");
    EXPECT_THAT(service.run("*SAV 2;*SAV 0").panel, ElementsAre("202 301 1478 2 1", "202 301 1478 0 1"));
    EXPECT_THAT(service.run("MEM:STAT:NAME 2,\"Bench_1\"").panel,
                ElementsAre("202 301 1476 AUTO_RECALL,STATE_1,Bench_1,STATE_3,STATE_4,STATE_5"));
    // The state file goes by the slot's name, so the rename must take STATE_2.sta away. Were it
    // left behind, slot 2's default name would still lead to an old state after a delete.
    EXPECT_FALSE(service.root().has("/tarvo/data/STATE_2.sta"));
    // Naming slot 0 raises no error but changes nothing: the catalogue after the restart still
    // shows AUTO_RECALL. The *RST before the recall makes sure that the 2 kHz comes from the slot
    // and not from the setting still in force.
    converse({{"MEM:STAT:NAME 0,Mine"}, {"*RST"}, {"*RCL 0"}, {"SOUR3:FREQ?", TWO_KILOHERTZ}});

    // After the restart the frequency is back at 1 kHz, since automatic recall is off, so both
    // recalls must read their state from the disk. The delete then takes slot 2 back to STATE_2
    // and makes a recall fail with -200.
    service.restart();
    converse({
        {"MEM:STAT:CAT?", R"("AUTO_RECALL","STATE_1","Bench_1","STATE_3","STATE_4","STATE_5")"},
        {"SOUR3:FREQ?", ONE_KILOHERTZ},
        {"*RCL 0;:SOUR3:FREQ?", TWO_KILOHERTZ},
        {"*RST;*RCL 2;:SOUR3:FREQ?", TWO_KILOHERTZ},
        {"MEM:STAT:VAL? 2", "1 "},
        {"MEM:STAT:DEL 2;VAL? 2", "0 "},
        {"MEM:STAT:CAT?", DEFAULT_NAMES},
        {"*RCL 2", std::nullopt, {-200}},
    });
}

TEST_F(StateSlots, ANameIsRefusedWhenItIsMalformedOrWouldTakeAnotherFile) {
    // Twelve characters is the longest name accepted, which this one has exactly; Thirteen_char in
    // the list below is one longer. Slot 2 keeps this name so that the loop can try to take it for
    // slot 1.
    service.run("MEM:STAT:NAME 2,Twelve_chars");
    // The listing is taken after the accepted rename, so that any file that a refused name
    // created, moved or removed shows up as a difference.
    const Lines files = service.root().list("/tarvo/data");
    // The names up to the path are malformed: empty, starting with a digit or an underscore,
    // holding a blank, a hyphen or a slash, or too long. The last four are well formed but taken.
    // "default" would lead to default.sta, and STATE_2 is refused although slot 2 is now called
    // Twelve_chars, because slot 2 gets that name back when it is deleted.
    for (const std::string name : {"\"\"", "1a", "_a", "\"a b\"", "a-b", "Thirteen_char", "\"a/../b\"", "default",
                                   "Twelve_chars", "STATE_2", "AUTO_RECALL"})
        EXPECT_THAT(startingWith(service.run("MEM:STAT:NAME 1," + name).panel, "301"), ElementsAre("301 2524")) << name;
    EXPECT_EQ(service.root().list("/tarvo/data"), files);
    // NAME with a slot number and no name is accepted and gives the slot its default name again.
    converse({{"MEM:STAT:NAME 2;CAT?", DEFAULT_NAMES}});
}

TEST_F(StateSlots, ADamagedTableIsRebuiltWithoutDestroyingTheStates) {
    service.run("*SAV 1");
    const std::string state = service.root().read("/tarvo/data/STATE_1.sta");
    // The tables are an empty file, one whose first name leads out of the data folder, and one
    // that promises two billion slots and lists none. Each must end in the six default names.
    for (const std::string& table :
         {std::string(), slotTable("../../x , State Valid = true", "/tarvo/data/default.sta\nAuto Save State = false"),
          std::string("[System]\n[State File]\nMax State File Num = 2000000000\n")}) {
        // The table is written while the service still runs, so the check relies on the stop
        // leaving memory.ini alone. Tests that also move state files kill the service first.
        service.root().write("/tarvo/data/memory.ini", table);
        service.restart();
        converse({{"MEM:STAT:CAT?", DEFAULT_NAMES}});
        // Slot 1's file must be the same byte for byte, whichever table the start had to replace.
        // The state was saved once, before the loop, so a loss in an early round would also show
        // in the later ones.
        EXPECT_EQ(service.root().read("/tarvo/data/STATE_1.sta"), state);
    }
}

TEST_F(StateSlots, AMalformedNameInAnEditedTableChangesOnlyItsOwnSlot) {
    // Slots 1, 3 and 2 get 2, 3 and 4 kHz, so each recall below shows which file was read. Slot 2
    // is named before its save, which puts its state into Bench.sta.
    converse({{"FREQ 2000;*SAV 1"}, {"FREQ 3000;*SAV 3"}, {"MEM:STAT:NAME 2,Bench"}, {"FREQ 4000;*SAV 2"}});
    service.kill();
    const auto host = [&](std::string_view path) { return service.root().onHost(path); };
    // Slot 3's state now lies under the malformed name that the edited table gives it. The repair
    // has to move it back to STATE_3.sta, not just correct the text, or slot 3 would lose its
    // state.
    std::filesystem::rename(host("/tarvo/data/STATE_3.sta"), host("/tarvo/data/x-y.sta"));
    // Where the first name leads: out of the data folder, so its file must stay where it is.
    service.root().write("/x.sta", "not a state");
    // Three names are bad in different ways: a path out of the folder for slot 0, a hyphen for
    // slot 3 and thirteen characters for slot 4. All three lines claim a state, but only slot 3's
    // has a file that the start may use.
    service.root().write("/tarvo/data/memory.ini", tableOf({{"../../x", true},
                                                            {"STATE_1", true},
                                                            {"Bench", true},
                                                            {"x-y", true},
                                                            {"Thirteen_char", true},
                                                            {"STATE_5", false}}));
    service.start();

    // Slots 0 and 4 take their default names and lose their flags, since no state goes with them.
    // Slot 3 keeps its flag because its state moved with the repair, and the lines with good names
    // come through as they were.
    EXPECT_EQ(service.root().read("/tarvo/data/memory.ini"), tableOf({{"AUTO_RECALL", false},
                                                                      {"STATE_1", true},
                                                                      {"Bench", true},
                                                                      {"STATE_3", true},
                                                                      {"STATE_4", false},
                                                                      {"STATE_5", false}}));
    EXPECT_FALSE(service.root().has("/tarvo/data/x-y.sta"));
    EXPECT_EQ(service.root().read("/x.sta"), "not a state");
    converse({
        {"MEM:STAT:CAT?", R"("AUTO_RECALL","STATE_1","Bench","STATE_3","STATE_4","STATE_5")"},
        {"*RCL 1;:FREQ?", TWO_KILOHERTZ},
        {"*RCL 3;:FREQ?", kilohertz(3)},
        {"*RCL 2;:FREQ?", kilohertz(4)},
        {"*RCL 4", std::nullopt, {-200}},
        {"*RCL 0", std::nullopt, {-200}},
    });
}

TEST_F(StateSlots, ANameWithABlankOrNoneIsMalformedTooAndChangesOnlyItsOwnSlot) {
    converse({{"FREQ 2000;*SAV 1"}, {"FREQ 3000;*SAV 3"}});
    service.kill();
    std::filesystem::rename(service.root().onHost("/tarvo/data/STATE_3.sta"),
                            service.root().onHost("/tarvo/data/a b.sta"));
    // The third pair gives a line with a label and a flag but nothing between them, so slot 2
    // claims a state that no file can be found for. Slot 3's name holds a blank, and a file of
    // that name does exist.
    service.root().write("/tarvo/data/memory.ini", tableOf({{"AUTO_RECALL", false},
                                                            {"STATE_1", true},
                                                            {"", true},
                                                            {"a b", true},
                                                            {"STATE_4", false},
                                                            {"STATE_5", false}}));
    service.start();

    // The two repairs end differently. Slot 2 becomes STATE_2 without a state, while slot 3 gets
    // STATE_3 and keeps its flag because "a b.sta" was moved to its new name.
    EXPECT_EQ(service.root().read("/tarvo/data/memory.ini"), tableOf({{"AUTO_RECALL", false},
                                                                      {"STATE_1", true},
                                                                      {"STATE_2", false},
                                                                      {"STATE_3", true},
                                                                      {"STATE_4", false},
                                                                      {"STATE_5", false}}));
    EXPECT_FALSE(service.root().has("/tarvo/data/a b.sta"));
    converse({
        {"*RCL 1;:FREQ?", TWO_KILOHERTZ},
        {"*RCL 3;:FREQ?", kilohertz(3)},
        {"*RCL 2", std::nullopt, {-200}},
    });
}

/// Deleting a slot gives it its default name again, which an edited table may have given another slot.
TEST_F(StateSlots, ANameThatIsAnotherSlotsDefaultIsRepairedSoThatADeleteCannotShareIt) {
    // Slot 1 is called Bench, which leaves the name STATE_1 unused, and the edit below gives that
    // name and the matching file to slot 3. Left so, deleting slot 1 would put two slots on
    // STATE_1.sta, and the next save into slot 1 would replace slot 3's state.
    converse({{"MEM:STAT:NAME 1,Bench"}, {"FREQ 2000;*SAV 1"}, {"FREQ 3000;*SAV 3"}});
    service.kill();
    std::filesystem::rename(service.root().onHost("/tarvo/data/STATE_3.sta"),
                            service.root().onHost("/tarvo/data/STATE_1.sta"));
    service.root().write("/tarvo/data/memory.ini", tableOf({{"AUTO_RECALL", false},
                                                            {"Bench", true},
                                                            {"STATE_2", false},
                                                            {"STATE_1", true},
                                                            {"STATE_4", false},
                                                            {"STATE_5", false}}));
    service.start();

    const std::string names = R"("AUTO_RECALL","STATE_1","STATE_2","STATE_3","STATE_4","STATE_5")";
    // The steps follow that danger in order: slot 3 is first seen under its own name with 3 kHz,
    // slot 1 is deleted and gets STATE_1 back, and 5 kHz is saved there. Slot 3 must still answer
    // 3 kHz afterwards.
    converse({
        {"MEM:STAT:CAT?", R"("AUTO_RECALL","Bench","STATE_2","STATE_3","STATE_4","STATE_5")"},
        {"*RCL 3;:FREQ?", kilohertz(3)},
        {"MEM:STAT:DEL 1;CAT?", names},
        {"FREQ 5000;*SAV 1"},
        {"*RCL 3;:FREQ?", kilohertz(3)},
    });
    // The second start reads the table that the service stored after the repair and the delete, so
    // names and files must agree on the disk and not only in memory.
    service.restart();
    converse({{"MEM:STAT:CAT?", names}, {"*RCL 1;:FREQ?", kilohertz(5)}, {"*RCL 3;:FREQ?", kilohertz(3)}});
}

/// Two slots that an edited table gives each other's default names both keep their states, and a save into one after
/// a delete, which gives it its default name again, leaves the other's.
TEST_F(StateSlots, TwoSlotsThatSwapTheirDefaultNamesKeepTheirStates) {
    converse({{"FREQ 2000;*SAV 1"}, {"FREQ 4000;*SAV 2"}});
    service.kill();
    // The files' contents are exchanged together with the names. Slot 1 is now named STATE_2,
    // whose file holds the 2 kHz that slot 1 saved, and slot 2 is named STATE_1 with 4 kHz, so
    // both recalls should be the same as before the edit.
    const std::string first = service.root().read("/tarvo/data/STATE_1.sta");
    service.root().write("/tarvo/data/STATE_1.sta", service.root().read("/tarvo/data/STATE_2.sta"));
    service.root().write("/tarvo/data/STATE_2.sta", first);
    service.root().write("/tarvo/data/memory.ini", tableOf({{"AUTO_RECALL", false},
                                                            {"STATE_2", true},
                                                            {"STATE_1", true},
                                                            {"STATE_3", false},
                                                            {"STATE_4", false},
                                                            {"STATE_5", false}}));
    service.start();
    converse(
        {{"*RCL 1;:FREQ?", kilohertz(2)}, {"*RCL 2;:FREQ?", kilohertz(4)}, {"MEM:STAT:DEL 1"}, {"FREQ 5000;*SAV 1"}});
    // The names are asked for and not fixed here: the test leaves open which names the repair
    // chooses, but whatever they are must survive the next start.
    const std::string names = service.ask("MEM:STAT:CAT?");
    service.restart();
    converse({{"MEM:STAT:CAT?", names}, {"*RCL 1;:FREQ?", kilohertz(5)}, {"*RCL 2;:FREQ?", kilohertz(4)}});
}

/// A save into a slot that an edited table names after the power-on default state would replace that state, and a
/// repair that moved the file away would leave the power-on recall to write a new one from whatever state is current.
TEST_F(StateSlots, ASlotNamedAfterTheDefaultStateTakesItsOwnNameAndLeavesThatState) {
    converse({{"FREQ 7000;*SAV 1"}});
    service.kill();
    const std::string defaultState = service.root().read("/tarvo/data/STATE_1.sta");
    // The default state is made 7 kHz in place of 1 kHz. The test can then see whether *RST still
    // finds this state or one that was written anew.
    service.root().write("/tarvo/data/default.sta", defaultState);
    // Slot 2 and slot 0 are tried separately, each as the only line with a state. Slot 0 has its
    // own row because its name is fixed, so its repair may have only AUTO_RECALL to go to.
    const std::pair<int, std::string> tables[] = {
        {2, tableOf({{"AUTO_RECALL", false},
                     {"STATE_1", false},
                     {"default", true},
                     {"STATE_3", false},
                     {"STATE_4", false},
                     {"STATE_5", false}})},
        {0, tableOf({{"default", true},
                     {"STATE_1", false},
                     {"STATE_2", false},
                     {"STATE_3", false},
                     {"STATE_4", false},
                     {"STATE_5", false}})},
    };
    for (const auto& [slot, table] : tables) {
        SCOPED_TRACE(slot);
        service.root().write("/tarvo/data/memory.ini", table);
        service.start();
        const std::string slotText = std::to_string(slot);
        // The slot shows its own name yet recalls the 7 kHz of default.sta, so the repair has
        // given it that state without taking the file. Saving 5 kHz must then change the slot
        // alone, which *RST proves by bringing 7 kHz back.
        converse({
            {"MEM:STAT:CAT?", DEFAULT_NAMES},
            {"*RCL " + slotText + ";:FREQ?", kilohertz(7)},
            {"FREQ 5000;*SAV " + slotText},
            {"*RCL " + slotText + ";:FREQ?", kilohertz(5)},
            {"*RST;:FREQ?", kilohertz(7)},
        });
        EXPECT_EQ(service.root().read("/tarvo/data/default.sta"), defaultState);
        // Each round starts the service itself and expects it to be stopped, as it is before the
        // first one, so that the table is replaced while nothing runs.
        service.kill();
    }
}

/// A slot line taken out or added by hand, with the count line left as it was, changes no other slot.
TEST_F(StateSlots, ACountThatDisagreesWithTheSlotLinesLosesNoSlot) {
    converse({{"FREQ 2000;*SAV 1"}, {"MEM:STAT:NAME 2,Bench"}, {"FREQ 4000;*SAV 2"}, {"FREQ 3000;*SAV 3"}});
    const std::string saved = tableOf({{"AUTO_RECALL", false},
                                       {"STATE_1", true},
                                       {"Bench", true},
                                       {"STATE_3", true},
                                       {"STATE_4", false},
                                       {"STATE_5", false}});
    // The edits below search this text, so a difference between it and the stored table must end
    // the test here and not show up as odd results later.
    ASSERT_EQ(service.root().read("/tarvo/data/memory.ini"), saved);
    // The search finds "= 6" at the end of the count line, and two characters on is the digit
    // itself. Only that one character is replaced, so withCount(saved, "4") says "Max State File
    // Num = 4" above six slot lines.
    const auto withCount = [](std::string table, std::string_view count) {
        return table.replace(table.find("= 6\n") + 2, 1, count);
    };
    // Slot 5's line is the last before the power-on part, so erasing up to that header removes one
    // line and leaves the rest in place.
    const auto withoutLastSlot = [](std::string table) {
        return table.erase(table.find("StateName = STATE_5"),
                           table.find("[Power On]") - table.find("StateName = STATE_5"));
    };
    // The first two tables say that slot 5 is empty; in the others its line is missing, and the state that the
    // round before saved there makes it valid.
    const std::pair<std::string, bool> tables[] = {{withCount(saved, "4"), false},
                                                   {withCount(saved, "0"), false},
                                                   {withoutLastSlot(saved), true},
                                                   {withCount(withoutLastSlot(saved), "7"), true}};
    // The order of the rounds matters. Each ends by saving into slot 5, so from the second round
    // on STATE_5.sta holds a state. In the second round the line's false flag still wins over that
    // file; in the last two there is no line, and the file makes the slot valid.
    for (const auto& [table, lastSaved] : tables) {
        service.kill();
        service.root().write("/tarvo/data/memory.ini", table);
        service.start();
        converse({
            {"MEM:STAT:CAT?", R"("AUTO_RECALL","STATE_1","Bench","STATE_3","STATE_4","STATE_5")"},
            {"MEM:STAT:VAL? 2", "1 "},
            {"MEM:STAT:VAL? 5", lastSaved ? "1 " : "0 "},
            {"*RCL 1;:FREQ?", TWO_KILOHERTZ},
            {"*RCL 2;:FREQ?", kilohertz(4)},
            {"*RCL 3;:FREQ?", kilohertz(3)},
            {"*RCL 5", std::nullopt, lastSaved ? std::vector<int>{} : std::vector{-200}},
        });
        // The save makes the service store its table, which must then list six slots again with
        // slot 5 valid, whatever count or lines this round began with.
        service.run("*SAV 5");
        EXPECT_EQ(service.root().read("/tarvo/data/memory.ini"), tableOf({{"AUTO_RECALL", false},
                                                                          {"STATE_1", true},
                                                                          {"Bench", true},
                                                                          {"STATE_3", true},
                                                                          {"STATE_4", false},
                                                                          {"STATE_5", true}}))
            << table;
    }
}

/// A table edited by hand keeps every slot line that can be read; what cannot be read, and lines that are none of the
/// table's own, cost no other slot anything.
TEST_F(StateSlots, AHandEditLosesNoSlotWhoseLineCanBeRead) {
    // Slots 1, 2 and 0 get 2, 4 and 3 kHz, and slots 3 to 5 stay empty. The flags in the saved
    // table are therefore true, true, true, false, false, false, and the replacements below spell
    // them out in just that way.
    converse({{"FREQ 2000;*SAV 1;:MEM:STAT:NAME 2,\"Bench\";:FREQ 4000;*SAV 2;:FREQ 3000;*SAV 0"}});
    service.kill();
    const std::string saved = service.root().read("/tarvo/data/memory.ini");
    const Lines files = service.root().list("/tarvo/data");
    // Works on a fresh copy of the saved table each time, so the edits don't add up, and changes
    // only the first match. Text that isn't found makes std::string::replace throw, so a misspelt
    // edit can't pass as an untouched table.
    const auto replaced = [&](std::string_view what, std::string_view with) {
        std::string table = saved;
        return table.replace(table.find(what), what.size(), with);
    };
    std::string longComment = saved;
    // Pads the table to more than 70,000 characters, and so past 64 KiB, while the slot lines at
    // its head stay as they were.
    while (longComment.size() <= 70'000)
        longComment += "# a note that the bench log keeps at the end of the table\n";
    // The edits touch the slot lines, the flags, the headers and the power-on path. Where a line
    // can't be read or is gone, its slot must get back its name and state from the file with its
    // default name: with the first two lines out, AUTO_RECALL.sta and STATE_1.sta stand in for
    // them while Bench stays in slot 2.
    const std::pair<std::string_view, std::string> edits[] = {
        {"a comment before a slot line", replaced("StateName = STATE_1", "# my note\nStateName = STATE_1")},
        {"an empty flag", replaced("Bench , State Valid = true", "Bench , State Valid =")},
        {"a blank power-on path", replaced("/tarvo/data/default.sta", "")},
        {"no header lines", replaced("[System]\n[State File]\n", "")},
        {"headers with other text", replaced("[State File]", "[State File] v2")},
        {"a cut after the slot lines", saved.substr(0, saved.find("STATE_4"))},
        {"a long comment", longComment},
        {"slot 0 misspelt", replaced("AUTO_RECALL ,", "AUTO-RECALL ,")},
        {"slot 0's label misspelt", replaced("StateName = AUTO_RECALL", "StateNam = AUTO_RECALL")},
        {"a character before a label", replaced("StateName = STATE_1", "<StateName = STATE_1")},
        {"slot 0's line taken out", replaced("StateName = AUTO_RECALL , State Valid = true\n", "")},
        {"the first two slot lines taken out",
         replaced("StateName = AUTO_RECALL , State Valid = true\nStateName = STATE_1 , State Valid = true\n", "")},
        {"slot 3's line taken out", replaced("StateName = STATE_3 , State Valid = false\n", "")},
        {"a comment that quotes a slot line",
         replaced("StateName = STATE_3", "# StateName = X , State Valid = true\nStateName = STATE_3")},
    };
    for (const auto& [edit, table] : edits) {
        SCOPED_TRACE(edit);
        service.root().write("/tarvo/data/memory.ini", table);
        service.start();
        converse({
            {"MEM:STAT:CAT?", R"("AUTO_RECALL","STATE_1","Bench","STATE_3","STATE_4","STATE_5")"},
            {"MEM:STAT:VAL? 0;VAL? 1;VAL? 2;VAL? 3", "1 ;1 ;1 ;0 "},
            {"MEM:STAT:REC:AUTO?", "0"},
            {"*RCL 0;:FREQ?", kilohertz(3)},
            {"*RCL 1;:FREQ?", kilohertz(2)},
            {"*RCL 2;:FREQ?", kilohertz(4)},
        });
        service.kill();
        // The folder must hold the same file names as before the first edit, so a repair may leave
        // no extra copy and no temporary file. The states aren't saved again between rounds, which
        // means that each round also depends on the earlier ones having kept them.
        EXPECT_EQ(service.root().list("/tarvo/data"), files);
    }
}

/// A slot named by hand after another slot's default name takes a name of its own, and a file that holds a state is no
/// name for it: here slot 1's old state, which it left under its default name.
TEST_F(StateSlots, ARepairWritesOverNoFileThatHoldsAState) {
    converse({{"FREQ 2000;*SAV 1;:FREQ 5000;*SAV 5"}});
    service.kill();
    const std::string old = service.root().read("/tarvo/data/STATE_1.sta");
    // Slot 1 now claims STATE_5, which is slot 5's default name and holds 5 kHz. It can't keep
    // that name, and its own default leads to STATE_1.sta, which still holds 2 kHz. The repair
    // must therefore go on to STATE_1_1 and bring the 5 kHz along.
    service.root().write("/tarvo/data/memory.ini", tableOf({{"AUTO_RECALL", false},
                                                            {"STATE_5", true},
                                                            {"STATE_2", false},
                                                            {"STATE_3", false},
                                                            {"STATE_4", false},
                                                            {"Five", false}}));
    service.start();
    EXPECT_EQ(service.root().read("/tarvo/data/STATE_1.sta"), old);
    converse({
        {"MEM:STAT:NAME? 1", "\"STATE_1_1\""},
        {"*RCL 1;:FREQ?", kilohertz(5)},
    });
}

/// The model has six slots: a table of eight gives its first six.
TEST_F(StateSlots, ATableOfEightSlotsGivesItsFirstSix) {
    service.kill();
    service.root().write("/tarvo/data/memory.ini", tableOf({{"AUTO_RECALL", false},
                                                            {"STATE_1", false},
                                                            {"Bench", true},
                                                            {"STATE_3", false},
                                                            {"STATE_4", false},
                                                            {"STATE_5", false},
                                                            {"Extra", true},
                                                            {"Last", false}}));
    service.start();
    converse({
        {"MEM:NST?", "6"},
        {"MEM:STAT:CAT?", R"("AUTO_RECALL","STATE_1","Bench","STATE_3","STATE_4","STATE_5")"},
        {"*SAV 1"},
    });
    // The save makes the service store the table, which now has six lines and a count of 6,
    // without Extra and Last. Bench keeps its true flag although this test puts no Bench.sta
    // there.
    EXPECT_EQ(service.root().read("/tarvo/data/memory.ini"), tableOf({{"AUTO_RECALL", false},
                                                                      {"STATE_1", true},
                                                                      {"Bench", true},
                                                                      {"STATE_3", false},
                                                                      {"STATE_4", false},
                                                                      {"STATE_5", false}}));
}

/// A slot line whose file was a FIFO or a folder kept its flag, though no recall could read a state from it, and so did
/// the table that the service stored next.
TEST_F(StateSlots, ASlotWhoseFileIsNoFileIsNotValid) {
    // Slots 2 and 4 are named and really saved, so their lines say true when the service stops.
    // The edits below change only what their names lead to.
    converse({{"MEM:STAT:NAME 2,Pipe"}, {"MEM:STAT:NAME 4,Dir"}, {"*SAV 2"}, {"*SAV 4"}});
    service.kill();
    std::filesystem::remove(service.root().onHost("/tarvo/data/Pipe.sta"));
    // Opening a FIFO to read normally waits for a writer, and here there is none, so a start that
    // opened it like a plain file could hang. The folder in the other slot is the second kind of
    // entry that can't hold a state.
    ASSERT_EQ(::mkfifo(service.root().onHost("/tarvo/data/Pipe.sta").c_str(), 0600), 0);
    std::filesystem::remove(service.root().onHost("/tarvo/data/Dir.sta"));
    std::filesystem::create_directory(service.root().onHost("/tarvo/data/Dir.sta"));
    service.start();
    converse({
        {"MEM:STAT:CAT?", R"("AUTO_RECALL","STATE_1","Pipe","STATE_3","Dir","STATE_5")"},
        {"MEM:STAT:VAL? 2;VAL? 4", "0 ;0 "},
        {"*RCL 2", std::nullopt, {-200}},
        {"*SAV 1"},
    });
    // The save into slot 1 has made the service store its table, so the corrected flags can now be
    // read from the file as well as from VAL?.
    const std::string table = service.root().read("/tarvo/data/memory.ini");
    EXPECT_THAT(table, HasSubstr("StateName = Pipe , State Valid = false\n"));
    EXPECT_THAT(table, HasSubstr("StateName = Dir , State Valid = false\n"));
}

/// A line that names the file of an earlier one takes no slot, and the slots after it keep their places.
TEST_F(StateSlots, OfTwoLinesThatNameOneFileTheLaterTakesNoSlot) {
    converse({{"MEM:STAT:NAME 2,Bench"}, {"FREQ 2000;*SAV 2"}, {"FREQ 3000;*SAV 0"}});
    service.kill();
    // Slot 4 repeats Bench and slot 5 repeats AUTO_RECALL, each with a true flag. If the repeats
    // counted, a save into slot 4 would replace slot 2's state and one into slot 5 would replace
    // slot 0's.
    const std::string table = tableOf({{"AUTO_RECALL", true},
                                       {"STATE_1", false},
                                       {"Bench", true},
                                       {"STATE_3", false},
                                       {"Bench", true},
                                       {"AUTO_RECALL", true}});
    service.root().write("/tarvo/data/memory.ini", table);
    service.start();

    // The start reads the repeated lines as empty slots but leaves the file's text alone. The
    // default names that CAT? shows for slots 4 and 5 are so far only in the running service.
    EXPECT_EQ(service.root().read("/tarvo/data/memory.ini"), table);
    // New states of 5 and 6 kHz go into slots 4 and 5, and then slots 2 and 0 are asked first:
    // they must still give 2 and 3 kHz. Only separate files allow all four answers.
    converse({
        {"MEM:STAT:CAT?", R"("AUTO_RECALL","STATE_1","Bench","STATE_3","STATE_4","STATE_5")"},
        {"MEM:STAT:VAL? 4;VAL? 5", "0 ;0 "},
        {"FREQ 5000;*SAV 4;:FREQ 6000;*SAV 5"},
        {"*RCL 2;:FREQ?", TWO_KILOHERTZ},
        {"*RCL 0;:FREQ?", kilohertz(3)},
        {"*RCL 4;:FREQ?", kilohertz(5)},
        {"*RCL 5;:FREQ?", kilohertz(6)},
    });
}

TEST_F(StateSlots, ATableThatNamesAnotherPowerOnFileCannotHaveItOverwritten) {
    constexpr auto OTHER_FILE = "/tarvo/data/output_type.ini";
    const std::string other = service.root().read(OTHER_FILE);
    // The power-on path names an existing file that is no state. A start that took it for the
    // power-on state might write a default state there, so its text must come through unchanged.
    service.root().write("/tarvo/data/memory.ini", slotTable("AUTO_RECALL , State Valid = false",
                                                             std::string(OTHER_FILE) + "\nAuto Save State = false"));
    service.restart();
    EXPECT_EQ(service.root().read(OTHER_FILE), other);
}

TEST_F(StateSlots, PowerOnRecallBringsBackWhatWasSavedAutomatically) {
    converse({{"FREQ 2000;:OUTP ON;:MEM:STAT:NAME 0,Mine;REC:AUTO ON;AUTO?", "1"}});
    // Turning automatic recall on makes the service save into slot 0 by itself, at some later
    // moment. The test polls every 50 ms and sets no limit of its own, so a service that doesn't
    // save keeps it here.
    while (service.ask("MEM:STAT:VAL? 0") != "1 ")
        std::this_thread::sleep_for(50ms);
    // Automatic recall changes two lines of the table, the power-on path and the flag. The path
    // names AUTO_RECALL.sta although the test asked for the name Mine, since slot 0 keeps its
    // name.
    EXPECT_EQ(service.root().read("/tarvo/data/memory.ini"),
              slotTable("AUTO_RECALL , State Valid = true", "/tarvo/data/AUTO_RECALL.sta\nAuto Save State = true"));
    service.restart();
    // The frequency comes back, but the output that was on when the state was saved is off after
    // the start.
    converse({{"FREQ?", TWO_KILOHERTZ}, {"OUTP?", "0 "}});

    service.kill();
    // A state file that can't be read must not stop the start, which falls back to 1 kHz. The last
    // part then saves 2 kHz into slot 0 with automatic recall off: the next start must ignore it,
    // although the slot holds a good state.
    service.root().write("/tarvo/data/AUTO_RECALL.sta", "junk");
    service.start();
    converse({{"FREQ?", ONE_KILOHERTZ}, {"FREQ 2000;:MEM:STAT:REC:AUTO OFF;*SAV 0"}});
    service.restart();
    converse({{"FREQ?", ONE_KILOHERTZ}});
}

TEST_F(StateSlots, APowerCutLeavesTheOldOrTheNewStateWhole) {
    service.run("*SAV 1");
    // The fixed seed gives the same twelve delays in every run. Where a delay lands within the
    // saves still depends on how fast the machine is.
    std::mt19937 random(1);
    std::string saves;
    // Each round saves 2 kHz and renames slot 1 to Two, then saves 1 kHz and renames it to One. A
    // cut can so fall within a save, within a rename, or between a state file and the table that
    // names it.
    for (int i = 0; i < 20; ++i)
        saves += "FREQ 2000;*SAV 1;:MEM:STAT:NAME 1,Two\nFREQ 1000;*SAV 1;:MEM:STAT:NAME 1,One\n";
    for (int cut = 0; cut < 12; ++cut) {
        service.client().send(saves);
        // The commands are only sent, without waiting for replies, and the restart follows after 0
        // to 19,999 microseconds, while saves may still be under way.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20'000));
        service.restart();
        // The recall must succeed without an error after each cut. Either frequency will do, as
        // the test can't know which save was the last to finish; a missing or half-written state
        // won't.
        converse({{"*RCL 1"}});
        EXPECT_THAT(service.ask("FREQ?"), testing::AnyOf(ONE_KILOHERTZ, TWO_KILOHERTZ));
    }
}

/// The reply to FREQ? for a frequency in hertz.
std::string frequencyReply(double hertz) {
    // The format writes a sign, one digit, fifteen decimals and a signed exponent: 2500 becomes
    // "+2.500000000000000E+03". That is 22 characters, so 32 are enough with the closing zero.
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%+.15E", hertz);
    return text.data();
}

using SlotNames = std::array<std::string_view, SLOT_COUNT>;

// The index is the slot number. saveSlots compares with this array to tell which slots need a NAME
// command, and the table tests use it as the catalogue expected when the table gives no names.
constexpr SlotNames DEFAULT_SLOTS = {"AUTO_RECALL", "STATE_1", "STATE_2", "STATE_3", "STATE_4", "STATE_5"};

/// Names each slot as given and saves into it a state of (slot + 2) kHz; returns each slot's file as it was written.
std::vector<std::string> saveSlots(RunningService& service, const SlotNames& names) {
    // Slot 0 gets 2 kHz and slot 5 gets 7 kHz, so no two states are alike and none is the 1 kHz of
    // a plain start. A file's contents or a recalled frequency is then enough to say which slot
    // saved it.
    std::vector<std::string> states;
    for (int slot = 0; slot < SLOT_COUNT; ++slot) {
        const std::string name(names.at(slot));
        // The rename has to come before the save, so that the state is written to, and read back
        // from, the file with the new name.
        if (name != DEFAULT_SLOTS.at(slot))
            service.run("MEM:STAT:NAME " + std::to_string(slot) + "," + name);
        converse(service, {{"FREQ " + std::to_string((slot + 2) * 1000) + ";*SAV " + std::to_string(slot)}});
        states.push_back(service.root().read("/tarvo/data/" + name + ".sta"));
    }
    return states;
}
// In this set only slot 2 has a name that its number doesn't give. When the table is lost, the
// other five are found again by their default file names and slot 2 alone isn't.
constexpr SlotNames ONE_RENAMED = {"AUTO_RECALL", "STATE_1", "Bench", "STATE_3", "STATE_4", "STATE_5"};
constexpr SlotNames ALL_RENAMED = {"AUTO_RECALL", "One", "Two", "Three", "Four", "Five"};

/// What slot k recalls: first (k + 2) kHz, and after the saves of the check (k + 2.5) kHz.
std::string slotFrequency(int slot, bool resaved = false) {
    // Slot 3, for example, gives 5000 Hz at first and 5500 Hz once it was saved again. The half
    // kilohertz keeps the second value apart from the first state of every slot.
    return frequencyReply((slot + 2 + (resaved ? 0.5 : 0.0)) * 1000);
}

std::string catalogue(const SlotNames& names) {
    std::string text;
    for (const std::string_view name : names)
        text += (text.empty() ? "\"" : ",\"") + std::string(name) + "\"";
    return text;
}

/// Runs the service under strace, with the arguments that the file `flags` holds, while it holds any. Only the first
/// thread is traced: the one that starts the service.
std::vector<std::string> faultLauncher(const std::string& flags) {
    // The shell takes the flag file as $0 and the service's command as "$@". An empty or missing
    // file runs the command directly. exec keeps the process, and -D makes strace a grandchild, so
    // the service stays the launcher's own child and a kill reaches it. $(cat "$0") is unquoted on
    // purpose of being split into words, so no single argument may hold a blank.
    return {"/bin/sh", "-c", R"(if [ -s "$0" ]; then exec strace -D -o /dev/null $(cat "$0") "$@"; fi; exec "$@")",
            flags};
}

// Traces a harmless command and looks at the exit status. This catches a missing strace as well as
// a system that doesn't permit tracing.
bool canInjectFaults() {
    return std::system("strace -f -o /dev/null true >/dev/null 2>&1") == 0;
}

/// One edit of memory.ini, or one failed file operation of the start, after states were saved in every slot.
struct TableEdit {
    std::string_view what;
    SlotNames saved;                                                 ///< the slots' names as they were saved
    std::function<void(const support::TempRoot&)> edit;              ///< made while the service is stopped
    // Taken from the row's own saved names unless the row gives others, which works because saved
    // is declared first and so initialised first. Rows are filled in by position, so the order of
    // these fields is part of every row.
    SlotNames names = saved;                                         ///< after the start
    std::vector<int> unreached = {};                                 ///< slots that no longer reach their state
    bool tableKept = false;                                          ///< the start leaves the table as it was
    std::function<std::string(const support::TempRoot&)> fault = {}; ///< strace's arguments for the start
    /// The run keeps the table as it is: its saves fail, and the next start finds the slots as they were saved.
    bool changesWait = false;
};

/// A table edit that only changes its text.
std::function<void(const support::TempRoot&)> tableText(std::function<std::string(std::string)> change) {
    return [change = std::move(change)](const support::TempRoot& root) {
        root.write("/tarvo/data/memory.ini", change(root.read("/tarvo/data/memory.ini")));
    };
}

std::function<std::string(std::string)> replacing(const std::string& what, const std::string& with) {
    return [=](std::string table) {
        // Replaces the first match only. If the text isn't there, the table becomes a "no ..."
        // message, so that an edit that doesn't fit the stored table can't pass as a table left
        // unchanged.
        const size_t at = table.find(what);
        return at == std::string::npos ? "no " + what : table.replace(at, what.size(), with);
    };
}

std::function<std::string(std::string)> cutAfter(const std::string& what) {
    // Keeps the table up to and including the given text, which has to occur in it.
    // cutAfter("StateName = AUTO_RE") ends the file in the middle of slot 0's name.
    return [=](const std::string& table) { return table.substr(0, table.find(what) + what.size()); };
}

/// Each of these lost a state, or let a save write where it must not. After the start every state is still on the disk,
/// every slot that shows a name recalls its own state, and the saves that follow land in their own slots' files only.
TEST(SlotTable, NoEditAndNoFailedCallAtTheStartLosesAState) {
    constexpr auto TABLE = "/tarvo/data/memory.ini";
    // Lies outside the data folder. One row names slot 0 after it by a relative path, and no
    // repair or save in any row may change it.
    constexpr auto USERS_FILE = "/data/UserData/mine.sta";
    // Where a row gives DEFAULT_SLOTS and {2}, the start has no names to go by: five states are
    // found under default names, and slot 2's stays in Bench.sta without a slot. Rows that leave
    // names and unreached out expect the start to restore each slot as it was saved.
    const TableEdit edits[] = {
        {"slot 0's line taken out", ALL_RENAMED,
         tableText(replacing("StateName = AUTO_RECALL , State Valid = true\n", ""))},
        {"slot 0's line in lower case", ALL_RENAMED,
         tableText(replacing("StateName = AUTO_RECALL , State Valid = true",
                             "statename = auto_recall , state valid = true"))},
        {"slot 0's line naming an empty file", ALL_RENAMED,
         [](const support::TempRoot& root) {
             // With these names STATE_3.sta belongs to no slot, so the empty file stands only for
             // what slot 0's edited line names. Slot 0 must still recall the state in
             // AUTO_RECALL.sta.
             root.write("/tarvo/data/STATE_3.sta", "");
             tableText(replacing("StateName = AUTO_RECALL", "StateName = STATE_3"))(root);
         }},
        {"a line written twice", ONE_RENAMED,
         tableText(replacing("StateName = Bench , State Valid = true\n",
                             "StateName = Bench , State Valid = true\nStateName = Bench , State Valid = true\n"))},
        {"a line taken out", ONE_RENAMED, tableText(replacing("StateName = STATE_1 , State Valid = true\n", ""))},
        {"a line commented out", ONE_RENAMED, tableText(replacing("StateName = STATE_1", "# StateName = STATE_1"))},
        {"the table cut inside slot 0's name",
         ONE_RENAMED,
         tableText(cutAfter("StateName = AUTO_RE")),
         DEFAULT_SLOTS,
         {2}},
        {"the table cut inside the last flag", ONE_RENAMED, tableText(cutAfter("STATE_5 , State Valid = tr"))},
        {"the table emptied", ONE_RENAMED, tableText([](const std::string&) { return ""; }), DEFAULT_SLOTS, {2}},
        {"the table deleted",
         ONE_RENAMED,
         [&](const support::TempRoot& root) { std::filesystem::remove(root.onHost(TABLE)); },
         DEFAULT_SLOTS,
         {2}},
        {"the table a dangling link",
         ONE_RENAMED,
         [&](const support::TempRoot& root) {
             // The folder still has an entry called memory.ini, but opening it finds nothing
             // behind it. The start must treat this like a missing table.
             std::filesystem::remove(root.onHost(TABLE));
             std::filesystem::create_symlink("nowhere.ini", root.onHost(TABLE));
         },
         DEFAULT_SLOTS,
         {2}},
        {"a count lowered and the last line taken out", ONE_RENAMED, tableText([](std::string table) {
             // The inner call runs first and lowers the count to 5, then the outer one removes
             // slot 5's line. Count and lines now agree on five slots, yet the sixth must come
             // back from STATE_5.sta.
             return replacing("StateName = STATE_5 , State Valid = true\n",
                              "")(replacing("Max State File Num = 6", "Max State File Num = 5")(std::move(table)));
         })},
        {"a count lowered and a line between others taken out", ONE_RENAMED, tableText([](std::string table) {
             return replacing("StateName = STATE_3 , State Valid = true\n",
                              "")(replacing("Max State File Num = 6", "Max State File Num = 5")(std::move(table)));
         })},
        {"an I/O error on the table's open",
         ONE_RENAMED,
         [](const support::TempRoot&) {},
         DEFAULT_SLOTS,
         {2},
         true,
         [&](const support::TempRoot& root) {
             // -P limits the fault to calls on the table's path, and when=1 fails only the first
             // open there. The table itself is whole, so the start must not replace it, and
             // changes must wait until a later start can read it.
             return "-P " + root.onHost(TABLE) + " -e trace=openat -e inject=openat:error=EIO:when=1";
         },
         true},
        {"a failed rename in a repair",
         ALL_RENAMED,
         [](const support::TempRoot& root) {
             // Slot 0 named after the user's file, slot 3 after slot 1's default name, and its file with it.
             std::filesystem::rename(root.onHost("/tarvo/data/Three.sta"), root.onHost("/tarvo/data/STATE_1.sta"));
             tableText([](std::string table) {
                 return replacing("StateName = Three", "StateName = STATE_1")(
                     replacing("StateName = AUTO_RECALL", "StateName = ../../data/UserData/mine")(std::move(table)));
             })(root);
         },
         {"AUTO_RECALL", "One", "Two", "STATE_3", "Four", "Five"},
         {},
         false,
         [](const support::TempRoot&) {
             // The first rename of the start: the one that puts slot 3's state under its repaired name.
             return "-e trace=/^rename -e inject=/^rename:error=EIO:when=1";
         }},
    };
    const bool faultsPossible = canInjectFaults();
    std::vector<std::string_view> skipped;
    for (const TableEdit& row : edits) {
        SCOPED_TRACE(row.what);
        // Rows without a fault still run where strace can't, and the left-out ones are gathered
        // for the message at the end.
        if (row.fault && !faultsPossible) {
            skipped.push_back(row.what);
            continue;
        }
        // A root of its own keeps the flag file out of the folder that the test lists. It is
        // declared before the service and so destroyed after it, which keeps the file there for as
        // long as the launcher may read it.
        const support::TempRoot flags;
        const std::string flagFile = flags.onHost("/strace");
        RunningService service({.launcher = faultLauncher(flagFile)});
        service.root().write(USERS_FILE, "the user's own\n");
        const std::vector<std::string> states = saveSlots(service, row.saved);
        service.kill();
        row.edit(service.root());
        // Read after the edit and before the start, so it is the table that the start finds. The
        // rows that expect it to be kept compare with this text.
        const std::string table = service.root().read(TABLE);
        if (row.fault)
            flags.write("/strace", row.fault(service.root()));
        service.start();
        // Emptied once the service is up, so that the restarts further down run without a fault.
        // The trace already running has its arguments and isn't affected.
        flags.write("/strace", "");

        if (row.tableKept) {
            EXPECT_EQ(service.root().read(TABLE), table);
        }
        // Gathers the contents and leaves the names aside, since a repair may move a state to
        // another name. What counts is that each saved state is still in some file.
        std::vector<std::string> files;
        for (const std::string& name : service.root().list("/tarvo/data"))
            files.push_back(service.root().read("/tarvo/data/" + name));
        for (int slot = 0; slot < SLOT_COUNT; ++slot)
            EXPECT_THAT(files, testing::Contains(states.at(slot))) << "the state of slot " << slot;
        converse(service, {{"MEM:NST?", "6"}, {"MEM:STAT:CAT?", catalogue(row.names)}});
        for (int slot = 0; slot < SLOT_COUNT; ++slot) {
            const std::string number = std::to_string(slot);
            const bool reached = std::ranges::find(row.unreached, slot) == row.unreached.end();
            converse(service, {{"MEM:STAT:VAL? " + number, reached ? "1 " : "0 "}});
            if (reached)
                converse(service, {{"*RCL " + number + ";:FREQ?", slotFrequency(slot)}});
        }

        // Saves into each slot, those that lost their state included, with a value of its own:
        // slot 0 gets 2500 Hz and slot 5 gets 7500 Hz. If two slots shared a file, the later save
        // would show in the earlier slot's recall.
        for (int slot = 0; slot < SLOT_COUNT; ++slot) {
            const Outcome saved =
                service.run("FREQ " + std::to_string((slot + 2.5) * 1000) + ";*SAV " + std::to_string(slot));
            if (row.changesWait) {
                EXPECT_FALSE(saved.errors.empty()) << "the save into slot " << slot;
            }
        }
        // In this row the running service refuses changes, so the rename fails like the saves did.
        // After a restart that can read the table, the text, the names and the first states must
        // all be as saved; the check for the new values is left out because none was stored.
        if (row.changesWait) {
            EXPECT_FALSE(service.run("MEM:STAT:NAME 1,Other").errors.empty());
            service.restart();
            EXPECT_EQ(service.root().read(TABLE), table);
            converse(service, {{"MEM:STAT:CAT?", catalogue(row.saved)}});
            for (int slot = 0; slot < SLOT_COUNT; ++slot)
                converse(service, {{"*RCL " + std::to_string(slot) + ";:FREQ?", slotFrequency(slot)}});
            EXPECT_EQ(service.root().read(USERS_FILE), "the user's own\n");
            continue;
        }
        // The same questions are asked of the running service and again after a restart, which
        // shows that what it holds in memory is also what it stored.
        for (const bool restarted : {false, true}) {
            if (restarted)
                service.restart();
            converse(service, {{"MEM:STAT:CAT?", catalogue(row.names)}});
            for (int slot = 0; slot < SLOT_COUNT; ++slot)
                converse(service, {{"*RCL " + std::to_string(slot) + ";:FREQ?", slotFrequency(slot, true)}});
        }
        EXPECT_EQ(service.root().read(USERS_FILE), "the user's own\n");
    }
    // The skip comes after the other rows have run, so their checks count. A failure in one of
    // them still makes the test fail, since GoogleTest ranks it above a skip.
    if (!skipped.empty())
        GTEST_SKIP() << "strace cannot trace here (strace -f true fails), so " << skipped.size()
                     << " cases with a failed call were left out, the first: " << skipped.front();
}

// Mixes default names in slots 1 and 3 with given names in slots 2, 4 and 5. The rules treat the
// two kinds differently when a line is missing, because only a default name says which slot it
// belongs to.
constexpr SlotNames GREEK = {"AUTO_RECALL", "STATE_1", "ALPHA", "STATE_3", "BETA", "GAMMA"};

/// What a slot recalls after the start: the state that slot k saved, or none, where it is not valid.
constexpr int NO_STATE = -1;
using Recalls = std::array<int, SLOT_COUNT>;
constexpr Recalls OWN_STATES = {0, 1, 2, 3, 4, 5};

/// A file of the data folder after the start, and the state that it holds; NO_STATE where it is gone.
struct DataFile {
    std::string_view name;
    int state;
};

/// A change that a user makes under the root while the service is stopped.
using RootEdit = std::function<void(const support::TempRoot&)>;

/// One rule of the slot table's page, and an edit of a table that shows it.
struct PageRule {
    std::string_view rule;
    SlotNames saved; ///< the slots' names as they were saved, with no other state file beside theirs
    RootEdit edit;
    SlotNames names;
    // The index is the slot and the value is the slot that saved the state. In {0, 1, 4, 3, 5,
    // NO_STATE}, slot 2 recalls what slot 4 saved, 6 kHz, and slot 5 has nothing to recall.
    Recalls recalls = OWN_STATES;
    std::vector<DataFile> files = {};
    // These ask for the state that the power-on recall left in force, which the first *RCL of the
    // later checks would replace.
    std::vector<Step> firstAsked = {}; ///< right after the start, before any recall
};

// The flag is true because saveSlots saves into every slot, so this is the exact line that an edit
// has to find. The line end is included, and replacing it with nothing leaves no blank line.
std::string slotLineOf(std::string_view name) {
    return "StateName = " + std::string(name) + " , State Valid = true\n";
}

/// Copies a data file by hand, as a user with a shell does.
RootEdit copied(std::string from, std::string to) {
    return [=](const support::TempRoot& root) { root.write("/tarvo/data/" + to, root.read("/tarvo/data/" + from)); };
}

RootEdit moved(std::string from, std::string to) {
    return [=](const support::TempRoot& root) {
        std::filesystem::rename(root.onHost("/tarvo/data/" + from), root.onHost("/tarvo/data/" + to));
    };
}

RootEdit allOf(std::vector<RootEdit> edits) {
    // The edits run in the order given, which matters where one of them needs a file or a line
    // that another moves or changes.
    return [=](const support::TempRoot& root) {
        for (const auto& edit : edits)
            edit(root);
    };
}

/// Two whole lines swapped.
std::function<std::string(std::string)> swapping(const std::string& first, const std::string& second) {
    return [=](std::string table) {
        return replacing("@", second)(replacing(second, first)(replacing(first, "@")(std::move(table))));
    };
}

/// Each statement that docs/formats.md makes on how a start reads and repairs a table edited by hand, held to the
/// service from outside: the catalogue, every slot's recall, the files, and the same again after a second start.
TEST(SlotTable, TheStartDoesWhatTheFormatPageSays) {
    constexpr SlotNames GREEK_WITHOUT_ALPHA = {"AUTO_RECALL", "STATE_1", "STATE_2", "STATE_3", "BETA", "GAMMA"};
    // The files listed in a row are mostly those that the slots don't account for: a state that no
    // slot reaches must still be under its name, and a name that a repair gave up must be gone.
    const PageRule rules[] = {
        {"a slot line commented out holds its place",
         GREEK,
         tableText(replacing("StateName = ALPHA", "# StateName = ALPHA")),
         GREEK_WITHOUT_ALPHA,
         {0, 1, NO_STATE, 3, 4, 5},
         {{"ALPHA.sta", 2}}},
        {"so does one commented out with ';'",
         ALL_RENAMED,
         tableText(replacing("StateName = Two", ";StateName = Two")),
         {"AUTO_RECALL", "One", "STATE_2", "Three", "Four", "Five"},
         {0, 1, NO_STATE, 3, 4, 5},
         {{"Two.sta", 2}}},
        {"a line without a name takes no slot that a later line with a name would then lack", GREEK,
         tableText([](std::string table) {
             // One line is taken out and one without a name is put in before GAMMA, so there are
             // six lines again. STATE_1.sta keeps slot 1, which leaves five slots for them, and
             // the nameless line must give way or GAMMA would find no slot.
             return replacing(slotLineOf("GAMMA"), "StateName\n" + slotLineOf("GAMMA"))(
                 replacing(slotLineOf("STATE_1"), "")(std::move(table)));
         }),
         GREEK},
        {"nor passes a line with a state over a slot that a later line with a state would then lack",
         GREEK,
         allOf({copied("STATE_3.sta", "STATE_4.sta"), tableText(replacing(slotLineOf("STATE_3"), ""))}),
         GREEK,
         OWN_STATES,
         {{"STATE_4.sta", 3}}},
        {"a line taken out moves no other up where its slot's default-named file holds a state", GREEK,
         tableText(replacing(slotLineOf("STATE_1"), "")), GREEK},
        {"where such a file stands beside a table that the service wrote, a line commented out lets a line with a name "
         "pass over that slot",
         GREEK,
         allOf({copied("ALPHA.sta", "STATE_2.sta"), tableText(replacing("StateName = GAMMA", "# StateName = GAMMA"))}),
         {"AUTO_RECALL", "STATE_1", "STATE_2", "STATE_3", "ALPHA", "BETA"},
         {0, 1, 2, 3, 2, 4},
         {{"GAMMA.sta", 5}}},
        {"a line whose file holds no state takes no slot that a later line with a state would then lack",
         ALL_RENAMED,
         tableText(replacing(slotLineOf("Two"), slotLineOf("Two") + slotLineOf("Six"))),
         ALL_RENAMED,
         OWN_STATES,
         {{"Six.sta", NO_STATE}}},
        {"a line whose file holds no state passes over a slot whose default-named file holds one, though it then "
         "finds none",
         DEFAULT_SLOTS, tableText([](std::string table) {
             // No BETA.sta exists here, as the slots were saved under their default names. Slot 2
             // must come back as STATE_2 with its own state, not stay empty under the new name.
             return replacing("StateName = STATE_2", "StateName = BETA")(
                 replacing("StateName = STATE_1", "# StateName = STATE_1")(std::move(table)));
         }),
         DEFAULT_SLOTS},
        {"where it holds none, each later line without a default name moves up",
         GREEK,
         tableText(replacing(slotLineOf("ALPHA"), "")),
         {"AUTO_RECALL", "STATE_1", "BETA", "STATE_3", "GAMMA", "STATE_5"},
         {0, 1, 4, 3, 5, NO_STATE},
         {{"ALPHA.sta", 2}}},
        {"a line that names what an earlier line named holds its place",
         ALL_RENAMED,
         tableText(replacing("StateName = Three", "StateName = One")),
         {"AUTO_RECALL", "One", "Two", "STATE_3", "Four", "Five"},
         {0, 1, 2, NO_STATE, 4, 5},
         {{"Three.sta", 3}}},
        {"a line with a spoilt label and no readable name names no file and holds its place",
         GREEK,
         tableText(replacing("StateName = BETA", "StateNam = BETA")),
         {"AUTO_RECALL", "STATE_1", "ALPHA", "STATE_3", "STATE_4", "GAMMA"},
         {0, 1, 2, 3, NO_STATE, 5},
         {{"BETA.sta", 4}}},
        {"comments, blank lines, other headers and labels in other letter case are passed over", GREEK,
         tableText(
             replacing(slotLineOf("ALPHA"),
                       "\n# for the bench\n[Bench]\nstatename = ZETA , state valid = true\n" + slotLineOf("ALPHA"))),
         GREEK},
        {"a well-formed table is read in order",
         ALL_RENAMED,
         tableText(swapping(slotLineOf("Two"), slotLineOf("Four"))),
         {"AUTO_RECALL", "One", "Four", "Three", "Two", "Five"},
         {0, 1, 4, 3, 2, 5}},
        {"a slot that no line reaches takes its default name, valid where that file holds a state",
         GREEK,
         tableText([](std::string table) {
             // Takes out all six slot lines and leaves the headers, the count and the power-on
             // part. Slots 0, 1 and 3 are found by their default files; the three files with given
             // names stay on the disk without a slot.
             for (const std::string_view name : GREEK)
                 table = replacing(slotLineOf(name), "")(std::move(table));
             return table;
         }),
         DEFAULT_SLOTS,
         {0, 1, NO_STATE, 3, NO_STATE, NO_STATE},
         {{"ALPHA.sta", 2}, {"BETA.sta", 4}, {"GAMMA.sta", 5}}},
        {"a missing recall flag is false",
         GREEK,
         tableText([](std::string table) {
             // The path now points to slot 0's file and the line with the flag is gone. The start
             // follows the path and recalls 2 kHz, while the flag itself reads as 0.
             return replacing("Auto Save State = false\n", "")(
                 replacing("/tarvo/data/default.sta", "/tarvo/data/AUTO_RECALL.sta")(std::move(table)));
         }),
         GREEK,
         OWN_STATES,
         {},
         {{"MEM:STAT:REC:AUTO?", "0"}, {"FREQ?", slotFrequency(0)}}},
        {"a power-on path other than the two is the one that the flag picks",
         GREEK,
         allOf({[](const support::TempRoot& root) {
                    // The user's file gets slot 0's 2 kHz, so a start that followed the path would
                    // show it. The 1 kHz expected shows that the false flag chose default.sta.
                    root.write("/data/UserData/mine.sta", root.read("/tarvo/data/AUTO_RECALL.sta"));
                },
                tableText(replacing("/tarvo/data/default.sta", "/data/UserData/mine.sta"))}),
         GREEK,
         OWN_STATES,
         {},
         {{"FREQ?", ONE_KILOHERTZ}}},
        {"a repaired slot takes the first free name whose file is missing or empty",
         ALL_RENAMED,
         allOf({copied("One.sta", "STATE_3.sta"), moved("Three.sta", "Thr-e.sta"),
                tableText(replacing("StateName = Three", "StateName = Thr-e"))}),
         {"AUTO_RECALL", "One", "Two", "STATE_3_1", "Four", "Five"},
         OWN_STATES,
         {{"STATE_3.sta", 1}, {"Thr-e.sta", NO_STATE}, {"STATE_3_1.sta", 3}}},
        {"or, where its line's file holds no state, one whose file holds a state that no line names",
         GREEK,
         tableText(replacing("StateName = STATE_3", "StateName = STATE_5")),
         GREEK,
         OWN_STATES,
         {{"STATE_3.sta", 3}, {"STATE_5.sta", NO_STATE}}},
        {"slot 0 keeps AUTO_RECALL.sta, and the file that its line names stays",
         GREEK,
         allOf(
             {copied("STATE_1.sta", "Mine.sta"), tableText(replacing("StateName = AUTO_RECALL", "StateName = Mine"))}),
         GREEK,
         OWN_STATES,
         {{"Mine.sta", 1}}},
        {"or takes the state of that file, which then goes",
         GREEK,
         allOf({moved("AUTO_RECALL.sta", "Mine.sta"),
                tableText(replacing("StateName = AUTO_RECALL", "StateName = Mine"))}),
         GREEK,
         OWN_STATES,
         {{"Mine.sta", NO_STATE}, {"AUTO_RECALL.sta", 0}}},
        {"where neither holds a state, slot 0 is not valid",
         GREEK,
         allOf({moved("AUTO_RECALL.sta", "Kept.sta"),
                tableText(replacing("StateName = AUTO_RECALL", "StateName = Mine"))}),
         GREEK,
         {NO_STATE, 1, 2, 3, 4, 5},
         {{"Kept.sta", 0}}},
        {"with the first two lines swapped, slot 1 takes AUTO_RECALL.sta's state and slot 0 that of its line",
         ALL_RENAMED,
         tableText(swapping(slotLineOf("AUTO_RECALL"), slotLineOf("One"))),
         {"AUTO_RECALL", "STATE_1", "Two", "Three", "Four", "Five"},
         {1, 0, 2, 3, 4, 5},
         {{"One.sta", NO_STATE}, {"STATE_1.sta", 0}, {"AUTO_RECALL.sta", 1}}},
        {"a start stopped after AUTO_RECALL.sta went and before the table was stored finds its copy",
         ALL_RENAMED,
         allOf({moved("AUTO_RECALL.sta", "STATE_1.sta"),
                tableText(swapping(slotLineOf("AUTO_RECALL"), slotLineOf("One")))}),
         {"AUTO_RECALL", "STATE_1", "Two", "Three", "Four", "Five"},
         {1, 0, 2, 3, 4, 5},
         {{"One.sta", NO_STATE}, {"STATE_1.sta", 0}, {"AUTO_RECALL.sta", 1}}},
    };
    for (const PageRule& row : rules) {
        SCOPED_TRACE(row.rule);
        // Each rule gets a new service and root, so no file from one edit can fill a slot in the
        // next.
        RunningService service;
        const std::vector<std::string> states = saveSlots(service, row.saved);
        service.kill();
        row.edit(service.root());
        service.start();

        converse(service, row.firstAsked);
        // Checked before anything is saved again or restarted, so the files are what the first
        // start left. The comparison is wrapped in EXPECT_TRUE, so a mismatch names the file and
        // the slot without printing two whole states.
        for (const auto& [name, state] : row.files) {
            const std::string path = "/tarvo/data/" + std::string(name);
            if (state == NO_STATE)
                EXPECT_FALSE(service.root().has(path)) << name;
            else
                EXPECT_TRUE(service.root().read(path) == states.at(state))
                    << name << " holds the state of slot " << state;
        }
        // The second round must give the same answers, which shows that a repaired table is
        // stable: the next start reads it and finds nothing more to move.
        for (const bool restarted : {false, true}) {
            if (restarted)
                service.restart();
            converse(service, {{"MEM:STAT:CAT?", catalogue(row.names)}});
            for (int slot = 0; slot < SLOT_COUNT; ++slot) {
                const std::string number = std::to_string(slot);
                const int state = row.recalls.at(slot);
                converse(service, {{"MEM:STAT:VAL? " + number, state == NO_STATE ? "0 " : "1 "}});
                if (state == NO_STATE)
                    converse(service, {{"*RCL " + number, std::nullopt, {-200}}});
                else
                    converse(service, {{"*RCL " + number + ";:FREQ?", slotFrequency(state)}});
            }
        }
        // Asked last, after both starts, and by content alone: even a state that the rule leaves
        // without a slot must still be in some file of the folder.
        std::vector<std::string> files;
        for (const std::string& name : service.root().list("/tarvo/data"))
            files.push_back(service.root().read("/tarvo/data/" + name));
        for (int slot = 0; slot < SLOT_COUNT; ++slot)
            EXPECT_THAT(files, testing::Contains(states.at(slot))) << "the state of slot " << slot;
    }
}

/// A save whose table cannot be stored once the state file was replaced fails, and the slot keeps the state it had.
TEST(SlotTable, ASaveThatFailsLeavesTheSlotItsState) {
    if (!canInjectFaults())
        GTEST_SKIP() << "strace cannot trace here (strace -f true fails)";
    const support::TempRoot flags;
    RunningService service({.launcher = faultLauncher(flags.onHost("/strace"))});
    converse(service, {{"FREQ 2000;*SAV 1"}});
    service.kill();
    // The save renames the state file into place, then the table: the second rename of the thread that serves it fails.
    flags.write("/strace", "-f -e trace=/^rename -e inject=/^rename:error=EIO:when=2");
    service.start();
    // The save reports -250 and the slot stays valid. By then the new state file was already in
    // place, so the service has to put the old state back; the recall after the restart must give
    // 2 kHz and not 3.
    converse(service, {{"FREQ 3000;*SAV 1", std::nullopt, {-250}}, {"MEM:STAT:VAL? 1", "1 "}});
    // Must come before the restart, or the launcher would trace the next start too and the save of
    // 4 kHz, meant to succeed, would meet the same fault.
    flags.write("/strace", "");
    service.restart();
    converse(service, {{"*RCL 1;:FREQ?", TWO_KILOHERTZ}, {"FREQ 4000;*SAV 1"}});
    service.restart();
    converse(service, {{"*RCL 1;:FREQ?", kilohertz(4)}});
}

/// A deleted slot's file keeps the state that it held where a save into the slot fails that way, and the slot stays
/// deleted.
TEST(SlotTable, ASaveThatFailsIntoADeletedSlotLeavesItsFileAsItWas) {
    if (!canInjectFaults())
        GTEST_SKIP() << "strace cannot trace here (strace -f true fails)";
    const support::TempRoot flags;
    RunningService service({.launcher = faultLauncher(flags.onHost("/strace"))});
    converse(service, {{"FREQ 2000;*SAV 1"}, {"MEM:STAT:DEL 1;VAL? 1", "0 "}});
    // A delete leaves the state in STATE_1.sta although the slot is no longer valid, so there is
    // something for the failed save to harm. The bytes are kept for the comparison at the end.
    const std::string left = service.root().read("/tarvo/data/STATE_1.sta");
    service.kill();
    flags.write("/strace", "-f -e trace=/^rename -e inject=/^rename:error=EIO:when=2");
    service.start();
    // The slot must not become valid through the failed save, whether with the new 3 kHz or with
    // the state left from before the delete.
    converse(service, {{"FREQ 3000;*SAV 1", std::nullopt, {-250}}, {"MEM:STAT:VAL? 1", "0 "}});
    EXPECT_TRUE(service.root().read("/tarvo/data/STATE_1.sta") == left) << "the state that the deleted slot left";
}

TEST(SetupRecord, SetsTheChannelsUnlessItIsDamaged) {
    // One card position gives two channels and four give eight. Counts of 0 and 5 lie just outside
    // that range and end in the built-in four channels.
    const struct {
        int positions;
        int channels;
    } cases[] = {{1, 2}, {4, 8}, {0, 4}, {5, 4}};
    for (const auto& c : cases) {
        // prepare puts the record under the root before the service starts, since the channel
        // count shows in the default state that this first start writes.
        RunningService service({.prepare = [&](const auto& root) { support::writeSetupRecord(root, c.positions); }});
        const std::string state = service.root().read("/tarvo/data/default.sta");
        EXPECT_THAT(state, HasSubstr("Channel" + std::to_string(c.channels) + " Setting")) << c.positions;
        // The next higher channel must be absent, so the state holds exactly the expected number:
        // for two channels, Channel2 is there and Channel3 isn't.
        EXPECT_THAT(state, testing::Not(HasSubstr("Channel" + std::to_string(c.channels + 1)))) << c.positions;
    }
}

// The rest of a record whose count of card positions cannot be used holds; the count is the built-in one.
TEST(SetupRecord, ABadCountOfCardPositionsAloneGivesWayToTheBuiltInOne) {
    // Begins and ends with a comma, so it fits between the date and the field after it. The same
    // text is used to build the record and to check its rewrite.
    const std::string limits = ",400000000000000,200000000000000,4000000000000,110000000000000,90000000000000,";
    // A count that is no number, one on each side of the range, and a negative one. Each replaces
    // only this field in an otherwise good record.
    for (const std::string count : {"x", "0", "5", "-1"}) {
        SCOPED_TRACE(count);
        const std::string rest = ",2,2000,kept," + count + ",1000000000000000,true,1500,-1500\n";
        RunningService service({.prepare = [&](const auto& root) {
            support::writeSetupText(root, "ACME,WX3512,S1,2020-01-02" + limits + "7" + rest);
        }});
        EXPECT_THAT(service.log(), testing::Not(HasSubstr("damaged")));
        EXPECT_THAT(service.ask("*IDN?"), testing::StartsWith("ACME,WX3512,S1,"));
        // Four channels come from the built-in count of two positions. The ramp asked for at 1 GHz
        // is held to 4 MHz, and the identity above still comes from the record, so the other
        // fields are in use.
        converse(service, {{"SYST:CHAN:NUMB?", "4"}, {"FUNC RAMP;:FREQ 1e9;FREQ?", "+4.000000000000000E+06"}});
        EXPECT_THAT(service.root().read("/tarvo/data/default.sta"), HasSubstr("Channel4 Setting"));
        // Setting the date makes the service write the record again. The new date and the usable
        // count of 2 must appear, and the other checked fields must come through unchanged. The
        // one field between limits and rest isn't compared.
        converse(service, {{"SYST:CALT:FAC 2026-03-04"}});
        EXPECT_THAT(support::readSetupText(service.root()),
                    testing::AllOf(testing::StartsWith("ACME,WX3512,S1,2026-03-04" + limits),
                                   testing::EndsWith(",2,2000,kept,2,1000000000000000,true,1500,-1500\n")));
    }
}

TEST(SetupRecord, IsAppliedAndCarriedIntoARewriteEvenWithoutCards) {
    const std::string limits = ",400000000000000,200000000000000,4000000000000,110000000000000,90000000000000,";
    const std::string rest = ",2,2000,kept,1,1000000000000000,true,1500,-1500\n";
    // Without cards, the record must still supply the identity and the ramp's limit. Its count of
    // 1 is a valid one, so unlike above the rewrite has to carry the whole of rest as it was, with
    // only the date replaced.
    RunningService service({.settings = {{"HARROWMERE_CARDS", "none"}}, .prepare = [&](const auto& root) {
                                support::writeSetupText(root, "ACME,WX3512,S1,2020-01-02" + limits + "7" + rest);
                            }});
    EXPECT_THAT(service.ask("*IDN?"), testing::StartsWith("ACME,WX3512,S1,"));
    converse(service, {{"FUNC RAMP;:FREQ 1e9;FREQ?", "+4.000000000000000E+06"}, {"SYST:CALT:FAC 2026-03-04"}});
    EXPECT_THAT(support::readSetupText(service.root()),
                testing::AllOf(testing::StartsWith("ACME,WX3512,S1,2026-03-04" + limits), testing::EndsWith(rest)));
}

} // namespace
