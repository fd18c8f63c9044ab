// The input is the setup record before it is enciphered, with a comma in place of its line feed.
#include "fgen/api/memory/memory.h"
#include "fuzz/harness/instrument.h"
#include "support/setup_record.h"

namespace {

/// What depends on the record's limits and identity.
constexpr std::string_view USE = R"(*RST;*IDN?;:OUTP1 ON;:OUTP1:SKEW:TIME MAX;TIME MIN
FREQ MIN;:PER?;:FREQ MAX;:PER MIN;:PER MAX
FUNC SQU;:FREQ MAX;:FUNC:SQU:DCYC MIN;TRAN ON;:FREQ MIN
FUNC RAMP;:FREQ MAX;:FUNC:RAMP:SYMM MIN;:FREQ MIN
FUNC PULS;:FREQ MAX;:FUNC:PULS:WIDT MAX;:FREQ MIN
FUNC HARM;:FREQ MAX;:HARM:ORD MAX;:FREQ MIN
FUNC ARB;:FREQ MAX;:FUNC SIN;:FM:STAT ON;DEV MAX
SWE:STAT ON;:FREQ:STOP MAX;STAR MIN;SPAN MAX
FUNC:ADV:ARB:STAT ON;SRAT MAX
SYST:CALT:FAC 2030-01-01)";

} // namespace

void fuzz::test(std::string_view input) {
    const Instrument& instrument = Instrument::fresh();
    const std::string sound = support::readSetupText(instrument.root);
    const int positions = CApiMemory::getMaxChanNum();

    std::string record(input);
    if (record.ends_with(','))
        record.back() = '\n';
    support::writeSetupText(instrument.root, record);
    // The channels that exist cannot follow another number of positions.
    if (auto& memory = Instrument::restart<CApiMemory>(SERV_ID_MEMORY); CApiMemory::getMaxChanNum() == positions) {
        memory.prepareStart();
        instrument.run(USE);
    }

    support::writeSetupText(instrument.root, sound);
    Instrument::restart<CApiMemory>(SERV_ID_MEMORY).prepareStart();
}

extern "C" size_t LLVMFuzzerCustomMutator(std::uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    return fuzz::mutateList(data, size, maxSize, seed, ',',
                            [](fuzz::Dice& dice, const std::string&) { return dice.integer(); });
}
