// Configuration and the registry of command sets.
#include "scpi/scp_interface.h"
#include "scpi/scp_sm.h"

namespace {

constexpr size_t MAX_COMMAND_SETS = 10;
constexpr u8 MAX_TREE_DEPTH = 15;

std::array<std::optional<SCP_CMD_TREE_STRU>, MAX_COMMAND_SETS> m_stCmdSetReg;
SCP_CMD_TREE_STRU m_stCurCmdSet;
s32 m_u8CmdSetValue = 0;

} // namespace

s32 SCP_ModuleCfg(const SCPI_MODULE_CFG_STRU& config) {
    if (config.u8CmdTreeSelectNo >= config.stCmdTree.size() || config.u32MaxInterfaceNum == 0 ||
        !config.stCallback.pfunGetErrInfo)
        return -1;

    SCP_Engine().config = config;
    // The records are copied below, so the span is dropped rather than left pointing at the
    // caller's array.
    SCP_Engine().config.stCmdTree = {};
    SCP_InterfaceInit(config.u32MaxInterfaceNum);
    SCP_SmInitial();

    m_stCmdSetReg = {};
    // Sets beyond the tenth are ignored. A set that is refused as too deep stays unregistered,
    // which shows only if it is the one selected.
    for (u8 set = 0; set < std::min(config.stCmdTree.size(), MAX_COMMAND_SETS); ++set)
        SCP_RegisterCmdSet(set, config.stCmdTree[set]);
    return SCP_SelectCmdTree(config.u8CmdTreeSelectNo) == SCP_OK ? SCP_OK : -1;
}

const char* SCP_GetVersionNumber() {
    return "01.01.01.00";
}

s32 SCP_RegisterCmdSet(u8 u8CmdSetNo, const SCP_CMD_TREE_STRU& set) {
    if (u8CmdSetNo >= MAX_COMMAND_SETS || set.u8CmdDepth > MAX_TREE_DEPTH)
        return SCP_REG_CMD_SET_PARA_INVALID;
    // A number keeps its first set until SCP_ModuleCfg() empties the registry.
    if (m_stCmdSetReg[u8CmdSetNo])
        return SCP_REG_CMD_SET_CONFLICT;
    m_stCmdSetReg[u8CmdSetNo] = set;
    return SCP_OK;
}

s32 SCP_SelectCmdTree(s32 set) {
    // A negative number becomes huge here and fails the range test.
    const auto index = static_cast<size_t>(set);
    if (index >= MAX_COMMAND_SETS)
        return SCP_CMD_SET_SEL_INVALID;
    const auto& entry = m_stCmdSetReg[index];
    if (!entry || entry->pfCallback.empty() || entry->pstKeywordTree.empty())
        return SCP_CMD_SET_NOT_AVALIABLE;
    // Reached only after all checks, so a failed selection leaves the current set in force.
    m_stCurCmdSet = *entry;
    m_u8CmdSetValue = set;
    return SCP_OK;
}

s32 SCP_ReadCmdTree() {
    return m_u8CmdSetValue;
}

// The reference stays valid, but its contents change with the next successful selection.
const SCP_CMD_TREE_STRU& SCP_CurCmdSet() {
    return m_stCurCmdSet;
}
