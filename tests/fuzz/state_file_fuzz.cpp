// The input says how a state file differs from a sound one. A line "key = value" changes that key in every section,
// and any other line is put in behind the last change. The file gets its right hash and is recalled.
#include "fgen/api/memory/state_file.h"
#include "fgen/api/source/advance/advance.h"
#include "fuzz/harness/instrument.h"
#include "misc/leading_number.h"

#include <algorithm>

namespace {

constexpr std::string_view SEPARATOR = " = ";

/// Sound values whose waves take minutes to compute.
constexpr struct {
    std::string_view keyEnd;
    ValueRange values;
} COSTLY[] = {
    {"IQ Code Length", {2'000, CApiIQMod::CODE_LENGTH_RANGE.max}},
    {"MultiTone Start Freq", {CApiMTone::MIN_FREQ, CApiMTone::DEFAULT_FREQ / 2}},
    {"MultiTone Spacing Freq", {CApiMTone::MIN_FREQ, CApiMTone::DEFAULT_FREQ / 2}},
    {" WaveLength", {1 << 20, INT32_MAX}},
};

const std::vector<std::string> TEXTS =
    fuzz::split(",0110,A5,K28.5,INT:/w.arb,INT:/w.txt,INT:/../w.arb,/data/UserData/w.arb,16411", ',');

/// What works with the recalled values.
constexpr std::string_view USE = R"(OUTP1 ON;:OUTP2 ON;:APPL?;:VOLT?;:VOLT:HIGH?;:FREQ? MAX;*TRG
FREQ 2e6;:VOLT 1;:VOLT:OFFS 0.1;:PHAS 10;:OUTP1:LOAD 75
FUNC:PULS:WIDT MAX;:FREQ:CENT 1e5;:SWE:TIME 2;:BURS:NCYC 3;:TRIG1:SOUR BUS
SOUR2:PAR:COPY CH1
MMEM:STOR:STAT INT:/saved.sta)";

std::vector<std::string> soundLines;

std::string keyOf(const std::string& line) {
    return line.substr(0, line.find(SEPARATOR));
}

bool isCostly(const std::string& line) {
    const std::string key = keyOf(line);
    const s64 value = wholeInteger(line.substr(std::min(line.size(), key.size() + SEPARATOR.size()))).value_or(0);
    return std::ranges::any_of(COSTLY, [&](const auto& row) {
        return key.ends_with(row.keyEnd) && value >= row.values.min && value <= row.values.max;
    });
}

std::string changed(std::string_view changes) {
    std::vector<std::string> lines = soundLines;
    std::string* last = &lines.back();
    for (const std::string& change : fuzz::split(changes, '\n')) {
        if (change.empty() || isCostly(change))
            continue;
        const std::string start = keyOf(change).append(SEPARATOR);
        bool known = false;
        for (std::string& line : lines) {
            if (line.starts_with(start)) {
                last = &line.assign(change);
                known = true;
            }
        }
        if (!known)
            last->append("\n" + change);
    }
    std::string text;
    for (const std::string& line : lines)
        text.append(line).push_back('\n');
    return text;
}

bool isSound(std::string_view file) {
    return checkState(file).verdict == StateVerdict::Sound;
}

/// Mostly such as pass the check, since one value that is refused hides all the others.
std::string inventChanges(fuzz::Dice& dice, const std::string& present) {
    constexpr size_t NEIGHBOURS = 24, MOST_CHANGES = 12;
    const size_t first = dice.below(soundLines.size());
    std::string changes;
    for (size_t count = 1 + dice.below(MOST_CHANGES); count > 0; --count) {
        const std::string& line =
            present.empty() ? soundLines[(first + dice.below(NEIGHBOURS)) % soundLines.size()] : present;
        const std::string change = keyOf(line).append(SEPARATOR) + (dice.oneIn(20) ? dice.pick(TEXTS) : dice.integer());
        if (dice.oneIn(100) || isSound(sealState(changed(change))))
            changes += (changes.empty() ? "" : "\n") + change;
        if (!present.empty() && !changes.empty())
            break;
    }
    return changes;
}

} // namespace

void fuzz::test(std::string_view input) {
    const Instrument& instrument = Instrument::fresh();
    if (soundLines.empty())
        soundLines = split(captureState(StateValues::Running).value(), '\n');
    instrument.root.write(USER_FOLDER + "w.arb", std::string(128, '@'));
    instrument.root.write(USER_FOLDER + "w.txt", "b0110,1");

    instrument.root.write(USER_FOLDER + "raw.sta", input);
    instrument.ask("MMEM:LOAD:STAT INT:/raw.sta");

    const std::string file = sealState(changed(input));
    instrument.root.write(USER_FOLDER + "changed.sta", file);
    instrument.ask("MMEM:LOAD:STAT INT:/changed.sta");
    if (isSound(file))
        instrument.run(USE);
}

extern "C" size_t LLVMFuzzerCustomMutator(std::uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    return fuzz::mutateList(data, size, maxSize, seed, '\n', inventChanges);
}
