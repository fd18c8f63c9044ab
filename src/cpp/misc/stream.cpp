/*
 * Packs values into a fixed buffer and takes them back out, all through out() and in(), which
 * share the position mOff. Writing raises mLen to cover what was written, and reading stops at
 * mLen, so a stream that was just written needs setSeek(0) before its content can be read. Texts
 * and blocks go through writeMarked(), whose marker and length the matching read() checks.
 */
#include "misc/stream.h"

#include "include/type/types.h"
#include "platform/log.h"

#include <algorithm>

namespace {

constexpr char TEXT_MARKER = '$';
constexpr char BLOCK_MARKER = '#';
constexpr int OUT_OF_RANGE = -2;

} // namespace

int CStream::setLength(int len) {
    if (len < 0 || static_cast<size_t>(len) > mBuffer.size())
        return OUT_OF_RANGE;
    mLen = static_cast<size_t>(len);
    // hasRoom() and in() subtract mOff from unsigned sizes, which would wrap if the position lay
    // beyond a shortened length.
    mOff = std::min(mOff, mLen);
    return 0;
}

int CStream::setSeek(int off) {
    if (off < 0 || off >= getLength())
        return OUT_OF_RANGE;
    mOff = static_cast<size_t>(off);
    return 0;
}

bool CStream::hasRoom(size_t bytes) const {
    const bool fits = bytes <= mBuffer.size() - mOff;
    if (!fits)
        LOG("cstream error:\n");
    return fits;
}

int CStream::out(std::span<const std::byte> bytes) {
    if (!hasRoom(bytes.size()))
        return -1;
    std::ranges::copy(bytes, mBuffer.subspan(mOff).begin());
    mOff += bytes.size();
    mLen = std::max(mLen, mOff);
    return 0;
}

int CStream::in(std::span<std::byte> bytes) {
    if (bytes.size() > mLen - mOff)
        return -1;
    std::ranges::copy(mBuffer.subspan(mOff, bytes.size()), bytes.begin());
    mOff += bytes.size();
    return 0;
}

int CStream::writeMarked(char marker, std::span<const std::byte> bytes) {
    // Checked as a whole, so that a text that does not fit leaves no marker or length behind:
    // "abc" needs 1 + 4 + 3 = 8 bytes.
    if (!hasRoom(sizeof marker + sizeof(u32) + bytes.size()))
        return -1;
    write({}, marker);
    write({}, static_cast<u32>(bytes.size()));
    return out(bytes);
}

int CStream::write(const std::string& /*key*/, std::string_view text) {
    return writeMarked(TEXT_MARKER, std::as_bytes(std::span(text)));
}

int CStream::write(const std::string& /*key*/, std::span<const std::byte> block) {
    return writeMarked(BLOCK_MARKER, block);
}

int CStream::read(const std::string& key, bool& value) {
    // Starts from the present value, so that a failed read gives it back as it was.
    u8 byte = value ? 1 : 0;
    const int result = read(key, byte);
    value = byte != 0;
    return result;
}

int CStream::read(const std::string& key, std::string& text) {
    char marker = 0;
    u32 length = 0;
    if (read(key, marker) != 0)
        return -1;
    if (marker != TEXT_MARKER)
        return 0;
    // Compared before the resize, so a length beyond the content neither allocates nor changes
    // `text`.
    if (read(key, length) != 0 || length > mLen - mOff)
        return -1;
    text.resize(length);
    return in(std::as_writable_bytes(std::span(text)));
}

int CStream::read(const std::string& key, std::span<std::byte> block) {
    char marker = 0;
    u32 length = 0;
    if (read(key, marker) != 0 || read(key, length) != 0 || marker != BLOCK_MARKER || length > block.size())
        return -1;
    return in(block.first(length));
}

void CBinStream::attach(std::span<std::byte> content) {
    mBuffer = content;
    mLen = content.size();
    mOff = 0;
}
