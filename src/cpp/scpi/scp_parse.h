// The syntax of a program message: commands, headers, keywords and parameters. Nothing here knows the command set.
#pragma once

#include "scpi/scp_types.h"
#include "scpi/syntax/message_syntax.h"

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
    /// At a quote: takes the string that it begins, if a closing quote follows.
    void SCP_GetStringBlock(char quote);

    std::string_view m_text;
    size_t m_at = 0;
    syntax::MessageSyntax m_syntax;
    bool m_hasEnded = false;      ///< the last command ended with the message
    std::string m_unclosedQuotes; ///< kinds of quote that nothing in the rest of the message closes
};

/// The first `depth` keywords of a header, in capitals. None when one of them is empty or too long.
std::vector<std::string> SCP_GetKeyword(std::string_view header, size_t depth);

inline char SCP_toupper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
