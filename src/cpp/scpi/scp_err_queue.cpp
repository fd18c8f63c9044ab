// The error queues. They are written and read on the parser thread; any thread may count their entries.
#include "scpi/scp_interface.h"

// When the queue is full the text is dropped and SCP_QUEUE_FULL comes back, though pfunErrProcess
// is still called. The overflow row is fetched before the lock is taken, so that no host callback
// runs under it.
s32 SCP_WriteErrorQueue(std::string_view text) {
    const char* overflowRow = SCP_Engine().config.stCallback.pfunGetErrInfo(SCP_CALLBACK_ERR_QUEUE_OVERFLOW);
    auto lock = SCP_Lock();
    SCP_INTERFACE_INFO_S& connection = SCP_Engine().servedSlot();
    const size_t capacity = connection.sizes.u32ErrQueueNum;
    const bool isFull = connection.ErrQueue.size() >= capacity;
    if (!isFull) {
        // The last free place goes to the overflow row instead of the new text. With a capacity of
        // 10, nine errors are kept as given, the tenth becomes the overflow row and later ones are
        // refused.
        if (connection.ErrQueue.size() + 1 == capacity) {
            text = overflowRow;
            SCP_SetEvent(SCP_EVT_DEVICE_ERROR);
        }
        // A row without text queues nothing and informs nobody; the lock is released by its
        // destructor.
        if (text.empty())
            return SCP_OK;
        connection.ErrQueue.emplace_back(text);
        SCP_setEvtRegUnitBit(connection.stReg, g_stRegStatByte, SCP_STB_ERROR_QUEUE);
    }
    lock.unlock();

    if (!isFull)
        SCP_Inform(&SCP_CALLBACK_S::pfunSetGlobalErrFlag, true);
    SCP_Inform(&SCP_CALLBACK_S::pfunErrProcess);
    return isFull ? SCP_QUEUE_FULL : SCP_OK;
}

void SCP_QueueEngineError(SCP_CALLBACK_ERR_CODE_EM kind) {
    SCP_WriteErrorQueue(SCP_Engine().config.stCallback.pfunGetErrInfo(kind));
}

void SCP_RaiseError(SCP_ERR_DEF_EN row, SCP_STD_EVENT_EN event) {
    SCP_WriteErrorQueue(g_asErrInfo[row]);
    SCP_SetEvent(event);
}

// An unused slot and an empty queue both give nullopt. The status bit stays set until the last
// entry has gone.
std::optional<std::string> SCP_ReadErrQueue(s32 slot) {
    auto lock = SCP_Lock();
    SCP_INTERFACE_INFO_S* connection = SCP_Engine().usedSlot(slot);
    if (!connection || connection->ErrQueue.empty())
        return std::nullopt;
    std::string text = std::move(connection->ErrQueue.front());
    connection->ErrQueue.pop_front();
    if (connection->ErrQueue.empty())
        SCP_resetEvtRegUnitBit(connection->stReg, g_stRegStatByte, SCP_STB_ERROR_QUEUE);
    lock.unlock();

    // SCP_GetGeneralErrNum takes the lock itself, and the mutex is not recursive, hence the unlock
    // above. The host's flag covers all slots: emptying one slot leaves it set while another still
    // holds an error.
    if (SCP_GetGeneralErrNum() == 0) {
        SCP_Inform(&SCP_CALLBACK_S::pfunSetGlobalErrFlag, false);
        SCP_Inform(&SCP_CALLBACK_S::pfunErrCleanProcess);
    }
    return text;
}

// Reading entry by entry lets the status bit and the host's callbacks follow as in a normal read.
// A queue that was already empty causes no callback.
void SCP_ClearErrQueue(s32 slot) {
    while (SCP_ReadErrQueue(slot)) {
    }
}

// Here nullopt means an unused slot, and 0 a used one without errors.
std::optional<u32> SCP_GetErrNum(s32 slot) {
    const auto lock = SCP_Lock();
    const SCP_INTERFACE_INFO_S* connection = SCP_Engine().usedSlot(slot);
    if (!connection)
        return std::nullopt;
    return static_cast<u32>(connection->ErrQueue.size());
}

s32 SCP_GetGeneralErrNum() {
    const auto lock = SCP_Lock();
    size_t count = 0;
    for (const SCP_INTERFACE_INFO_S& connection : SCP_Engine().g_pstInterfaceInfo)
        count += connection.ErrQueue.size();
    return static_cast<s32>(count);
}
