#include "scpi/syntax/message_syntax.h"

#include <algorithm>

namespace syntax {

Role MessageSyntax::take(char c) {
    switch (m_state) {
    case State::Separators:
        if (endsCommand(c) || c == '\r')
            return Role::Separator;
        m_state = State::CommandStart;
        [[fallthrough]];
    case State::CommandStart:
        if (c == ' ')
            return Role::Blank;
        if (c == '\0')
            return stop(false);
        m_state = State::Header;
        [[fallthrough]];
    case State::Header:
        if (c == ' ') {
            m_state = State::ElementStart;
            return Role::HeaderEnd;
        }
        if (endsCommand(c)) {
            m_state = State::Separators;
            return Role::Terminator;
        }
        return Role::Header;
    case State::ElementStart:
        if (isWhitespace(c))
            return Role::Blank;
        if (c != '#')
            return inElement(c);
        m_state = State::Hash;
        return Role::Parameter;
    case State::Hash:
        if (c >= '1' && c <= '9') {
            m_state = State::BlockDigits;
            m_digitsLeft = static_cast<std::uint8_t>(c - '0');
            m_left = 0;
            return Role::Parameter;
        }
        m_state = State::Nondecimal; // such as #HFF
        [[fallthrough]];
    case State::Nondecimal:
        return endsElement(c) ? inElement(c) : Role::Parameter;
    case State::BlockDigits:
        if (c < '0' || c > '9')
            return stop(true);
        m_left = m_left * 10 + static_cast<size_t>(c - '0');
        if (--m_digitsLeft > 0)
            return Role::Parameter;
        if (m_left == 0)
            return stop(true);
        m_state = State::BlockData;
        return Role::Parameter;
    case State::BlockData:
        skipBlockBytes(1);
        return Role::BlockData;
    case State::Expression:
        // Up to the matching parenthesis, or else to the end of the line.
        if (c == '\n' || c == '\0')
            return inElement(c);
        m_depth += c == '(';
        m_depth -= c == ')';
        if (m_depth == 0)
            m_state = State::Element;
        return Role::Parameter;
    case State::Element:
        return inElement(c);
    case State::Stopped:
        break;
    }
    return Role::Ignored;
}

size_t MessageSyntax::plainBytes(std::string_view bytes) const {
    const auto run = [&](auto isPlain) {
        return static_cast<size_t>(std::ranges::find_if_not(bytes, isPlain) - bytes.begin());
    };
    switch (m_state) {
    case State::Header:
        return run([](char c) { return c != ' ' && !endsCommand(c); });
    case State::Element:
        return run([](char c) { return !endsElement(c) && !isQuote(c) && c != '('; });
    case State::Nondecimal:
        return run([](char c) { return !endsElement(c); });
    default:
        return 0;
    }
}

void MessageSyntax::skipBlockBytes(size_t count) {
    m_left -= count;
    if (m_left == 0)
        m_state = State::Element; // what follows the data belongs to the same parameter
}

Role MessageSyntax::inElement(char c) {
    if (c == ',') {
        m_state = State::ElementStart;
        return Role::Comma;
    }
    if (endsCommand(c)) {
        m_state = State::Separators;
        return Role::Terminator;
    }
    m_state = State::Element;
    if (c == '(') {
        m_state = State::Expression;
        m_depth = 1;
    }
    return isQuote(c) ? Role::Quote : Role::Parameter;
}

Role MessageSyntax::stop(bool brokenBlock) {
    m_state = State::Stopped;
    m_brokenBlock = brokenBlock;
    return Role::Ignored;
}

} // namespace syntax
