// The input's first byte chooses the codes. The rest is a pattern's data file, which is imported and played.
#include "fuzz/harness/instrument.h"

namespace {

constexpr const char* LINE_CODES[] = {"NRZ", "RZ", "MANC"};
constexpr const char* BLOCK_CODES[] = {"B4B5:STAT OFF", "B4B5:STAT ON", "B8B10:STAT ON", "B8B10:STAT ON;DISP POS"};

} // namespace

void fuzz::test(std::string_view input) {
    if (input.empty())
        return;
    const auto choice = static_cast<u8>(input.front());
    const Instrument& instrument = Instrument::fresh();
    instrument.root.write(USER_FOLDER + "p.txt", input.substr(1));

    const auto set = [&](const std::string& setting) { instrument.ask("FUNC:ADV:PATT:" + setting); };
    set("STAT ON;SOUR FILE;FILE:PATH INT:/p.txt");
    set(BLOCK_CODES[choice % std::size(BLOCK_CODES)]);
    set(std::string("ENC:TYPE ") + LINE_CODES[choice % std::size(LINE_CODES)]);
    set("APPL");
}
