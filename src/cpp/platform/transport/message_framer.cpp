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
    if (!m_isComplete)
        return std::nullopt;
    return Message{std::string_view(m_buffer).substr(m_start, m_scanned - m_start), m_overrun};
}

void MessageFramer::pop() {
    m_start = m_scanned;
    m_overrun = false;
    m_isComplete = false;
    m_length = 0;
    m_syntax = {};
    m_openQuotes = {};
    scan();
}

void MessageFramer::scan() {
    while (!m_isComplete && m_scanned < m_buffer.size()) {
        // Bytes that change nothing are passed over at once, those of a block's data too. Each run is looked for only
        // in the bytes that no open quote's search may need, so that no byte is looked at again and again.
        std::string_view rest = std::string_view(m_buffer).substr(m_scanned);
        for (auto& open : m_openQuotes)
            if (open)
                rest = rest.substr(0, unchangedBy(*open, rest));
        const size_t blockBytes = std::min(m_syntax.blockBytesLeft(), rest.size());
        const size_t passed = blockBytes > 0 ? blockBytes : m_syntax.plainBytes(rest);
        if (passed > 0) {
            if (blockBytes > 0)
                m_syntax.skipBlockBytes(blockBytes);
            m_scanned += passed;
            m_length += passed;
        } else {
            m_isComplete = take(m_buffer[m_scanned++]);
            ++m_length;
        }
    }
    m_overrun = m_overrun || m_scanned - m_start > m_maxLength;
    if (m_overrun)
        m_start = m_scanned;
}

size_t MessageFramer::unchangedBy(OpenQuote& open, std::string_view rest) {
    size_t known = open.unchangedUntil > m_length ? open.unchangedUntil - m_length : 0;
    if (known < rest.size()) {
        known += open.closing.unchangedBy(rest.substr(known));
        open.unchangedUntil = m_length + known;
    }
    return std::min(known, rest.size());
}

bool MessageFramer::take(char c) {
    const OpenQuote* closed = nullptr;
    for (auto& open : m_openQuotes)
        if (open && open->closing.closedBefore(c))
            closed = &*open;
    if (closed) {
        // Its string ends before this byte: what was read after the quote lies in it.
        m_syntax = closed->after;
        const size_t from = closed->at;
        for (auto& open : m_openQuotes)
            if (open && open->at >= from)
                open.reset();
    }
    const syntax::Role role = m_syntax.take(c);
    if (role == syntax::Role::Quote) {
        auto& open = m_openQuotes[c == '"' ? 0 : 1];
        if (!open)
            open = OpenQuote{m_length, m_syntax, syntax::QuoteSearch(c), 0};
    }
    return c == '\n' && role != syntax::Role::BlockData;
}
