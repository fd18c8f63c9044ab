#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// The standard byte string with a few helpers. No character set is assumed.
class RString : public std::string {
public:
    using std::string::string;
    RString() = default;
    RString(std::string text) : std::string(std::move(text)) {}

    int count() const { return static_cast<int>(size()); }

    /// At most `length` bytes from `start`; empty beyond the end.
    RString mid(int start, int length) const;

    /// The non-empty pieces between delimiters; every character of `delimiters` is one.
    std::vector<std::string> split(std::string_view delimiters) const;

    bool startsWith(std::string_view prefix, bool ignoreCase = false) const;

    /// Turns the ASCII letters to capitals, in place.
    RString& toUpper();
};

// Of ASCII, whatever the locale and the sign of char.
constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr bool isSign(char c) {
    return c == '+' || c == '-';
}

constexpr bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

constexpr bool isLetterOrDigit(char c) {
    return isLetter(c) || isDigit(c);
}

/// A copy of `text` with its ASCII letters in capitals.
RString upperCase(std::string_view text);

/// printf into a string.
[[gnu::format(printf, 1, 2)]] RString formatText(const char* format, ...);

/// `textOf` every item, joined by commas.
template <class Items, class TextOf>
std::string commaList(const Items& items, TextOf textOf) {
    std::string list;
    for (const auto& item : items)
        list.append(std::invoke(textOf, item)).push_back(',');
    if (!list.empty())
        list.pop_back();
    return list;
}
