#pragma once
/// \file The contents of files and blocks, made up for a test.

#include <string>
#include <string_view>
#include <vector>

namespace support {

inline std::string repeated(std::string_view text, size_t times) {
    std::string all;
    while (times-- > 0)
        all += text;
    return all;
}

/// The values' bytes, end to end.
template <class... Values>
std::string packed(Values... values) {
    std::string bytes;
    (bytes.append(reinterpret_cast<const char*>(&values), sizeof values), ...);
    return bytes;
}

template <class Word>
std::string bytesOf(const std::vector<Word>& words) {
    return {reinterpret_cast<const char*>(words.data()), words.size() * sizeof(Word)};
}

/// An IEEE 488.2 block of definite length that holds the bytes.
inline std::string block(const std::string& bytes) {
    const std::string count = std::to_string(bytes.size());
    return "#" + std::to_string(count.size()) + count + bytes;
}

} // namespace support
