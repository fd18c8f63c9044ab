#pragma once

#include "include/type/api_types.h"

#include <span>
#include <vector>

class CArgument;
class CExecutor;

/// Parameter ids lie below CMD_SYSTEM_FIRST.
enum SysMessage : int {
    CMD_SYSTEM_FIRST = 65536,
    CMD_SERVICE_INTENT = 65547,
    CMD_SERVICE_INIT = 65549,
    CMD_SERVICE_RST = 65550,
    CMD_SERVICE_CONFIG = 65551,
    CMD_SERVICE_SERIALIN = 65552,
    CMD_SERVICE_SERIALOUT = 65553,
    CMD_SERVICE_START = 65554,
    CMD_SERVICE_TIMEOUT = 65559,
    CMD_SERVICE_PRE_DO = 65563,
    CMD_SERVICE_POST_DO = 65564,
    CMD_ENGINE_TICK = 65573,
};

enum enApiDir : int { API_ANY = 1, API_SET = 2, API_GET = 4, API_SYN = 8, API_WR = API_SET | API_SYN };

/// One row of a service's message table, made with onSet(), onGet() or onSync() of message_entry.h.
struct stMessageEntry {
    int cmd;
    /// Unpacks `val` for the handler, calls it and packs its output into `valOut`.
    ApiStatus (*apiProc)(CExecutor& service, CArgument& val, CArgument& valOut);
    enApiDir apiDir;
};

using MessageTable = std::span<const stMessageEntry>;

/// Finds and runs the rows of a message. The caller holds the instrument lock.
class CExecutor {
public:
    virtual ~CExecutor() = default;

    /// The class's own table.
    virtual MessageTable getCmdEntry() const { return {}; }
    /// Appends the tables that answer for this object, the most derived first.
    virtual void getEntries(std::vector<MessageTable>& maps) const { maps.push_back(getCmdEntry()); }

    /// The matching rows of the first table that has any; with API_ANY only the first row.
    std::vector<const stMessageEntry*> findEntries(int cmd, int apiDir) const;
    const stMessageEntry* getEntry(int cmd, int apiDir) const;

    /// A set runs all its rows and gives the last failure; a get runs its first row.
    /// API_ERR_INVALID_CONFIG when there is no row, or `val` does not hold what the handler takes.
    ApiStatus onDoCmd(int cmd, CArgument& val, int apiDir, CArgument& valOut);
    /// After a successful get, the outputs replace `val`.
    ApiStatus onDoCmd(int cmd, CArgument& val, int apiDir);

private:
    ApiStatus onExec(const stMessageEntry& entry, CArgument& val, CArgument& valOut);
};
