#pragma once

#include <concepts>
#include <span>
#include <string>
#include <vector>

/// Values packed one after another into a buffer, in the processor's byte order. A text is '$', a 32-bit length and its
/// bytes; a block the same with '#'. Keys are not stored. Reads and writes give 0, or -1 when the data does not fit.
class CStream {
public:
    /// An empty stream that writes into the caller's buffer.
    explicit CStream(std::span<std::byte> buffer) : mBuffer(buffer) {}
    virtual ~CStream() = default;

    int getLength() const { return static_cast<int>(mLen); }
    void* getBase() const { return mBuffer.data(); }
    /// These two give -2 for a value out of range.
    int setLength(int len);
    int setSeek(int off);

    template <std::integral T>
    int write(const std::string& /*key*/, T value) {
        return out(std::as_bytes(std::span(&value, 1)));
    }
    int write(const std::string& key, std::string_view text);
    int write(const std::string& key, std::span<const std::byte> block);

    template <std::integral T>
    int read(const std::string& /*key*/, T& value) {
        return in(std::as_writable_bytes(std::span(&value, 1)));
    }
    int read(const std::string& key, bool& value);
    /// At any marker but a text's, takes only that byte and leaves `text` alone.
    int read(const std::string& key, std::string& text);
    int read(const std::string& key, std::span<std::byte> block);

    int out(std::span<const std::byte> bytes);
    int in(std::span<std::byte> bytes);

protected:
    std::span<std::byte> mBuffer;
    size_t mLen = 0; ///< bytes of content
    size_t mOff = 0; ///< the position, never beyond mLen

private:
    int writeMarked(char marker, std::span<const std::byte> bytes);
    bool hasRoom(size_t bytes) const;
};

/// A stream that can own its buffer.
class CBinStream : public CStream {
public:
    using CStream::CStream;
    explicit CBinStream(size_t blockSize) : CStream({}), mBlock(blockSize) { mBuffer = mBlock; }
    CBinStream(const CBinStream&) = delete;
    CBinStream& operator=(const CBinStream&) = delete;

    /// Reads the caller's `content` from its start.
    void attach(std::span<std::byte> content);

private:
    std::vector<std::byte> mBlock;
};
