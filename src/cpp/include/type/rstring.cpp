/*
 * Byte-wise helpers behind RString, where case changes touch ASCII letters alone, and printf-style
 * formatting into a string that grows to fit.
 */
#include "include/type/rstring.h"

#include <cstdarg>
#include <cstdio>

RString RString::mid(int start, int length) const {
    if (start < 0 || start > count())
        return {};
    // A negative length turns into a huge size_t, so substr() returns everything from `start` to
    // the end.
    return substr(static_cast<size_t>(start), static_cast<size_t>(length));
}

std::vector<std::string> RString::split(std::string_view delimiters) const {
    std::vector<std::string> pieces;
    for (size_t start = find_first_not_of(delimiters); start != npos;) {
        const size_t stop = find_first_of(delimiters, start);
        pieces.push_back(substr(start, stop - start));
        // After the last piece `stop` is npos, and the search from there finds nothing, which ends
        // the loop. With "," as delimiter, ",a,,b" gives "a" and "b".
        start = find_first_not_of(delimiters, stop);
    }
    return pieces;
}

bool RString::startsWith(std::string_view prefix, bool ignoreCase) const {
    const std::string_view head = std::string_view(*this).substr(0, prefix.size());
    return ignoreCase ? upperCase(head) == upperCase(prefix) : head == prefix;
}

RString& RString::toUpper() {
    for (char& c : *this) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return *this;
}

RString upperCase(std::string_view text) {
    RString copy(text);
    copy.toUpper();
    return copy;
}

RString formatText(const char* format, ...) {
    char small[128];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(small, sizeof small, format, arguments);
    va_end(arguments);
    if (length < 0)
        return {};
    if (static_cast<size_t>(length) < sizeof small)
        return RString(small, static_cast<size_t>(length));

    RString text(static_cast<size_t>(length), '\0');
    // The first pass used the arguments up, so the list must be started again. A result of 128
    // characters already comes here, because `small` holds 127 and the terminator.
    va_start(arguments, format);
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    va_end(arguments);
    return text;
}
