#include "scpi/scp_tree_search.h"

#include "scpi/scp_parse.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

namespace {

/// Not here; the search may go on elsewhere. Every other failure ends it.
constexpr s32 MISS = -1;

bool beginsWithLongForm(std::string_view keyword, const parseKeywordNodeStru& node) {
    const std::string& name = node.ps8FullName;
    return keyword.size() >= name.size() &&
           std::equal(name.begin(), name.end(), keyword.begin(), [](char a, char b) { return SCP_toupper(a) == b; });
}

/// What follows the node's long or short form in a keyword; nothing when it begins with neither.
std::optional<std::string_view> afterName(std::string_view keyword, const parseKeywordNodeStru& node) {
    if (beginsWithLongForm(keyword, node))
        return keyword.substr(node.ps8FullName.size());
    if (keyword.starts_with(node.ps8ShortName))
        return keyword.substr(node.ps8ShortName.size());
    return std::nullopt;
}

s32 readSuffix(std::string_view text) {
    if (text.empty() || text == "?")
        return SCP_NO_SUFFIX;
    if (text.starts_with('+'))
        text.remove_prefix(1);
    s32 suffix = 0;
    const bool overflows =
        std::from_chars(text.data(), text.data() + text.size(), suffix).ec == std::errc::result_out_of_range;
    return overflows || suffix < 0 ? SCP_BAD_SUFFIX : suffix;
}

} // namespace

void TreeSearch::SCP_ClearPath() {
    m_path.clear();
    m_writtenDepth = 0;
}

s32 TreeSearch::SCP_ParseKeywordArray(std::span<const parseKeywordNodeStru> tree,
                                      std::span<const std::string> keywords) {
    if (tree.data() != m_tree.data()) // a handler has selected another command set
        SCP_ClearPath();
    m_tree = tree;
    m_keywords = keywords;
    if (tree.empty())
        return SCP_CMD_TREE_ERR;

    // After a header that stopped at a branch, as in "OUTP1 ON;OUTP2 ON", the next may also stand beside that branch.
    std::optional<std::vector<Step>> writtenPath;
    if (m_writtenDepth < m_path.size())
        writtenPath.emplace(m_path.begin(), m_path.begin() + static_cast<std::ptrdiff_t>(m_writtenDepth));

    s32 result = searchFromPath();
    if (result != SCP_OK && writtenPath) {
        m_path = std::move(*writtenPath);
        result = searchFromPath();
    }
    if (result != SCP_OK)
        SCP_ClearPath();
    return result == MISS ? SCP_NOT_FOUND_KEYWORD : result;
}

/// A miss climbs out of the inherited path only through optional fathers, and goes on with their later brothers.
s32 TreeSearch::searchFromPath() {
    s32 result = m_path.empty() ? searchBrothers(0, 0) : searchChildren(m_path.back().node, 0);
    while (result == MISS && !m_path.empty() && node(m_path.back().node).b4Omit) {
        const s16 next = node(m_path.back().node).s16Brother;
        m_path.pop_back();
        result = searchBrothers(next, 0);
    }
    return result;
}

s32 TreeSearch::searchChildren(s16 father, size_t keyword) {
    s32 result = MISS;
    for (s16 branch = father;
         result == MISS && branch != SCP_NO_NODE && node(branch).ps8FullName == node(father).ps8FullName;
         branch = node(branch).s16Brother)
        result = searchBrothers(node(branch).s16Child, keyword);
    return result;
}

s32 TreeSearch::searchBrothers(s16 first, size_t keyword) {
    s32 result = MISS;
    for (s16 index = first; result == MISS && index != SCP_NO_NODE; index = node(index).s16Brother)
        result = tryNode(index, keyword);
    return result;
}

