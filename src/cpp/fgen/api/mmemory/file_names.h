// The parts of a path, and the rules for the names of the user's files. All work on the text alone.
#pragma once

#include "include/type/rstring.h"
#include "platform/files.h"

inline constexpr std::string_view SEQUENCE_EXTENSION = ".seq";
inline constexpr std::string_view STATE_EXTENSION = ".sta";

/// What follows the last '/', and all up to and including it.
std::string_view fileNameOf(std::string_view path);
std::string_view folderOf(std::string_view path);

/// The text with a closing '/'.
RString asFolder(std::string_view path);

/// The text from the last '.' on; empty when that is missing, the first or the last character.
std::string_view extensionOf(std::string_view text);

/// A file name on either side of its last '.'.
struct FileInfo {
    std::string_view name;
    std::string_view suffix; ///< empty too when `name` is
};

FileInfo parseFileInfoByFilePath(std::string_view strFilePath);

/// Whether a new file or folder may be called so: printable ASCII without blanks and reserved characters.
bool isValidName(std::string_view name);

/// The same for the file of a mapped path, up to its last '.'. False for the empty path of a refused mapping.
inline bool hasValidName(std::string_view path) {
    return !path.empty() && isValidName(parseFileInfoByFilePath(path).name) && !platform::isTemporary(fileNameOf(path));
}

/// The name as a catalogue shows it: "??" for each ideograph and each stray byte of UTF-8.
RString ValidName(std::string_view name);
