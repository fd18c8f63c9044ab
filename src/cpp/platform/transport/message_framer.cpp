#include "platform/transport/message_framer.h"

#include <algorithm>
#include <utility>

void MessageFramer::append(std::string_view bytes) {
    m_buffer.erase(0, m_start);
    m_scanned -= std::exchange(m_start, 0);
    m_buffer += bytes;
    scan();
}

std::optional<MessageFramer::Message> MessageFramer::front() const {
    if (m_state != State::Complete)
        return std::nullopt;
    return Message{std::string_view(m_buffer).substr(m_start, m_scanned - m_start), m_overrun};
}

void MessageFramer::pop() {
    m_start = m_scanned;
    m_overrun = false;
    m_state = State::BeforeHeader;
    scan();
}

void MessageFramer::scan() {
    while (m_state != State::Complete && m_scanned < m_buffer.size()) {
        if (m_bytesLeft == 0) {
            m_state = after(m_buffer[m_scanned++]);
        } else {
            const size_t skipped = std::min(m_bytesLeft, m_buffer.size() - m_scanned);
            m_scanned += skipped;
            m_bytesLeft -= skipped;
        }
    }
    m_overrun = m_overrun || m_scanned - m_start > m_maxLength;
    if (m_overrun)
        m_start = m_scanned;
}

MessageFramer::State MessageFramer::after(char c) {
    if (c == '\n')
        return State::Complete;
    if (m_state == State::Quoted)
        return c == m_quote ? State::Parameter : State::Quoted;
    if (c == ';' || c == '\0')
        return State::BeforeHeader;

    const bool isBlank = static_cast<unsigned char>(c) <= ' ';
    const bool isDigit = c >= '0' && c <= '9';
    switch (m_state) {
    case State::BeforeHeader:
        return isBlank ? State::BeforeHeader : State::Header;
    case State::Header:
        return c == ' ' ? State::BeforeParameter : State::Header;
    case State::BeforeParameter:
        if (isBlank)
            return State::BeforeParameter;
        return c == '#' ? State::BlockMark : inParameter(c);
    case State::BlockMark:
        if (!isDigit || c == '0')
            return inParameter(c);
        m_digitsLeft = c - '0';
        m_count = 0;
        return State::BlockLength;
    case State::BlockLength:
        if (!isDigit)
            return inParameter(c);
        m_count = m_count * 10 + static_cast<size_t>(c - '0');
        if (--m_digitsLeft > 0)
            return State::BlockLength;
        m_bytesLeft = m_count;
        return State::Parameter;
    default:
        return inParameter(c);
    }
}

MessageFramer::State MessageFramer::inParameter(char c) {
    if (c != '"' && c != '\'')
        return c == ',' ? State::BeforeParameter : State::Parameter;
    m_quote = c;
    return State::Quoted;
}
