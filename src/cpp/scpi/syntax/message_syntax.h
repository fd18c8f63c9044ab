// The syntax of a program message, one byte at a time. The engine's parser reads each message with it, and a transport
// that cuts a byte stream into messages cuts it with it, so that the two cannot read one message in two ways.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace syntax {

/// Blanks around headers and parameters: the bytes 1 to 32 but the line feed.
constexpr bool isWhitespace(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' && c != '\0' && c != '\n';
}

constexpr bool endsCommand(char c) {
    return c == ';' || c == '\n' || c == '\0';
}

constexpr bool endsElement(char c) {
    return c == ',' || endsCommand(c);
}

constexpr bool isQuote(char c) {
    return c == '"' || c == '\'';
}

/// What a byte is to the message, given the bytes before it.
enum class Role : std::uint8_t {
    Blank,      ///< before a header, after it, or before a parameter
    Header,     ///< of a header
    HeaderEnd,  ///< the space after a header
    Parameter,  ///< of a parameter, outside a block's data
    Quote,      ///< of a parameter: a quote, which begins a string if a closing quote follows (`QuoteSearch`)
    BlockData,  ///< one of the bytes that a definite-length block counts
    Comma,      ///< ends a parameter, and another one follows
    Terminator, ///< ends a command: a ';', line feed or NUL
    Separator,  ///< one more ';', line feed, NUL or carriage return after a terminator
    Ignored,    ///< the reading has stopped: after a NUL where a command begins, or after a broken block
};

/// Where the reading of one message stands. Fed every byte of the message in turn, but those of a string, which the
/// reader skips once it has found the closing quote; a string leaves the state as its opening quote left it.
class MessageSyntax {
public:
    Role take(char c);

    /// How many of the bytes, from the first, `take` would take one by one as bytes of a header or a parameter that
    /// change nothing: such runs may be passed over at once.
    size_t plainBytes(std::string_view bytes) const;

    /// The byte count of a definite-length block whose data is being read, or 0.
    size_t blockBytesLeft() const { return m_state == State::BlockData ? m_left : 0; }
    /// Takes that many bytes of the block's data at once; no more than it has left.
    void skipBlockBytes(size_t count);

    /// A block's header or data was still being read: at the end of a message, the block is broken.
    bool isInBlock() const { return m_state == State::BlockDigits || m_state == State::BlockData; }
    bool hasBrokenBlock() const { return m_state == State::Stopped && m_brokenBlock; }
    bool hasStopped() const { return m_state == State::Stopped; }
    /// Between commands: the end of the message here ends no command.
    bool isBetweenCommands() const { return m_state == State::CommandStart || m_state == State::Separators; }

private:
    enum class State : std::uint8_t {
        CommandStart,
        Header,
        ElementStart,
        Hash, ///< a '#' that begins a parameter
        BlockDigits,
        BlockData,
        Element,
        Nondecimal,
        Expression,
        Separators,
        Stopped,
    };

    Role inElement(char c);
    Role stop(bool brokenBlock);

    State m_state = State::CommandStart;
    bool m_brokenBlock = false;
    std::uint8_t m_digitsLeft = 0; ///< of a block's byte count
    size_t m_left = 0;             ///< the byte count so far, then the data bytes still to come
    size_t m_depth = 0;            ///< of the parentheses of an expression
};

/// Looks for the quote that closes a string: the next one of its kind that is followed by a ',', ';', line feed, NUL,
/// a blank or the end of the message. A doubled quote stands for one and closes nothing.
class QuoteSearch {
public:
    explicit QuoteSearch(char quote) : m_quote(quote) {}

    /// Fed each byte after the opening quote in turn: whether `c` shows the byte before it to close the string.
    bool closedBefore(char c) {
        if (!m_afterQuote) {
            m_afterQuote = c == m_quote;
            return false;
        }
        m_afterQuote = false;
        return c != m_quote && (endsElement(c) || isWhitespace(c));
    }

    /// Fed the bytes in turn, as `closedBefore`: the index of the first that shows the byte before it to close the
    /// string, or npos.
    size_t closedBeforeIn(std::string_view bytes) {
        for (size_t at = unchangedBy(bytes); at < bytes.size(); at += 1 + unchangedBy(bytes.substr(at + 1)))
            if (closedBefore(bytes[at]))
                return at;
        return std::string_view::npos;
    }

    /// How many of the bytes, from the first, `closedBefore` would be fed without effect.
    size_t unchangedBy(std::string_view bytes) const {
        return m_afterQuote ? 0 : std::min(bytes.find(m_quote), bytes.size());
    }

    /// Whether the last byte fed closes the string when the message ends there.
    bool closedAtEnd() const { return m_afterQuote; }

private:
    char m_quote;
    bool m_afterQuote = false; ///< the last byte fed was a quote that may close the string
};

} // namespace syntax
