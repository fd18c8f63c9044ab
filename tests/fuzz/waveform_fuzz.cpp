// The input's first byte chooses the kind of file and how it is read. The rest is the file, which is loaded as the
// carrier, for arbitrary playback and as an item of a sequence.
#include "fuzz/harness/instrument.h"

namespace {

constexpr struct {
    const char* name;
    const char* options;
} KINDS[] = {{"w.arb", ""},          {"w.csv", ""},           {"w.txt", ",ENT,VOL"}, {"w.txt", ",ENT,NORM"},
             {"w.txt", ",COMM,VOL"}, {"w.txt", ",COMM,NORM"}, {"w.txt", ",SEM,VOL"}, {"w.txt", ",SEM,NORM"}};

/// A file that is repeated to this size crosses the readers' buffers.
constexpr size_t LONG_FILE = 70'000;
constexpr u8 REPEAT = 0xF8;

} // namespace

void fuzz::test(std::string_view input) {
    if (input.empty())
        return;
    const auto choice = static_cast<u8>(input.front());
    const auto& kind = KINDS[choice % std::size(KINDS)];
    std::string content(input.substr(1));
    while (choice >= REPEAT && !content.empty() && content.size() < LONG_FILE)
        content += input.substr(1);

    const Instrument& instrument = Instrument::fresh();
    instrument.root.write(USER_FOLDER + kind.name, content);
    const std::string file = std::string("INT:/") + kind.name + kind.options;
    instrument.ask("MMEM:LOAD:DATA 1," + file);
    instrument.ask("FUNC:ADV:ARB:STAT ON;LOAD " + file);
    instrument.ask("FUNC:ADV:SEQ:STAT ON;ITEM:WAVE 1," + file + ";:FUNC:ADV:SEQ:APPL");
}
