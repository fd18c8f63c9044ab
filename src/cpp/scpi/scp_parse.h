// The syntax of a program message: commands, headers, keywords and parameters. Nothing here knows the command set.
#pragma once

#include "scpi/scp_types.h"

#include <string_view>
#include <vector>

struct SCP_COMMAND_S {
    std::string_view header;                  ///< without the blanks around it; may be empty
    std::vector<std::string_view> parameters; ///< likewise
    size_t parameterBytes = 0;                ///< with the separators and the terminator
    bool hasBadBlock = false;                 ///< then the rest of the message cannot be read
};

/// Reads the commands of one message in a single pass. The texts that it yields point into the message.
class CommandReader {
public:
    explicit CommandReader(std::string_view message) : m_text(message) {}

    /// False at the end of the message.
    bool SCP_GetOneCmd(SCP_COMMAND_S& command);

private:
    void SCP_GetProgDataElement(SCP_COMMAND_S& command);
    bool readElement(std::string_view& element);

    // These take what begins at the position.
    bool SCP_CheckArbitraryBlock();
    void SCP_GetNondecimalBlock();
    void SCP_GetStringBlock();
    void SCP_GetExpressionBlock();

    template <class Predicate>
    void skipWhile(Predicate matches) {
        while (m_at < m_text.size() && matches(m_text[m_at]))
            ++m_at;
    }

    /// NUL beyond the end, which ends a command just as the end does.
    char peek(size_t index) const { return index < m_text.size() ? m_text[index] : '\0'; }

    std::string_view m_text;
    size_t m_at = 0;
    std::string m_unclosedQuotes; ///< kinds of quote that nothing in the rest of the message closes
};

/// The first `depth` keywords of a header, in capitals. None when one of them is empty or too long.
std::vector<std::string> SCP_GetKeyword(std::string_view header, size_t depth);

inline char SCP_toupper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
