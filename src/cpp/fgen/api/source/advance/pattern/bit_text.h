// The notations of pattern data, and their conversions to bit texts: strings of '0' and '1', first bit first.
#pragma once

#include "include/type/advance_types.h"

#include <optional>
#include <string>
#include <string_view>

/// Both are true for an empty text. Hexadecimal digits may have either case.
bool isBinaryString(std::string_view text);
bool isHexadecimalString(std::string_view text);

/// In capitals. Zeros are put in front of the bits to fill the first digit.
std::string BinStrToHexStr(std::string_view bits);

/// Four bits for each character, or its 4B/5B code group. A character that is no digit counts as 0.
std::string HexStrToBinStr(std::string_view hex);
std::string hexTo4B5B(std::string_view hex);

/// How data turns into the bits that are played.
struct PatternCoding {
    bool b4B5B = false;                                ///< for hexadecimal data
    bool b8B10B = false;                               ///< for symbols
    Pattern8B10BDisparityEnum disparity = RD_POSITIVE; ///< the running disparity

    /// Appends the bits of a run of digits or of one symbol name. False when `data` is no such thing.
    [[nodiscard]] bool append(std::string& bits, PatternDataTypeEnum notation, std::string_view data);
};

/// The bits of a typed-in text; nothing when it is not of the notation.
/// A list of symbols is coded twice in a row, so that its loop ends in the disparity that it began with.
std::optional<std::string> codeTypedText(std::string_view text, PatternDataTypeEnum notation, PatternCoding coding);
