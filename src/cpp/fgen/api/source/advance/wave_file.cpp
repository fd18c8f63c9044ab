#include "fgen/api/source/advance/wave_file.h"

#include "fgen/api/source/function/wavegenerate/sample_table.h"
#include "include/type/numeric.h"
#include "platform/files.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

namespace {

constexpr size_t TEXT_READ_SIZE = 0x10000;
constexpr f32 FULL_SCALE = SIGNED_CODE_MAX;
constexpr int RAW_FILE_NOT_MEASURED = -5;

bool isRaw(std::string_view path) {
    return path.ends_with(".arb");
}

char separatorCharacter(StorWaveDataSeparatorEu separator) {
    switch (separator) {
    case STOR_WAVE_DATA_SEP_COMMA:
        return ',';
    case STOR_WAVE_DATA_SEP_SEMICOLON:
        return ';';
    default:
        return '\n';
    }
}

/// The texts of a file's values, one after the other: its fields, or its lines that are not empty.
class ValueScanner {
public:
    ValueScanner(std::string_view path, StorWaveDataSeparatorEu separator, u64 position)
        : m_file(path), m_separator(separatorCharacter(separator)), m_readPosition(position),
          m_finished(position >= m_file.size()) {
        if (!m_file) {
            std::fputs("Error opening file\n", stderr);
            m_result = byLine() ? WAVE_READ_NO_FILE : WAVE_READ_INVALID;
        }
    }

    /// Valid until the next call. Nothing at the end of the file and after a failure.
    std::optional<std::string_view> next() {
        while (!m_finished) {
            const std::string_view rest = std::string_view(m_text).substr(m_start);
            const std::string_view text = rest.substr(0, rest.find(m_separator));
            const bool separated = text.size() < rest.size();
            if (!separated && m_readPosition < m_file.size()) {
                readMore();
                continue;
            }
            m_finished = !separated;
            m_start += text.size() + (separated ? 1 : 0);
            if (!text.empty() || !byLine())
                return text;
        }
        return std::nullopt;
    }

    bool byLine() const { return m_separator == '\n'; }
    int result() const { return m_result; }
    s64 reads() const { return m_reads; }

    /// The byte position of the next value.
    u64 position() const { return m_readPosition - (m_text.size() - m_start); }

private:
    void readMore() {
        // Only its start makes a value, so an endless line need not be carried along.
        m_text.erase(0, std::exchange(m_start, 0));
        const size_t kept = std::min(m_text.size(), TEXT_READ_SIZE);
        const size_t count = std::min<u64>(TEXT_READ_SIZE, m_file.size() - m_readPosition);
        m_text.resize(kept + count);
        if (!m_file.readExactly(m_readPosition, std::as_writable_bytes(std::span(m_text).subspan(kept)))) {
            m_result = WAVE_READ_FAILED;
            m_finished = true;
        }
        m_readPosition += count;
        ++m_reads;
    }

    platform::InputFile m_file;
    char m_separator;
    u64 m_readPosition;
    bool m_finished;
    int m_result = 0;
    s64 m_reads = 0;
    std::string m_text;
    size_t m_start = 0; ///< of the next value in m_text
};

bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::errc parseMagnitude(std::string_view text, s64& value) {
    return std::from_chars(text.data(), text.data() + text.size(), value).ec;
}

std::errc parseMagnitude(std::string_view text, f32& value) {
    const char* end = text.data() + text.size();
    if (text.starts_with("0x") || text.starts_with("0X"))
        if (const std::errc error = std::from_chars(text.data() + 2, end, value, std::chars_format::hex).ec;
            error != std::errc::invalid_argument)
            return error;
    return std::from_chars(text.data(), end, value).ec;
}

/// The number at the start of `text`, after any white space; what follows it is ignored. "nan" and "inf" are none.
template <class Number>
std::errc parseNumber(std::string_view text, Number& value) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    if (text.starts_with('-'))
        return std::errc::invalid_argument;
    if (const std::errc error = parseMagnitude(text, value); error != std::errc())
        return error;
    if (negative)
        value = -value;
    return std::isfinite(value) ? std::errc() : std::errc::invalid_argument;
}

std::errc parseSample(std::string_view text, const WaveFile& file, s16& sample) {
    if (file.dataType != STOR_WAVE_DATA_TYPE_VOL) {
        s64 code = 0;
        const std::errc error = parseNumber(text, code);
        sample = static_cast<s16>(code);
        return error;
    }
    f32 voltage = 0;
    const std::errc error = parseNumber(text, voltage);
    sample = file.largest > 0 ? toInteger<s16>(std::clamp(voltage / file.largest, -1.0f, 1.0f) * FULL_SCALE) : s16{0};
    return error;
}

