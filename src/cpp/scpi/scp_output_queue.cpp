// A finished reply waits in its slot until the transport has fetched it.
#include "scpi/scp_interface.h"

#include <algorithm>
#include <utility>

namespace {

/// On a byte stream every query is answered in turn. Elsewhere the host asks for each reply, and what it gets must not
/// depend on whether the parser has reached a later message, which interrupts that reply.
bool canFetch(const SCP_INTERFACE_INFO_S& connection) {
    const bool isStream = connection.eType == SCP_LAN_SOCKET || connection.eType == SCP_BUS;
    // A running message bars every transport, since the parser owns the slot's registers then and
    // a fetch that empties the reply changes them.
    return !connection.isRunning && (isStream || connection.inQueue.waiting.empty());
}

} // namespace

void SCP_WriteOutputQueue(SCP_INTERFACE_INFO_S& connection, std::string reply) {
    connection.OutQueue = {std::move(reply), 0};
    // Stays true after the reply is fetched, so a later fetch reports no data instead of asking
    // the transport to wait.
    connection.u8IsReadyData = true;
    SCP_setEvtRegUnitBit(connection.stReg, g_stRegStatByte, SCP_STB_MESSAGE_AVAILABLE);
}

bool SCP_ClearOutQueue(SCP_INTERFACE_INFO_S& connection) {
    connection.u32HostFetchLen = 0;
    SCP_resetEvtRegUnitBit(connection.stReg, g_stRegStatByte, SCP_STB_MESSAGE_AVAILABLE);
    // The exchanged buffer lives until the end of this statement, so the view that unread returns
    // is still valid when it is tested.
    return !std::exchange(connection.OutQueue, {}).unread().empty();
}

// Gives the length of the whole reply, including what has been fetched, even while the parser is
// running. For a reply of 100 with 40 fetched this is 100, where SCP_GetTotalTxLen gives 60 or,
// while fetching is barred, 0.
u32 SCP_GetOutBufLen(s32 slot) {
    const auto lock = SCP_Lock();
    const SCP_INTERFACE_INFO_S* connection = SCP_Engine().openSlot(slot);
    return connection ? static_cast<u32>(connection->OutQueue.reply.size()) : 0;
}

u32 SCP_GetTotalTxLen(s32 slot) {
    const auto lock = SCP_Lock();
    const SCP_INTERFACE_INFO_S* connection = SCP_Engine().openSlot(slot);
    return connection && canFetch(*connection) ? static_cast<u32>(connection->OutQueue.unread().size()) : 0;
}

// The first length stands until it is used up or cleared: 64 followed by 32 leaves 64.
void SCP_SetHostFetchLen(u32 u32Length, s32 slot) {
    const auto lock = SCP_Lock();
    SCP_INTERFACE_INFO_S* connection = SCP_Engine().openSlot(slot);
    if (connection && connection->u32HostFetchLen == 0)
        connection->u32HostFetchLen = u32Length;
}

s32 SCP_TxData2IOBuf(std::span<char> destination, s32 slot) {
    const auto lock = SCP_Lock();
    // Both USB types share one slot.
    SCP_INTERFACE_INFO_S* connection = SCP_Engine().openSlot(slot == SCP_USB_NO_TMC_HDR ? SCP_USB_WITH_TMC_HDR : slot);
    if (!connection)
        return SCP_TX_DATA_INVALID_PTR;
    if (destination.empty())
        return 0;
    // Covers a parser still at work, a later message that will interrupt the reply, and a
    // connection that has had no reply yet.
    if (!canFetch(*connection) || !connection->u8IsReadyData)
        return SCP_TX_DATA_WAIT_DATA;
    SCP_OUT_BUF_S& output = connection->OutQueue;
    if (output.unread().empty())
        return SCP_TX_DATA_NO_DATA;

    u32& limit = connection->u32HostFetchLen;
    // With a reply of 100, a limit of 64 and room for 50, the first call copies 50 and leaves a
    // limit of 14. The second copies 14 and leaves 0, which lets SCP_SetHostFetchLen set a new
    // one.
    if (limit != 0)
        destination = destination.first(std::min<size_t>(destination.size(), limit));
    const size_t count = output.unread().copy(destination.data(), destination.size());
    output.fetched += count;
    if (limit != 0)
        limit -= static_cast<u32>(count);
    // Clears the message-available bit with the last byte, and the next message then finds nothing
    // unread to interrupt.
    if (output.unread().empty())
        SCP_ClearOutQueue(*connection);
    return static_cast<s32>(count);
}

void SCP_ClearTxState(s32 slot) {
    const auto lock = SCP_Lock();
    if (SCP_INTERFACE_INFO_S* connection = SCP_Engine().openSlot(slot)) {
        connection->u32HostFetchLen = 0;
        // A reply that was partly fetched is dropped, as its start cannot be sent again. One that
        // is still whole stays for the next fetch.
        if (connection->OutQueue.fetched != 0)
            SCP_ClearOutQueue(*connection);
    }
}
