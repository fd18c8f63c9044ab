// VXI-11 calls and replies as bytes, written out without the server's own encoders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace support::vxi {

using Words = std::vector<std::uint32_t>;

enum : std::uint32_t { CREATE_LINK = 10, WRITE = 11, READ = 12, READSTB = 13, CLEAR = 15, DESTROY_LINK = 23 };
// Shared by all calls and replies here, so a whole reply can be compared byte by byte.
inline constexpr std::uint32_t XID = 77;
inline constexpr std::uint32_t CORE_PROGRAM = 395'183;
// The top bit of a record mark; the lower 31 bits hold the length.
inline constexpr std::uint32_t LAST_FRAGMENT = 0x8000'0000;

// Most significant byte first, as XDR wants.
inline std::string encode(const Words& words) {
    std::string bytes;
    for (const std::uint32_t word : words)
        bytes += {static_cast<char>(word >> 24), static_cast<char>(word >> 16), static_cast<char>(word >> 8),
                  static_cast<char>(word)};
    return bytes;
}

// Length, data, then zeros up to a multiple of 4. The unsigned negation gives the padding: 5 bytes
// get 3, and 8 get none.
inline std::string opaque(const std::string& data) {
    return encode({static_cast<std::uint32_t>(data.size())}) + data + std::string(-data.size() % 4, '\0');
}

// The length does not count the four bytes of the mark itself.
inline std::string record(const std::string& body) {
    return encode({LAST_FRAGMENT | static_cast<std::uint32_t>(body.size())}) + body;
}

// The words are id, 0 for a call, RPC version 2, program, program version 1 and procedure, then
// empty credentials and verifier of two words each.
inline std::string call(std::uint32_t procedure, const std::string& arguments) {
    return record(encode({XID, 0, 2, CORE_PROGRAM, 1, procedure, 0, 0, 0, 0}) + arguments);
}

// 1 marks a reply and the next 0 an accepted one; an empty verifier precedes `status`, where 0 is
// success.
inline std::string reply(const std::string& results, std::uint32_t status = 0) {
    return record(encode({XID, 1, 0, 0, 0, status}) + results);
}

// Client id 1, no lock and no lock timeout, then the device name.
inline std::string createLink() {
    return call(CREATE_LINK, encode({1, 0, 0}) + opaque("inst0"));
}

/// The link id in the reply to createLink(); 0 when it was refused.
inline std::uint32_t linkIn(const std::string& bytes) {
    // The link follows the mark, six header words and the error word, so it is bytes 32 to 35. A
    // reply shorter than 32 bytes makes substr() throw.
    std::uint32_t link = 0;
    for (const char byte : bytes.substr(reply(encode({0})).size(), 4))
        link = link << 8 | static_cast<unsigned char>(byte);
    return link;
}

inline std::string write(std::uint32_t link, const std::string& data, bool end = true,
                         std::uint32_t timeoutMs = 60'000) {
    // Flag 8 marks the end of a message; without it the server has to expect more data.
    return call(WRITE, encode({link, timeoutMs, 0, end ? 8U : 0U}) + opaque(data));
}

/// A `terminator` of 0 stands for none.
inline std::string read(std::uint32_t link, std::uint32_t size, std::uint32_t timeoutMs = 60'000, char terminator = 0) {
    // Flag 0x80 says that the terminator counts.
    return call(
        READ, encode({link, size, timeoutMs, 0, terminator != 0 ? 0x80U : 0U, static_cast<std::uint32_t>(terminator)}));
}

// The leading 0 is the error code for success.
inline std::string readReply(std::uint32_t reason, const std::string& data) {
    return reply(encode({0, reason}) + opaque(data));
}

} // namespace support::vxi