int reportBadValue(std::errc error, std::string_view what) {
    std::fprintf(stderr, "%s%.*s\n",
                 error == std::errc::result_out_of_range ? "Number out of range: " : "Invalid number: ",
                 static_cast<int>(what.size()), what.data());
    return WAVE_READ_INVALID;
}

std::errc countValue(std::string_view text, WaveFileSize& size) {
    f32 value = 0;
    const std::errc error = parseNumber(text, value);
    if (error == std::errc()) {
        ++size.points;
        size.largest = std::max(size.largest, std::fabs(value));
    }
    return error;
}

WaveFileSize LoadWaveSizeAndMaxFromFileByLine(ValueScanner& lines) {
    WaveFileSize size{.largest = std::numeric_limits<f32>::min()};
    while (const auto line = lines.next())
        if (const std::errc error = countValue(*line, size); error != std::errc())
            return {reportBadValue(error, std::to_string(size.points)), size.points};
    size.result = lines.result();
    return size;
}

WaveFileSize LoadWaveSizeAndMaxFromFileBySeparator(ValueScanner& fields) {
    WaveFileSize size;
    s64 read = 0;
    s64 pointsOfEarlierReads = 0;
    while (const auto field = fields.next()) {
        if (fields.reads() > read)
            pointsOfEarlierReads = size.points;
        if (fields.reads() > read + 1) // a whole read without a separator
            return {WAVE_READ_INVALID, pointsOfEarlierReads};
        read = fields.reads();
        if (const std::errc error = countValue(*field, size); error != std::errc())
            return {reportBadValue(error, *field), pointsOfEarlierReads};
    }
    size.result = fields.result();
    return size;
}

int LoadAWGPieceWaveS16Datas(std::string_view path, u64& position, std::span<s16> samples) {
    return LoadAWGWaveS16DatasByPiece(path, std::exchange(position, position + samples.size()), samples);
}

int readTextPiece(const WaveFile& file, u64& position, std::span<s16> samples) {
    // A failure loses the place in the file, so the later pieces must fail too.
    ValueScanner values(file.path, file.separator, std::exchange(position, std::numeric_limits<u64>::max()));
    for (s16& sample : samples) {
        const auto text = values.next();
        if (!text)
            return values.result() != 0 ? values.result() : WAVE_READ_FAILED;
        if (const std::errc error = parseSample(*text, file, sample); error != std::errc())
            return reportBadValue(error, *text);
    }
    position = values.position();
    return 0;
}

} // namespace

std::optional<WaveFileKind> waveFileKind(std::string_view path) {
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || dot == 0)
        return std::nullopt;
    const std::string_view extension = path.substr(dot);
    if (isRaw(extension))
        return WaveFileKind::Arb;
    if (extension == ".txt")
        return WaveFileKind::Txt;
    if (extension == ".csv")
        return WaveFileKind::Csv;
    return std::nullopt;
}

s64 getFileSize(std::string_view path) {
    const platform::InputFile file(path);
    return file ? static_cast<s64>(file.size()) : -1;
}

WaveFileSize getWaveSizeFromFile(std::string_view path, StorWaveDataSeparatorEu separator) {
    if (isRaw(path)) {
        const s64 bytes = getFileSize(path);
        return bytes < 0 ? WaveFileSize{RAW_FILE_NOT_MEASURED} : WaveFileSize{.points = bytes / s64{sizeof(s16)}};
    }
    ValueScanner values(path, separator, 0);
    return values.byLine() ? LoadWaveSizeAndMaxFromFileByLine(values) : LoadWaveSizeAndMaxFromFileBySeparator(values);
}

int getS16WaveByPieceFromFile(const WaveFile& file, u64& position, std::span<s16> samples) {
    return isRaw(file.path) ? LoadAWGPieceWaveS16Datas(file.path, position, samples)
                            : readTextPiece(file, position, samples);
}

int LoadAWGWaveS16DatasByPiece(std::string_view path, u64 offset, std::span<s16> samples) {
    return readArbFile(path, std::as_writable_bytes(samples), offset * sizeof(s16));
}

std::string prepareSampleFile(std::string_view stem, int number) {
    platform::makeFolders(SAMPLE_FILE_FOLDER); // a failure shows when the file is written
    return std::string(SAMPLE_FILE_FOLDER).append(stem) + "_" + std::to_string(number) + ".arb";
}

bool WriteSeqWaveDataToFile(std::string_view path, std::span<const s16> samples) {
    return platform::replaceFile(path, std::as_bytes(samples));
}

std::string GetNameFFullPath(std::string_view path) {
    const size_t slash = path.rfind('/');
    const bool hasName = slash != std::string_view::npos && slash != 0 && slash != path.size() - 1;
    return std::string(hasName ? path.substr(slash + 1) : path);
}
