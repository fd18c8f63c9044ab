// The input says how a state file differs from a sound one: a line "key = value" changes that key in every section, or
// is put in behind the last change when there is no such key. The file gets its right hash and is recalled. The other
// lines are commands, which then work with the recalled values.
#include "fgen/api/memory/state_file.h"
#include "fgen/api/source/advance/advance.h"
#include "fuzz/harness/commands.h"
#include "fuzz/harness/instrument.h"
#include "misc/leading_number.h"

#include <algorithm>

namespace {

constexpr std::string_view SEPARATOR = " = ";

/// Sound values whose waves take minutes to compute.
constexpr struct {
    // Compared with the end of a key, so one row covers all keys that share the ending. The space
    // in " WaveLength" keeps out keys where that word is joined to the one before it.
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

std::vector<std::string> soundLines;

bool isChange(const std::string& line) {
    return line.find(SEPARATOR) != std::string::npos;
}

std::string keyOf(const std::string& line) {
    return line.substr(0, line.find(SEPARATOR));
}

bool isCostly(const std::string& line) {
    const std::string key = keyOf(line);
    // A line without a separator is all key, and min() then keeps substr() from starting past its
    // end, which would throw. A value that is no whole number counts as 0.
    const s64 value = wholeInteger(line.substr(std::min(line.size(), key.size() + SEPARATOR.size()))).value_or(0);
    return std::ranges::any_of(COSTLY, [&](const auto& row) {
        return key.ends_with(row.keyEnd) && value >= row.values.min && value <= row.values.max;
    });
}

std::string changed(std::string_view changes) {
    std::vector<std::string> lines = soundLines;
    // Unknown keys go into the string at `last` as further lines and not into the vector, which
    // therefore never reallocates and leaves this pointer valid. They are not found by later
    // changes, as only the start of each element is compared. There must be at least one sound
    // line.
    std::string* last = &lines.back();
    for (const std::string& change : fuzz::split(changes, '\n')) {
        if (!isChange(change) || isCostly(change))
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

/// Mostly such as pass the check, since one value that is refused hides all the others.
std::string inventChanges(fuzz::Dice& dice, const std::string& present) {
    // A line that is already there keeps its kind: a command is mutated as a command, a change as
    // a change. Only for a new line do the dice decide, with commands one time in four.
    if (present.empty() ? dice.oneIn(4) : !isChange(present))
        return fuzz::inventCommands(dice, present);

    constexpr size_t NEIGHBOURS = 24, MOST_CHANGES = 12;
    const size_t first = dice.below(soundLines.size());
    std::string changes;
    for (size_t count = 1 + dice.below(MOST_CHANGES); count > 0; --count) {
        // New changes come from a window of 24 lines that wraps around at the end, so that those
        // made together tend to hit settings that stand close to each other.
        const std::string& line =
            present.empty() ? soundLines[(first + dice.below(NEIGHBOURS)) % soundLines.size()] : present;
        const std::string change = keyOf(line).append(SEPARATOR) + (dice.oneIn(20) ? dice.pick(TEXTS) : dice.integer());
        // Each change is checked alone against the sound file, not together with those collected
        // before it. One in a hundred skips the check, so that refused values are tried as well.
        if (dice.oneIn(100) || checkState(sealState(changed(change))).verdict == StateVerdict::Sound)
            changes += (changes.empty() ? "" : "\n") + change;
        // A present line gets one replacement. The remaining rounds are further attempts for when
        // the check refuses a value, and the result is empty if it refuses them all.
        if (!present.empty() && !changes.empty())
            break;
    }
    return changes;
}

} // namespace

void fuzz::test(std::string_view input) {
    const Instrument& instrument = Instrument::fresh();
    // Captured once, from the first fresh instrument, and kept for all later inputs. The mutator
    // needs these lines too, since it draws from them and takes a remainder by their number.
    if (soundLines.empty())
        soundLines = split(captureState(StateValues::Running).value(), '\n');
    instrument.root.write(USER_FOLDER + "w.arb", std::string(128, '@'));
    instrument.root.write(USER_FOLDER + "w.txt", "b0110,1");

    instrument.root.write(USER_FOLDER + "raw.sta", input);
    instrument.ask("MMEM:LOAD:STAT INT:/raw.sta");

    const std::string sections = changed(input);
    // A file cut short but with a matching hash gets past the hash check to the parsing behind it.
    // The length comes from the input's own hash, so a failing input fails again at the same cut.
    checkState(sealState(sections.substr(0, std::hash<std::string_view>()(input) % sections.size())));

    const std::string file = sealState(sections);
    instrument.setOutputType(checkState(file).outputType);
    instrument.root.write(USER_FOLDER + "changed.sta", file);
    instrument.ask("MMEM:LOAD:STAT INT:/changed.sta;:OUTP1 ON;:APPL?;*TRG");
    for (const std::string& line : split(input, '\n')) {
        if (!isChange(line))
            instrument.ask(line);
    }
}

extern "C" size_t LLVMFuzzerCustomMutator(std::uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    return fuzz::mutateList(data, size, maxSize, seed, '\n', inventChanges);
}
