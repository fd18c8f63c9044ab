// The files of a pattern: the user's data file -> import file -> bit file -> sample file. The import and the bit file
// hold a bit text and a line feed. Every step streams, and replaces its output only when all of it is written.
#pragma once

#include "fgen/api/source/advance/pattern/bit_text.h"
#include "include/type/api_types.h"
#include "platform/files.h"

/// Where the files of every channel's pattern lie.
inline constexpr std::string_view PATTERN_FOLDER = "/data/PatternData/";

/// The paths of a channel's files. Their folder is created when it is missing.
std::string importFileOf(ApiChan channel);
std::string bitFileOf(ApiChan channel);
std::string sampleFileOf(ApiChan channel);

/// True for a file that is missing or holds at most one byte.
bool isFileEmpty(std::string_view path);

/// Leaves no bits that an apply could play.
void emptyImportFile(ApiChan channel);

/// The kinds that the fields of a data file name. The first field must begin with a kind letter; a later field that
/// begins with one switches the kind from there on, and the kind named last is the notation of every field.
struct DataFileKinds {
    PatternDataTypeEnum first;
    PatternDataTypeEnum last;
    std::vector<PatternDataTypeEnum> named; ///< in their order, but at most maxNamed, of which the last is `last`
};
std::optional<DataFileKinds> kindsOfDataFile(const platform::InputFile& file, size_t maxNamed);

/// The length of the last line, without its line feed.
u64 countBinaryDigitsInFile(const platform::InputFile& file);

enum class ImportResult { Done, WrongNotation, FileError };

/// Codes the comma-separated fields of a data file in the notation named last. When `symbolsTwice`, the fields of
/// symbol kind come after all others, twice, as a typed-in list plays; and none of them unless the kind named last is
/// that of symbols.
ImportResult importDataFile(const platform::InputFile& file, const DataFileKinds& kinds, PatternCoding coding,
                            bool symbolsTwice, std::string_view importFileName);

/// Both double bits that are too few for the sequencer's shortest loop. `bits` is not empty.
[[nodiscard]] bool writeBitFile(std::string_view bitFileName, std::string bits);
[[nodiscard]] bool copyToBitFile(std::string_view bitFileName, const platform::InputFile& importFile);

/// The levels that one bit takes in a line code.
constexpr s64 levelsPerBit(PatternEncodeTypeEnum lineCode) {
    return lineCode == PatternEncodeTypeEnum::NRZ ? 1 : 2;
}

/// Writes each level of each bit as `repeats` raw samples.
[[nodiscard]] bool writeSampleFile(std::string_view sampleFileName, const platform::InputFile& bitFile,
                                   PatternEncodeTypeEnum lineCode, s64 repeats);
