// The engine's connection slots and the state that its threads share. Private to the engine.
#pragma once

#include "scpi/scp_api.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

struct SCP_MESSAGE_S {
    std::string text;
    bool overrun = false; ///< the text was too long and is gone
};

struct SCP_IN_BUF_S {
    std::deque<SCP_MESSAGE_S> waiting;
    size_t waitingBytes = 0;
    SCP_MESSAGE_S unfinished;
};

/// The reply of a connection's last message, as it goes on the wire.
struct SCP_OUT_BUF_S {
    std::string reply;
    size_t fetched = 0;

    std::string_view unread() const { return std::string_view(reply).substr(fetched); }
};

struct SCP_INTERFACE_INFO_S {
    SCP_INTERFACE_TYPE_EN eType = SCP_LAN_SOCKET;
    u64 connection = 0; ///< the number of the connection that has the slot; 0 while none has
    SCP_SLOT_SIZES_S sizes;
    bool isOpen = false;
    bool sendsNoMore = false; ///< its client has ended its side: the messages that it sent are all taken
    bool isRunning = false;   ///< the parser is at one of its messages
    bool m_u8ExecuteAbort_Flag = false;
    bool u8IsReadyData = false; ///< a message has left a reply since the slot was opened

    SCP_IN_BUF_S inQueue;
    SCP_OUT_BUF_S OutQueue;
    u32 u32HostFetchLen = 0; ///< 0 for no limit
    std::deque<std::string> ErrQueue;
    /// Outlives the connection. While isRunning, it belongs to the parser thread, which needs no lock for it.
    SCP_REGS_INFO_STRU stReg;

    bool isUsed() const { return isOpen || isRunning || !inQueue.waiting.empty(); }

    /// Gives up all that a connection had, once it is closed and its last message has run.
    void releaseIfUnused();
};

struct SCP_ENGINE_S {
    /// Constant while threads run. Its stCmdTree is not kept.
    SCPI_MODULE_CFG_STRU config;

    /// Guards the slots and their order of service. It is the innermost lock and is never held for long.
    std::mutex m_pScpLock;
    std::condition_variable messageArrived;
    std::vector<SCP_INTERFACE_INFO_S> g_pstInterfaceInfo{config.u32MaxInterfaceNum};
    std::deque<s32> m_stInterfaceQueue;    ///< the slot of each waiting message, oldest first
    std::atomic<bool> hasMessages = false; ///< a hint, for a look at the queue without the lock
    std::atomic<s32> g_s32CurrInterfaceType = 0;
    u64 connectionsOpened = 0; ///< guarded by m_pScpLock

    /// Null unless the slot is open or still has messages to run.
    SCP_INTERFACE_INFO_S* usedSlot(s32 slot);
    SCP_INTERFACE_INFO_S* openSlot(s32 slot);
    SCP_INTERFACE_INFO_S& servedSlot() { return g_pstInterfaceInfo[static_cast<size_t>(g_s32CurrInterfaceType)]; }
};

SCP_ENGINE_S& SCP_Engine();

[[nodiscard]] inline std::unique_lock<std::mutex> SCP_Lock() {
    return std::unique_lock(SCP_Engine().m_pScpLock);
}

/// Calls one of the host's callbacks, if it has that one.
template <class Callback, class... Arguments>
void SCP_Inform(Callback SCP_CALLBACK_S::*entry, Arguments... arguments) {
    if (const Callback callback = SCP_Engine().config.stCallback.*entry)
        callback(arguments...);
}

void SCP_InterfaceInit(u32 u32InterfaceMaxNum);

/// Takes the oldest message of a slot that has one. The caller holds the lock.
SCP_MESSAGE_S SCP_ReadInputQueue(SCP_INTERFACE_INFO_S& connection);

/// Drops the reply and returns whether any of it was unread. The caller holds the lock.
bool SCP_ClearOutQueue(SCP_INTERFACE_INFO_S& connection);
/// Offers a reply to the transport. The caller holds the lock.
void SCP_WriteOutputQueue(SCP_INTERFACE_INFO_S& connection, std::string reply);

/// Queues the host's row for one of the engine's own errors.
void SCP_QueueEngineError(SCP_CALLBACK_ERR_CODE_EM kind);
/// Sets a bit of the served connection's standard event register.
void SCP_SetEvent(SCP_STD_EVENT_EN event);

/// The selected command set; an empty one while there is none.
const SCP_CMD_TREE_STRU& SCP_CurCmdSet();