s32 TreeSearch::tryNode(s16 index, size_t keyword) {
    const parseKeywordNodeStru& candidate = node(index);
    const auto rest = afterName(m_keywords[keyword], candidate);
    if (!rest) {
        const bool canSkip = candidate.b4Omit && candidate.s16Child != SCP_NO_NODE;
        return canSkip ? descend({index, SCP_NO_SUFFIX}, keyword) : MISS;
    }

    Step step{index, SCP_NO_SUFFIX};
    if (candidate.b4IsSuffix)
        step.suffix = m_passedSuffix != SCP_NO_SUFFIX ? m_passedSuffix : readSuffix(*rest);
    const bool isLast = keyword + 1 == m_keywords.size();
    if (*rest == "?") { // "DISP?" asks for the default query below DISPlay
        m_writtenDepth = m_path.size();
        if (isLast && findDefaultLeaf(step))
            return SCP_OK;
    } else if (rest->empty() || candidate.b4IsSuffix) {
        if (!isLast)
            return SCP_ParseCurKeyword(step, keyword + 1);
        return SCP_ParseLastKeyword(step) ? SCP_OK : SCP_NOT_FOUND_LEAF_NODE;
    }

    // A query that this node does not have, or neither form in full, such as FREQU.
    const bool isDeadEnd =
        candidate.s16Brother == SCP_NO_NODE && !m_path.empty() && node(m_path.back().node).s16Brother == SCP_NO_NODE;
    if (!isDeadEnd)
        return MISS;
    return rest->ends_with('?') ? SCP_NOT_FOUND_KEYWORD : SCP_NOT_FOUND_CMD;
}

/// Searches below a node, which stays on the path unless that is a miss.
s32 TreeSearch::descend(const Step& step, size_t keyword) {
    m_path.push_back(step);
    const s32 result = searchChildren(step.node, keyword);
    if (result != MISS)
        return result;
    m_path.pop_back();
    const bool isLastRoot = m_path.empty() && node(step.node).s16Brother == SCP_NO_NODE;
    return isLastRoot ? SCP_NOT_FOUND_CMD : MISS;
}

/// More keywords follow the one that matched. A leaf cannot take them, but a later branch of its name may.
s32 TreeSearch::SCP_ParseCurKeyword(const Step& matched, size_t keyword) {
    const parseKeywordNodeStru& father = node(matched.node);
    if (father.s16Child == SCP_NO_NODE)
        return father.s16Brother == SCP_NO_NODE ? SCP_NOT_FOUND_CMD : MISS;
    const s32 result = descend(matched, keyword);
    return result == MISS && father.b4Omit ? searchBeside(matched, keyword) : result;
}

/// What is not below an optional keyword may be a later brother of it: "SOUR2:TRIG:DEL" is "TRIG2:DEL".
s32 TreeSearch::searchBeside(const Step& passed, size_t keyword) {
    const s32 outerSuffix = std::exchange(m_passedSuffix, passed.suffix);
    const s32 result = searchBrothers(node(passed.node).s16Brother, keyword);
    m_passedSuffix = outerSuffix;
    return result;
}

bool TreeSearch::SCP_ParseLastKeyword(const Step& matched) {
    m_writtenDepth = m_path.size();
    if (!node(matched.node).u8Leaf)
        return findDefaultLeaf(matched);
    accept(matched);
    return true;
}

/// The first optional leaf below a branch that is a query exactly if the header is one.
bool TreeSearch::findDefaultLeaf(const Step& branch) {
    m_path.push_back(branch);
    for (s16 index = node(branch.node).s16Child; index != SCP_NO_NODE; index = node(index).s16Brother) {
        const parseKeywordNodeStru& child = node(index);
        if (!child.b4Omit)
            continue;
        if (child.u8Leaf && SCP_IsQuery(child.ps8ShortName) == SCP_IsQuery(m_keywords.back())) {
            accept({index, SCP_NO_SUFFIX});
            return true;
        }
        if (findDefaultLeaf({index, SCP_NO_SUFFIX}))
            return true;
    }
    m_path.pop_back();
    return false;
}

void TreeSearch::accept(const Step& leaf) {
    m_commandNumber = node(leaf.node).u16CmdSN;
    m_suffixes.clear();
    for (const Step& step : m_path)
        if (node(step.node).b4IsSuffix)
            m_suffixes.push_back(step.suffix);
    if (node(leaf.node).b4IsSuffix)
        m_suffixes.push_back(leaf.suffix);
}
