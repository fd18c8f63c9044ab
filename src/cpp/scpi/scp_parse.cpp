#include "scpi/scp_parse.h"

#include <algorithm>
#include <charconv>

namespace {

constexpr size_t MAX_KEYWORD_LENGTH = 39;

bool isWhitespace(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' && c != '\0' && c != '\n';
}

bool endsCommand(char c) {
    return c == ';' || c == '\n' || c == '\0';
}

bool endsElement(char c) {
    return c == ',' || endsCommand(c);
}

size_t SCP_GetWhiteSpace(std::string_view text) {
    return static_cast<size_t>(std::ranges::find_if_not(text, isWhitespace) - text.begin());
}

size_t SCP_GetWhiteSpaceFromEnd(std::string_view text) {
    return static_cast<size_t>(std::find_if_not(text.rbegin(), text.rend(), isWhitespace) - text.rbegin());
}

/// Without the whitespace at its end, but never shorter than `kept`.
std::string_view trimmedEnd(std::string_view text, size_t kept = 0) {
    return text.substr(0, std::max(kept, text.size() - SCP_GetWhiteSpaceFromEnd(text)));
}

std::string_view SCP_RemoveSpaceInBothEnds(std::string_view text) {
    return trimmedEnd(text.substr(SCP_GetWhiteSpace(text)));
}

} // namespace

bool CommandReader::SCP_GetOneCmd(SCP_COMMAND_S& command) {
    command.parameters.clear();
    command.parameterBytes = 0;
    command.hasBadBlock = false;

    skipWhile([](char c) { return c == ' '; });
    if (peek(m_at) == '\0')
        return false;
    const size_t start = m_at;
    skipWhile([](char c) { return c != ' ' && !endsCommand(c); });
    command.header = SCP_RemoveSpaceInBothEnds(m_text.substr(start, m_at - start));

    skipWhile(isWhitespace);
    if (!endsCommand(peek(m_at)))
        SCP_GetProgDataElement(command);
    skipWhile([](char c) { return endsCommand(c) || c == '\r'; });
    return true;
}

void CommandReader::SCP_GetProgDataElement(SCP_COMMAND_S& command) {
    const size_t start = m_at;
    for (;; ++m_at) {
        command.hasBadBlock = !readElement(command.parameters.emplace_back());
        if (command.hasBadBlock || peek(m_at) != ',')
            break;
    }
    command.parameterBytes = std::min(m_at + 1, m_text.size()) - start;
}

bool CommandReader::readElement(std::string_view& element) {
    skipWhile(isWhitespace);
    const size_t start = m_at;
    const bool isBlock = peek(m_at) == '#' && peek(m_at + 1) >= '1' && peek(m_at + 1) <= '9';
    if (isBlock && !SCP_CheckArbitraryBlock())
        return false;
    const size_t blockLength = m_at - start; // a block's bytes may look like whitespace
    if (!isBlock && peek(m_at) == '#')
        SCP_GetNondecimalBlock();

    for (char c = peek(m_at); !endsElement(c); c = peek(m_at)) {
        if (c == '"' || c == '\'')
            SCP_GetStringBlock();
        else if (c == '(')
            SCP_GetExpressionBlock();
        else
            ++m_at;
    }
    element = trimmedEnd(m_text.substr(start, m_at - start), blockLength);
    return true;
}

/// '#', a digit d, d digits that give the byte count, and the bytes.
bool CommandReader::SCP_CheckArbitraryBlock() {
    const auto digits = static_cast<size_t>(m_text[m_at + 1] - '0');
    const std::string_view rest = m_text.substr(m_at + 2);
    if (rest.size() < digits)
        return false;
    size_t count = 0;
    const char* end = rest.data() + digits;
    if (std::from_chars(rest.data(), end, count).ptr != end || count == 0 || count > rest.size() - digits)
        return false;
    m_at += 2 + digits + count;
    return true;
}

/// A number such as #HFF.
void CommandReader::SCP_GetNondecimalBlock() {
    skipWhile([](char c) { return !endsElement(c); });
}

/// A quote that nothing closes is an ordinary byte.
void CommandReader::SCP_GetStringBlock() {
    const char quote = m_text[m_at++];
    if (m_unclosedQuotes.find(quote) != std::string::npos)
        return;
    for (size_t at = m_text.find(quote, m_at); at != std::string_view::npos; at = m_text.find(quote, at + 1)) {
        const char next = peek(at + 1);
        if (next == quote) {
            ++at;
        } else if (endsElement(next) || isWhitespace(next)) {
            m_at = at + 1;
            return;
        }
    }
    m_unclosedQuotes += quote;
}

/// Up to the matching parenthesis, or else to the end of the line.
void CommandReader::SCP_GetExpressionBlock() {
    size_t depth = 0;
    do {
        const char c = m_text[m_at++];
        depth += c == '(';
        depth -= c == ')';
    } while (depth > 0 && peek(m_at) != '\n' && peek(m_at) != '\0');
}

std::vector<std::string> SCP_GetKeyword(std::string_view header, size_t depth) {
    if (header.starts_with(':'))
        header.remove_prefix(1);
    std::vector<std::string> keywords;
    keywords.reserve(depth);
    while (keywords.size() < depth) {
        const std::string_view piece = header.substr(0, header.find(':'));
        if (piece.empty() || piece.size() > MAX_KEYWORD_LENGTH)
            return {};
        std::string& keyword = keywords.emplace_back(piece);
        std::transform(keyword.begin(), keyword.end(), keyword.begin(), SCP_toupper);
        if (piece.size() == header.size())
            break;
        header.remove_prefix(piece.size() + 1);
    }
    return keywords;
}
