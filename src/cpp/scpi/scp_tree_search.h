// Finds the commands of one message in a keyword tree. Private to the engine.
#pragma once

#include "scpi/scp_types.h"

#include <string_view>
#include <vector>

/// Keeps the path from one command to the next: a header without a leading ':' starts among the brothers of the leaf
/// that was found last, and inherits the suffixes above it.
class TreeSearch {
public:
    /// The next header starts at the roots.
    void SCP_ClearPath();

    /// Takes at least one keyword, in capitals. SCP_OK, or why there is no such command; a failure clears the path.
    s32 SCP_ParseKeywordArray(std::span<const parseKeywordNodeStru> tree, std::span<const std::string> keywords);

    // Of the command that was found.
    u16 commandNumber() const { return m_commandNumber; }
    std::span<const s32> suffixes() const { return m_suffixes; }

private:
    struct Step {
        s16 node;
        s32 suffix;
    };

    s32 searchFromPath();
    s32 searchChildren(s16 father, size_t keyword);
    s32 searchBrothers(s16 first, size_t keyword);
    s32 tryNode(s16 index, size_t keyword);
    s32 descend(const Step& step, size_t keyword);
    s32 SCP_ParseCurKeyword(const Step& matched, size_t keyword);
    s32 searchBeside(const Step& passed, size_t keyword);
    bool SCP_ParseLastKeyword(const Step& matched);
    bool findDefaultLeaf(const Step& branch);
    void accept(const Step& leaf);

    const parseKeywordNodeStru& node(s16 index) const { return m_tree[static_cast<size_t>(index)]; }

    std::span<const parseKeywordNodeStru> m_tree;
    std::span<const std::string> m_keywords;
    std::vector<Step> m_path;           ///< the fathers of the level being searched
    size_t m_writtenDepth = 0;          ///< how many of them lie above the last keyword that the header spelled out
    s32 m_passedSuffix = SCP_NO_SUFFIX; ///< during searchBeside(), that of the optional keyword
    u16 m_commandNumber = 0;
    std::vector<s32> m_suffixes;
};

inline bool SCP_IsQuery(std::string_view keyword) {
    return keyword.find('?') != std::string_view::npos;
}
