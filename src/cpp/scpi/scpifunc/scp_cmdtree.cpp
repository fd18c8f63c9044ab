#include "scpi/scpifunc/scp_cmdtree.h"

#include "include/type/rstring.h"
#include "scpi/scpifunc/keywords.h"
#include "scpi/scpifunc/scp_cmd_pro.h"

#include <algorithm>
#include <vector>

namespace {

/// Elsewhere a keyword is one branch, beside a leaf of its own if it also ends a command.
constexpr std::string_view BRANCH_FOR_EACH_CHILD = "ITEM";
constexpr std::string_view LEAF_THAT_IS_A_BRANCH = "CALibration<n>:PHASe";

/// One unlinked node for each keyword of a path such as "[SOURce<n>:]AM[:DEPTh]?".
std::vector<parseKeywordNodeStru> keywordsOf(std::string_view path) {
    std::vector<parseKeywordNodeStru> keywords(1);
    bool bracketed = false;
    for (size_t i = 0; i < path.size(); ++i) {
        parseKeywordNodeStru& keyword = keywords.back();
        if (path[i] == '[' || path[i] == ']') {
            bracketed = path[i] == '[';
        } else if (path[i] == ':') {
            keywords.emplace_back();
        } else if (path[i] == '<') {
            keyword.b4IsSuffix = true;
            i = path.find('>', i);
        } else {
            keyword.b4Omit |= bracketed;
            keyword.ps8FullName += path[i];
        }
    }
    for (parseKeywordNodeStru& keyword : keywords)
        keyword.ps8ShortName = shortForm(keyword.ps8FullName);
    keywords.back().u8Leaf = true;
    return keywords;
}

/// Lays the nodes out depth first, in the order of the rows.
class CommandTree {
public:
    CommandTree() {
        for (const CommandRow& row : commandRows()) {
            if (!row.path.empty())
                add(row);
        }
        record.pfCallback = CmdProcessCallBack;
        record.pstKeywordTree = astKeywordNode;
    }

    SCP_CMD_TREE_STRU record;

private:
    void add(const CommandRow& row) {
        std::vector<parseKeywordNodeStru> keywords = keywordsOf(row.path);
        size_t level = 0;
        while (level + 1 < keywords.size() && continues(level, keywords[level]))
            ++level;
        for (; level < keywords.size(); ++level)
            append(level, std::move(keywords[level]));

        m_lastLeafBranches = row.path.starts_with(LEAF_THAT_IS_A_BRANCH);
        record.u8CmdDepth = std::max(record.u8CmdDepth, static_cast<u8>(keywords.size()));
        CmdProcessCallBack.emplace_back([&row] { return runHandler(row); });
    }

    /// Whether the previous row's node at `level` serves as this branch too.
    bool continues(size_t level, const parseKeywordNodeStru& branch) const {
        if (level >= m_lastPath.size() || branch.ps8FullName == BRANCH_FOR_EACH_CHILD)
            return false;
        const parseKeywordNodeStru& node = astKeywordNode[m_lastPath[level]];
        return node.ps8FullName == branch.ps8FullName && (!node.u8Leaf || m_lastLeafBranches);
    }

    void append(size_t level, parseKeywordNodeStru node) {
        const size_t index = astKeywordNode.size();
        if (level < m_lastPath.size())
            astKeywordNode[m_lastPath[level]].s16Brother = static_cast<s16>(index);
        else if (level > 0)
            astKeywordNode[m_lastPath[level - 1]].s16Child = static_cast<s16>(index);
        m_lastPath.resize(level);
        m_lastPath.push_back(index);
        node.u16CmdSN = static_cast<u16>(CmdProcessCallBack.size());
        astKeywordNode.push_back(std::move(node));
    }

    std::vector<parseKeywordNodeStru> astKeywordNode;
    std::vector<pFunc> CmdProcessCallBack;
    std::vector<size_t> m_lastPath; ///< the nodes from a root to the one appended last
    bool m_lastLeafBranches = false;
};

} // namespace

const SCP_CMD_TREE_STRU& instrumentCommandTree() {
    // Never destroyed: the parser thread uses it until the process ends.
    static const CommandTree& tree = *new CommandTree;
    return tree.record;
}
