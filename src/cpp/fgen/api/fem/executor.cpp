#include "fgen/api/fem/executor.h"

#include "fgen/api/fem/argument.h"

std::vector<const stMessageEntry*> CExecutor::findEntries(int cmd, int apiDir) const {
    std::vector<MessageTable> tables;
    getEntries(tables);

    std::vector<const stMessageEntry*> rows;
    for (const MessageTable table : tables) {
        for (const stMessageEntry& row : table) {
            if (row.cmd == cmd && apiDir == API_ANY)
                return {&row};
            if (row.cmd == cmd && (row.apiDir & apiDir) != 0)
                rows.push_back(&row);
        }
        if (!rows.empty())
            break;
    }
    return rows;
}

const stMessageEntry* CExecutor::getEntry(int cmd, int apiDir) const {
    const auto rows = findEntries(cmd, apiDir);
    return rows.empty() ? nullptr : rows.front();
}

ApiStatus CExecutor::onDoCmd(int cmd, CArgument& val, int apiDir, CArgument& valOut) {
    const auto rows = findEntries(cmd, apiDir);
    ApiStatus result = rows.empty() ? API_ERR_INVALID_CONFIG : API_OK;
    for (const stMessageEntry* row : rows) {
        const ApiStatus status = onExec(*row, val, valOut);
        if (row->apiDir == API_GET)
            return status;
        if (status != API_OK)
            result = status;
    }
    return result;
}

ApiStatus CExecutor::onDoCmd(int cmd, CArgument& val, int apiDir) {
    CArgument valOut;
    const ApiStatus status = onDoCmd(cmd, val, apiDir, valOut);
    if (apiDir == API_GET && status == API_OK)
        val = valOut;
    return status;
}

ApiStatus CExecutor::onExec(const stMessageEntry& entry, CArgument& val, CArgument& valOut) {
    return entry.apiProc != nullptr ? entry.apiProc(*this, val, valOut) : API_ERR_INVALID_CONFIG;
}
