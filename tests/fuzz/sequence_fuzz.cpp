// The input is a sequence file. Its items may play w.arb and w.txt.
#include "fuzz/harness/instrument.h"

namespace {

/// The same field with another number.
std::string inventField(fuzz::Dice& dice, const std::string& present) {
    return present.substr(0, present.rfind(':') + 1) + dice.integer();
}

} // namespace

void fuzz::test(std::string_view input) {
    const Instrument& instrument = Instrument::fresh();
    std::string values;
    for (int point = 0; point < 32; ++point)
        values += std::to_string(point) + "\n";
    instrument.root.write(USER_FOLDER + "w.txt", values);
    instrument.root.write(USER_FOLDER + "w.arb", std::string(128, '@'));
    instrument.root.write(USER_FOLDER + "in.seq", input);
    instrument.run(R"(FUNC:ADV:SEQ:STAT ON
MMEM:LOAD:DATA 1,INT:/in.seq
MMEM:STOR:DATA 1,INT:/out.seq
MMEM:MDIR INT:/d;COPY:SEQ INT:/in.seq,INT:/d/
FUNC:ADV:SEQ:DEL 1;INS 1)");
}

extern "C" size_t LLVMFuzzerCustomMutator(std::uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    return fuzz::mutateList(data, size, maxSize, seed, ',', inventField);
}
