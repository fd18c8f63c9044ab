#include "fgen/api/mmemory/file_names.h"

#include "include/type/types.h"

#include <algorithm>
#include <bit>
#include <optional>

namespace {

constexpr size_t NONE = std::string_view::npos;

bool isCJK(char32_t c) {
    return (c >= 0x4E00 && c < 0xA000) || (c >= 0x3400 && c < 0x4DC0) || (c >= 0x20000 && c <= 0x2A6DF);
}

/// The bytes of the UTF-8 character that begins with `lead`; 0 when none does.
size_t characterLength(char lead) {
    const int ones = std::countl_one(static_cast<u8>(lead));
    return ones == 0 ? 1 : ones >= 2 && ones <= 4 ? static_cast<size_t>(ones) : 0;
}

/// The character of `length` bytes at the start of `text`; nothing when it is incomplete.
std::optional<char32_t> decode(std::string_view text, size_t length) {
    if (text.size() < length)
        return std::nullopt;
    char32_t value = static_cast<u8>(text[0]) & (0xFFu >> length);
    for (const char byte : text.substr(1, length - 1)) {
        if (std::countl_one(static_cast<u8>(byte)) != 1)
            return std::nullopt;
        value = value << 6 | (static_cast<u8>(byte) & 0x3Fu);
    }
    return value;
}

} // namespace

std::string_view fileNameOf(std::string_view path) {
    return path.substr(folderOf(path).size());
}

std::string_view folderOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return path.substr(0, slash == NONE ? 0 : slash + 1);
}

RString asFolder(std::string_view path) {
    return std::string(path) + (path.ends_with('/') ? "" : "/");
}

std::string_view extensionOf(std::string_view text) {
    const size_t dot = text.rfind('.');
    return dot == NONE || dot == 0 || dot + 1 == text.size() ? std::string_view() : text.substr(dot);
}

FileInfo parseFileInfoByFilePath(std::string_view strFilePath) {
    const std::string_view file = fileNameOf(strFilePath);
    const size_t dot = file.rfind('.');
    return {file.substr(0, dot), dot == NONE || dot == 0 ? std::string_view() : file.substr(dot + 1)};
}

bool isValidName(std::string_view name) {
    const auto isVisible = [](char c) { return c > ' ' && c <= '~'; };
    return std::ranges::all_of(name, isVisible) && name.find_first_of(R"(!"#$*/:<>?\|)") == NONE;
}

RString ValidName(std::string_view name) {
    constexpr std::string_view UNSHOWN = "??";
    RString shown;
    while (!name.empty()) {
        const size_t length = characterLength(name[0]);
        const std::optional<char32_t> character = length == 0 ? std::nullopt : decode(name, length);
        if (length == 0)
            shown += UNSHOWN;
        else if (character)
            shown += isCJK(*character) ? UNSHOWN : name.substr(0, length);
        name.remove_prefix(character ? length : 1);
    }
    return shown;
}
