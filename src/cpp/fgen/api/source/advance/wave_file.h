// Waveform files: the user's (raw ".arb", or text), and the raw sample files that the generators write for the AWG.
// No pass holds a whole file. The readers' results are 0 or the WAVE_READ_* codes.
#pragma once

#include "fgen/api/source/function/wave_library.h"
#include "include/type/advance_types.h"

#include <string>

/// Where the generators keep their sample files.
inline constexpr std::string_view SAMPLE_FILE_FOLDER = "/data/SeqArb/";

/// The fewest points of a user file or a sequence item.
inline constexpr s64 MIN_WAVE_POINTS = 32;
inline constexpr s64 MAX_TXT_POINTS = 0x800000;
inline constexpr s64 MAX_CSV_POINTS = 0x100000;

enum class WaveFileKind { Arb, Txt, Csv };

/// By the extension, in lower case. Nothing for any other, and for a path that is only an extension.
std::optional<WaveFileKind> waveFileKind(std::string_view path);

/// A file and how to read it. An ".arb" file holds signed 16-bit codes; any other is text, as the other members say.
struct WaveFile {
    std::string path; ///< absolute
    StorWaveDataSeparatorEu separator = STOR_WAVE_DATA_SEP_ENTER;
    StorWaveDataTypeEu dataType = STOR_WAVE_DATA_TYPE_VOL;
    f32 largest = 0; ///< the voltage that becomes full scale: WaveFileSize::largest
};

struct WaveFileSize {
    int result = 0;
    /// After a bad value: the lines before it, or the fields of the 64 KiB reads before the one that holds it.
    /// Callers check their limits on this count before they look at the result.
    s64 points = 0;
    f32 largest = 0; ///< the largest magnitude in a text file
};

/// In bytes; -1 when the file cannot be opened.
s64 getFileSize(std::string_view path);

/// Counts the points and finds the largest magnitude, in one pass.
WaveFileSize getWaveSizeFromFile(std::string_view path, StorWaveDataSeparatorEu separator);

/// Fills all of `samples` with DAC codes, or fails. `position` is 0 for the first piece and is moved on to the next.
int getS16WaveByPieceFromFile(const WaveFile& file, u64& position, std::span<s16> samples);

/// Reads a raw sample file, whatever its name, from sample `offset`.
int LoadAWGWaveS16DatasByPiece(std::string_view path, u64 offset, std::span<s16> samples);

/// The path of the sample file "<stem>_<number>.arb". Creates SAMPLE_FILE_FOLDER when it is missing.
std::string prepareSampleFile(std::string_view stem, int number);

/// Replaces a raw sample file; true when it is whole and on the storage.
[[nodiscard]] bool WriteSeqWaveDataToFile(std::string_view path, std::span<const s16> samples);

/// The text after the last '/'; all of `path` when that '/' is missing, its first or its last character.
std::string GetNameFFullPath(std::string_view path);
