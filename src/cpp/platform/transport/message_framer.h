#pragma once

#include "scpi/syntax/message_syntax.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

/// Cuts a byte stream into SCPI messages, as the engine reads them: a message ends at its first line feed that is no
/// byte of a definite-length block's data and lies in no string. A quote begins a string only if its closing quote
/// comes before the message ends, so the framer reads on as if it did not, and goes back to it once the closing quote
/// comes. Each byte is looked at once, however the stream is split up.
class MessageFramer {
public:
    struct Message {
        std::string_view text; ///< with its line feed; valid until the framer is changed
        bool overrun = false;  ///< it was longer than the limit, and the text is empty
    };

    explicit MessageFramer(size_t maxLength) : m_maxLength(maxLength) {}

    void append(std::string_view bytes);

    /// The oldest complete message.
    std::optional<Message> front() const;
    void pop();

private:
    /// A quote whose string may still be closed.
    struct OpenQuote {
        size_t at;                   ///< in the message
        syntax::MessageSyntax after; ///< the reading just after it, and so just after its string
        syntax::QuoteSearch closing;
        size_t unchangedUntil =
            0; ///< in the message: the bytes before it, from where the framer stands, change nothing
    };

    void scan();
    /// How many of `rest`, which begins where the framer stands, the quote's search would be fed without effect.
    size_t unchangedBy(OpenQuote& open, std::string_view rest);
    /// Whether the byte ends the message.
    bool take(char c);

    size_t m_maxLength;
    std::string m_buffer;
    size_t m_start = 0;   ///< of the oldest message
    size_t m_scanned = 0; ///< its end, once it is complete
    bool m_overrun = false;
    bool m_isComplete = false;

    size_t m_length = 0; ///< of the message so far, with what an overrun has dropped
    syntax::MessageSyntax m_syntax;
    /// The first of each kind: a later one of the same kind lies in its string, or else is an ordinary byte too.
    std::array<std::optional<OpenQuote>, 2> m_openQuotes;
};
