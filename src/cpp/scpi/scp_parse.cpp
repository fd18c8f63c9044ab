#include "scpi/scp_parse.h"

#include <algorithm>
#include <utility>

namespace {

constexpr size_t MAX_KEYWORD_LENGTH = 39;

using syntax::isWhitespace;
using syntax::Role;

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

    size_t headerStart = std::string_view::npos;
    size_t headerEnd = std::string_view::npos;
    size_t parametersStart = std::string_view::npos;
    size_t elementStart = std::string_view::npos;
    size_t blockEnd = 0;
    const auto endElement = [&](size_t end) {
        if (elementStart == std::string_view::npos)
            elementStart = end;
        const size_t kept = blockEnd > elementStart ? blockEnd - elementStart : 0; // a block's bytes may look blank
        command.parameters.push_back(trimmedEnd(m_text.substr(elementStart, end - elementStart), kept));
        elementStart = std::string_view::npos;
    };
    const auto endCommand = [&](size_t end) {
        const size_t start = std::min(headerStart, end);
        command.header = SCP_RemoveSpaceInBothEnds(m_text.substr(start, std::min(headerEnd, end) - start));
        if (parametersStart == std::string_view::npos)
            return true;
        endElement(end);
        command.parameterBytes = std::min(end + 1, m_text.size()) - parametersStart;
        return true;
    };

    while (m_at < m_text.size()) {
        const size_t at = m_at++;
        const Role role = m_syntax.take(m_text[at]);
        switch (role) {
        case Role::Blank:
        case Role::Separator:
            break;
        case Role::Header:
            headerStart = std::min(headerStart, at);
            m_at += m_syntax.plainBytes(m_text.substr(m_at));
            break;
        case Role::HeaderEnd:
            headerEnd = at;
            break;
        case Role::Quote:
            SCP_GetStringBlock(m_text[at]);
            [[fallthrough]];
        case Role::Parameter:
        case Role::BlockData:
            parametersStart = std::min(parametersStart, at);
            elementStart = std::min(elementStart, at);
            if (role == Role::BlockData) {
                const size_t left = std::min(m_syntax.blockBytesLeft(), m_text.size() - m_at);
                m_syntax.skipBlockBytes(left);
                m_at += left;
                blockEnd = m_at;
            }
            m_at += m_syntax.plainBytes(m_text.substr(m_at));
            break;
        case Role::Comma:
            parametersStart = std::min(parametersStart, at);
            endElement(at);
            break;
        case Role::Terminator:
            return endCommand(at);
        case Role::Ignored:
            command.hasBadBlock = m_syntax.hasBrokenBlock();
            return command.hasBadBlock;
        }
    }
    if (m_syntax.isBetweenCommands() || m_syntax.hasStopped() || std::exchange(m_hasEnded, true))
        return false;
    command.hasBadBlock = m_syntax.isInBlock(); // it does not fit into the message
    return endCommand(m_text.size());
}

/// A quote that nothing closes is an ordinary byte.
void CommandReader::SCP_GetStringBlock(char quote) {
    if (m_unclosedQuotes.find(quote) != std::string::npos)
        return;
    syntax::QuoteSearch search(quote);
    if (const size_t after = search.closedBeforeIn(m_text.substr(m_at)); after != std::string_view::npos)
        m_at += after;
    else if (search.closedAtEnd())
        m_at = m_text.size();
    else
        m_unclosedQuotes += quote;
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
