// A command set for testing the engine and its transports without the instrument behind them.
#pragma once

#include "scpi/scp_api.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace support {

/// The tree has each shape that the instrument's has. Every command records its call, such as "SOUR:FREQ@2(1|kHz)"
/// for SOUR2:FREQ 1,kHz, and a query answers with its own name, unless `bodies` has something else for it to do.
class SmallInstrument {
public:
    SmallInstrument() {
        // "[NAME" is optional and "NAME#" takes a suffix.
        add({{"*IDN?"},
             {"*OPC"},
             {"*TRG"},
             {"DISPlay", {{"[STATe?"}, {"[STATe"}, {"TEXT"}, {"TEXT?"}, {"TEXT", {{"CLEar"}}}}},
             {"OUTPut#", {{"[STATe"}, {"[STATe?"}, {"LOAD"}}},
             {"[SOURce#",
              {{"FREQuency?"},
               {"FREQuency"},
               {"FREQuency", {{"CENTer"}, {"SPAN"}}},
               {"ITEM", {{"WAVE?"}}},
               {"ITEM", {{"WAVE"}}},
               {"ITEM", {{"JUMP"}}},
               {"VOLTage?"},
               {"VOLTage"},
               {"DATA"},
               {"DATA?"}}},
             {"SYSTem", {{"ERRor?"}, {"HOLD"}, {"ECHO?"}}},
             {"INITiate#", {{"[IMMediate", {{"[ALL"}}}}},
             {"ALL", {{"[STATe"}}}},
            "");
        // Comes after add(), which fills both lists.
        m_tree = {6, m_handlers, m_nodes};
        // Replaces the default answer, which would be the query's own name; an empty queue gives
        // the "no error" row.
        bodies["SYST:ERR?"] = [] {
            return SCP_StrOutput(SCP_ReadErrQueue(SCP_GetCurrInterfaceType()).value_or(g_asErrInfo[E0_NO_ERROR]));
        };
        bodies["SYST:ECHO?"] = [] { return SCP_StrOutput(SCP_GetPara().value_or("")); };
    }

    // The result points to this object's m_tree, so the object must outlive every use of it.
    SCPI_MODULE_CFG_STRU config() const {
        SCPI_MODULE_CFG_STRU result;
        result.stCmdTree = {&m_tree, 1};
        return result;
    }

    // Takes and clears under the lock, so a call recorded meanwhile on another thread lands in
    // this batch or the next.
    std::vector<std::string> takeCalls() {
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_calls, {});
    }

    /// By short path. A body returns the handler's result.
    std::map<std::string, pFunc> bodies;
    // record() uses up the parameters before a body runs. A body that reads them, as that of
    // SYST:ECHO? does, finds them only when this is false.
    bool recordsCalls = true;

private:
    // The marks '[' and '#' may stand in the name; add() strips them and turns them into flags.
    struct Keyword {
        std::string name;
        std::vector<Keyword> children = {};
    };

    // Lays the tree out depth first, so a node's first child directly follows it. `prefix` is the
    // short path of the parent with its colon.
    void add(const std::vector<Keyword>& brothers, const std::string& prefix) {
        for (const Keyword& keyword : brothers) {
            parseKeywordNodeStru node;
            node.ps8FullName = keyword.name;
            // "[SOURce#" becomes the full name "SOURce" with both flags set, and the short name
            // "SOUR". A '?' stays in both names.
            node.b4Omit = std::erase(node.ps8FullName, '[') > 0;
            node.b4IsSuffix = std::erase(node.ps8FullName, '#') > 0;
            node.ps8ShortName = node.ps8FullName;
            std::erase_if(node.ps8ShortName, [](char c) { return c >= 'a' && c <= 'z'; });
            node.u8Leaf = keyword.children.empty();
            // For a leaf this is the index of the handler that is added just below.
            node.u16CmdSN = static_cast<u16>(m_handlers.size());
            // Kept as an index, since the recursion grows m_nodes and may move its elements.
            const size_t index = m_nodes.size();
            if (node.u8Leaf)
                m_handlers.emplace_back([this, path = prefix + node.ps8ShortName] { return run(path); });
            else
                node.s16Child = static_cast<s16>(index + 1);
            m_nodes.push_back(node);
            add(keyword.children, prefix + node.ps8ShortName + ":");
            // Known only after the whole subtree is stored. DISPlay is node 3, its descendants are
            // 4 to 9, so its brother is 10. The last of the brothers keeps the default. Addresses
            // are compared because names such as TEXT occur twice.
            if (&keyword != &brothers.back())
                m_nodes[index].s16Brother = static_cast<s16>(m_nodes.size());
        }
    }

    s32 run(const std::string& path) {
        if (recordsCalls)
            record(path);
        s32 result = SCP_OK;
        if (const auto body = bodies.find(path); body != bodies.end())
            result = body->second();
        else if (path.ends_with('?'))
            result = SCP_StrOutput(path);
        // Done here for every handler, so a body must not notify by itself; a failed command is
        // not reported as done.
        if (result == SCP_OK)
            SCP_ExecuteDoneNotify();
        return result;
    }

    void record(std::string call) {
        if (const s32 suffix = SCP_GetKeywordMantissa(0); suffix != SCP_NO_SUFFIX)
            call.append("@").append(std::to_string(suffix));
        // Turns into '|' with the first parameter, so a '(' that is still there at the end means
        // that there were none and no bracket needs closing.
        char separator = '(';
        while (const auto parameter = SCP_GetPara())
            call.append(1, std::exchange(separator, '|')).append(*parameter);
        // Locked only once the text is complete, so the engine is never called with the lock held.
        const std::lock_guard lock(m_mutex);
        m_calls.push_back(separator == '(' ? call : call + ")");
    }

    std::vector<parseKeywordNodeStru> m_nodes;
    std::vector<pFunc> m_handlers;
    SCP_CMD_TREE_STRU m_tree;
    std::mutex m_mutex;
    std::vector<std::string> m_calls;
};

} // namespace support
