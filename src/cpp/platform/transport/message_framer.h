#pragma once

#include <optional>
#include <string>
#include <string_view>

/// Cuts a byte stream into SCPI messages. A message ends at a line feed, except inside a definite-length block.
/// Each byte is looked at once, however the stream is split up.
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
    enum class State { BeforeHeader, Header, BeforeParameter, Parameter, Quoted, BlockMark, BlockLength, Complete };

    void scan();
    State after(char c);
    State inParameter(char c);

    size_t m_maxLength;
    std::string m_buffer;
    size_t m_start = 0;   ///< of the oldest message
    size_t m_scanned = 0; ///< its end, once it is complete
    bool m_overrun = false;

    State m_state = State::BeforeHeader;
    char m_quote = 0;
    int m_digitsLeft = 0; ///< of a block's byte count
    size_t m_count = 0;   ///< what its digits have given so far
    size_t m_bytesLeft = 0;
};
