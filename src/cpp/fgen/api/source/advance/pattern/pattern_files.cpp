#include "fgen/api/source/advance/pattern/pattern_files.h"

#include "fgen/api/source/function/wavegenerate/sample_table.h"
#include "include/type/rstring.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr size_t CHUNK_SIZE = 0x40000; ///< characters read, or samples written, at a time
constexpr size_t MIN_LOOP_BITS = 12;
constexpr std::string_view KIND_LETTERS = "BHS"; ///< by PatternDataTypeEnum

/// The kind that a field beginning with `c` names, if any.
std::optional<PatternDataTypeEnum> kindNamedBy(char c) {
    const size_t kind = KIND_LETTERS.find(upperCase(std::string_view(&c, 1)));
    return kind != std::string_view::npos ? std::optional(static_cast<PatternDataTypeEnum>(kind)) : std::nullopt;
}

std::string channelFile(std::string_view stem, ApiChan channel) {
    platform::makeFolders(PATTERN_FOLDER); // a failure shows when the file is written
    return std::string(PATTERN_FOLDER).append(stem) + std::to_string(channel) + ".txt";
}

/// Hands the first `size` bytes to `take` in chunks. False as soon as a read fails or `take` gives false.
template <class Take>
bool readChunks(const platform::InputFile& file, u64 size, size_t chunkSize, Take&& take) {
    std::string chunk;
    for (u64 offset = 0; offset < size; offset += chunk.size()) {
        chunk.resize(std::min<u64>(chunkSize, size - offset));
        if (!file.readExactly(offset, std::as_writable_bytes(std::span(chunk))) || !take(std::string_view(chunk)))
            return false;
    }
    return true;
}

void removeCRandLF(std::string& text) {
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
}

/// The fields that one pass over a data file codes, by the kind in force where each begins.
enum class FieldsOfKind { ALL, BUT_SYMBOLS, SYMBOLS };

/// Codes a data file from chunks that may end anywhere. A field can be as long as the file, so none is held whole.
class FieldCoder {
public:
    FieldCoder(PatternDataTypeEnum notation, PatternCoding coding) : m_notation(notation), m_coding(coding) {}

    /// Goes back to the start of the file, whose first field names `first`.
    void restart(PatternDataTypeEnum first, FieldsOfKind fields) {
        m_kind = first;
        m_fields = fields;
        m_atFieldStart = true;
    }

    /// The bits that the chunk completes.
    std::string code(std::string_view chunk) {
        for (size_t comma; (comma = chunk.find(',')) != std::string_view::npos; chunk.remove_prefix(comma + 1)) {
            extendField(upperCase(chunk.substr(0, comma)));
            endField();
        }
        extendField(upperCase(chunk));
        return std::exchange(m_bits, {});
    }

    /// False from the first field on that is not of the notation.
    bool valid() const { return m_valid; }

private:
    void extendField(std::string text) {
        if (!text.empty() && std::exchange(m_atFieldStart, false)) {
            if (const auto named = kindNamedBy(text.front())) {
                m_kind = *named;
                text.erase(0, 1);
            }
            m_takesField = m_fields == FieldsOfKind::ALL ||
                           (m_kind == PatternDataTypeEnum::SYMBOL) == (m_fields == FieldsOfKind::SYMBOLS);
        }
        if (!m_takesField)
            return;
        removeCRandLF(text);
        if (m_notation != PatternDataTypeEnum::SYMBOL) {
            append(text);
            return;
        }
        constexpr size_t LONGER_THAN_ANY_NAME = 6;
        m_skipsName |= text.find(' ') != std::string::npos;
        m_name.append(text, 0, LONGER_THAN_ANY_NAME - m_name.size());
    }

    void endField() {
        if (!m_name.empty() && !m_skipsName)
            append(m_name);
        m_name.clear();
        m_skipsName = false;
        m_atFieldStart = true;
    }

    void append(std::string_view data) { m_valid = m_valid && m_coding.append(m_bits, m_notation, data); }

    PatternDataTypeEnum m_notation; ///< of every field
    PatternCoding m_coding;
    PatternDataTypeEnum m_kind = m_notation; ///< in force, which chooses the fields to code
    FieldsOfKind m_fields = FieldsOfKind::ALL;
    bool m_takesField = true;
    std::string m_bits;
    std::string m_name;
    bool m_skipsName = false;
    bool m_atFieldStart = true;
    bool m_valid = true;
};

/// Only the first levelsPerBit() count.
std::array<s16, 2> levelsOf(bool bit, PatternEncodeTypeEnum lineCode) {
    constexpr s16 HIGH = SIGNED_CODE_MAX;
    constexpr s16 LOW = -SIGNED_CODE_MAX;
    constexpr s16 CENTRE = 0;
    if (lineCode == PatternEncodeTypeEnum::RZ)
        return {bit ? HIGH : CENTRE, CENTRE};
    return {bit ? HIGH : LOW, bit ? LOW : HIGH};
}

