/*
 * Checks the shape of the instrument's command tree, a flat node array whose levels are linked by
 * child and brother indexes. One helper collects the names along a chain of brothers and the other
 * finds a branch by name; the tests compare the results with exact names, order and totals. Adding
 * or removing a command therefore means changing the totals here too.
 */
#include "scpi/scpifunc/scp_cmdtree.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

/// The full names of `first` and its brothers.
std::vector<std::string> level(s16 first) {
    std::vector<std::string> names;
    for (const auto nodes = instrumentCommandTree().pstKeywordTree; first != SCP_NO_NODE;
         first = nodes[first].s16Brother)
        names.push_back(nodes[first].ps8FullName);
    return names;
}

// The search result is dereferenced at once, so the name must belong to a node that has a child.
const parseKeywordNodeStru& firstBranch(std::string_view name) {
    return *std::ranges::find_if(instrumentCommandTree().pstKeywordTree, [&](const parseKeywordNodeStru& node) {
        return node.ps8FullName == name && node.s16Child != SCP_NO_NODE;
    });
}

TEST(CommandTree, HasOneHandlerForEachLeafInOrder) {
    const SCP_CMD_TREE_STRU& tree = instrumentCommandTree();
    size_t leaves = 0;
    for (const parseKeywordNodeStru& node : tree.pstKeywordTree) {
        // A branch carries the number of the next leaf: after three leaves the following node has
        // 3, whichever kind it is.
        EXPECT_EQ(node.u16CmdSN, leaves) << node.ps8FullName;
        leaves += node.u8Leaf ? 1 : 0;
    }
    EXPECT_EQ(leaves, 623U);
    EXPECT_EQ(tree.pfCallback.size(), leaves);
    EXPECT_EQ(tree.pstKeywordTree.size(), 770U);
    EXPECT_THAT(level(0), ElementsAre("*CLS", "*ESE", "*ESE?", "*ESR?", "*IDN?", "*OPC", "*OPC?", "*PSC", "*PSC?",
                                      "*RST", "*SRE", "*SRE?", "*STB?", "*TRG", "*WAI", "*SAV", "*RCL", "DISPlay",
                                      "HCOPy", "MEMory", "MMEMory", "OUTPut", "SOURce", "COUPle", "SYSTem", "TRIGger",
                                      "INITiate", "ABORt", "LXI", "CALibration", "SYNChro", "ALL"));
    EXPECT_EQ(tree.u8CmdDepth, 6);
}

TEST(CommandTree, KeepsLeavesAndBranchesOfOneNameApart) {
    const parseKeywordNodeStru& source = firstBranch("SOURce");
    EXPECT_TRUE(source.b4Omit && source.b4IsSuffix && source.ps8ShortName == "SOUR");
    // CONTinuous and IMMediate each occur twice; joining entries by name would leave three.
    EXPECT_THAT(level(firstBranch("INITiate").s16Child),
                ElementsAre("CONTinuous?", "CONTinuous", "IMMediate", "CONTinuous", "IMMediate"));
    EXPECT_THAT(level(firstBranch("ITEM").s16Child), ElementsAre("WAVE?"));
}

} // namespace