std::vector<s16> samplesOf(bool bit, PatternEncodeTypeEnum lineCode, s64 repeats) {
    const std::array<s16, 2> levels = levelsOf(bit, lineCode);
    std::vector<s16> samples;
    for (const s16 level : std::span(levels).first(static_cast<size_t>(levelsPerBit(lineCode))))
        samples.insert(samples.end(), static_cast<size_t>(repeats), level);
    return samples;
}

} // namespace

std::string importFileOf(ApiChan channel) {
    return channelFile("importFile", channel);
}

std::string bitFileOf(ApiChan channel) {
    return channelFile("bitFile", channel);
}

std::string sampleFileOf(ApiChan channel) {
    return channelFile("bitEncodedFile", channel);
}

bool isFileEmpty(std::string_view path) {
    return platform::fileSize(path).value_or(0) <= 1;
}

void emptyImportFile(ApiChan channel) {
    const std::string path = importFileOf(channel);
    // A full storage takes no new file, but lets the old one go.
    if (!platform::replaceFile(path, std::string_view()))
        platform::removeFile(path);
}

std::optional<DataFileKinds> kindsOfDataFile(const platform::InputFile& file, size_t maxNamed) {
    std::vector<PatternDataTypeEnum> named;
    u64 count = 0;
    bool atFieldStart = true;
    const bool firstNamed = readChunks(file, file.size(), CHUNK_SIZE, [&](std::string_view chunk) {
        for (const char c : chunk) {
            const std::optional<PatternDataTypeEnum> kind =
                std::exchange(atFieldStart, c == ',') ? kindNamedBy(c) : std::nullopt;
            if (!kind && count == 0)
                return false;
            if (kind && count++ < maxNamed)
                named.push_back(*kind);
            else if (kind)
                named.back() = *kind;
        }
        return true;
    });
    if (!firstNamed || named.empty())
        return std::nullopt;
    const PatternDataTypeEnum first = named.front();
    const PatternDataTypeEnum last = named.back();
    return DataFileKinds{.first = first, .last = last, .named = std::move(named)};
}

u64 countBinaryDigitsInFile(const platform::InputFile& file) {
    u64 length = 0;
    bool lineEnded = false;
    readChunks(file, file.size(), CHUNK_SIZE, [&](std::string_view chunk) {
        for (const char c : chunk) {
            if (std::exchange(lineEnded, c == '\n'))
                length = 0;
            length += lineEnded ? 0 : 1;
        }
        return true;
    });
    return length;
}

ImportResult importDataFile(const platform::InputFile& file, const DataFileKinds& kinds, PatternCoding coding,
                            bool symbolsTwice, std::string_view importFileName) {
    using enum FieldsOfKind;
    std::vector<FieldsOfKind> passes{ALL};
    if (symbolsTwice && kinds.last == PatternDataTypeEnum::SYMBOL)
        passes = {BUT_SYMBOLS, SYMBOLS, SYMBOLS};
    else if (symbolsTwice)
        passes = {BUT_SYMBOLS};

    platform::FileReplacement importFile(importFileName);
    FieldCoder coder(kinds.last, coding);
    const auto take = [&](std::string_view chunk) { return importFile.write(coder.code(chunk)) && coder.valid(); };
    for (const FieldsOfKind fields : passes) {
        coder.restart(kinds.first, fields);
        // The end of the file ends a field, as a comma does.
        if (!readChunks(file, file.size(), CHUNK_SIZE, take) || !take(","))
            return coder.valid() ? ImportResult::FileError : ImportResult::WrongNotation;
    }
    return importFile.write("\n") && importFile.commit() ? ImportResult::Done : ImportResult::FileError;
}

bool writeBitFile(std::string_view bitFileName, std::string bits) {
    while (bits.size() < MIN_LOOP_BITS)
        bits += bits;
    return platform::replaceFile(bitFileName, bits + '\n');
}

bool copyToBitFile(std::string_view bitFileName, const platform::InputFile& importFile) {
    if (importFile.size() <= MIN_LOOP_BITS) {
        return importFile.size() > 1 && readChunks(importFile, importFile.size() - 1, CHUNK_SIZE, [&](auto bits) {
                   return writeBitFile(bitFileName, std::string(bits));
               });
    }
    platform::FileReplacement bitFile(bitFileName);
    const auto copy = [&](std::string_view chunk) { return bitFile.write(chunk); };
    return readChunks(importFile, importFile.size(), CHUNK_SIZE, copy) && bitFile.commit();
}

bool writeSampleFile(std::string_view sampleFileName, const platform::InputFile& bitFile,
                     PatternEncodeTypeEnum lineCode, s64 repeats) {
    const std::vector<s16> zero = samplesOf(false, lineCode, repeats);
    const std::vector<s16> one = samplesOf(true, lineCode, repeats);
    platform::FileReplacement sampleFile(sampleFileName);
    std::vector<s16> samples;
    const auto code = [&](std::string_view bits) {
        samples.resize(bits.size() * one.size());
        auto next = samples.begin();
        for (const char bit : bits)
            next = std::ranges::copy(bit == '1' ? one : zero, next).out;
        return sampleFile.write(std::as_bytes(std::span(samples)));
    };
    return readChunks(bitFile, bitFile.size() - 1, CHUNK_SIZE / one.size() + 1, code) && sampleFile.commit();
}
