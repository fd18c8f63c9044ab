/*
 * Hands out the connection slots, tracks how long each stays occupied, and owns the one engine
 * object that all threads share. SCP_InterfaceAlloc opens a slot and SCP_InterfaceFree closes it,
 * but a closed slot stays used until its waiting messages have run. Closing and the parser
 * therefore both call releaseIfUnused, and whichever comes last empties the slot. Pointers from
 * usedSlot and openSlot are to be used under the lock. The served slot is the one whose message
 * the parser took last.
 */
#include "scpi/scp_interface.h"

#include <algorithm>

namespace {

constexpr s32 NO_SLOT = -1;

/// A LAN connection in one of these would pass for that transport; in slot 6, for the front panel.
bool isReserved(s32 slot) {
    return slot == SCP_USB_WITH_TMC_HDR || slot == SCP_GPIB || slot == SCP_BUS;
}

s32 freeSlotFor(SCP_ENGINE_S& engine, SCP_INTERFACE_TYPE_EN eType) {
    const auto count = static_cast<s32>(engine.g_pstInterfaceInfo.size());
    // These transports have a fixed slot whose number is their type, so a second connection of the
    // same type gets none. LAN connections take the lowest free slot that is not reserved.
    if (eType != SCP_LAN_VXI && eType != SCP_LAN_SOCKET)
        return eType >= 0 && eType < count && !engine.usedSlot(eType) ? eType : NO_SLOT;
    for (s32 slot = 0; slot < count; ++slot)
        if (!isReserved(slot) && !engine.usedSlot(slot))
            return slot;
    return NO_SLOT;
}

} // namespace

SCP_ENGINE_S& SCP_Engine() {
    // Never destroyed: its threads run until the process ends.
    static auto& engine = *new SCP_ENGINE_S;
    return engine;
}

SCP_INTERFACE_INFO_S* SCP_ENGINE_S::usedSlot(s32 slot) {
    // A negative number becomes a huge index here, so the one comparison below rejects it as well.
    const auto index = static_cast<size_t>(slot);
    return index < g_pstInterfaceInfo.size() && g_pstInterfaceInfo[index].isUsed() ? &g_pstInterfaceInfo[index]
                                                                                   : nullptr;
}

// Leaves out a closed slot that still has messages to run, so such a slot takes no more input and
// gives no more output.
SCP_INTERFACE_INFO_S* SCP_ENGINE_S::openSlot(s32 slot) {
    SCP_INTERFACE_INFO_S* connection = usedSlot(slot);
    return connection && connection->isOpen ? connection : nullptr;
}

void SCP_INTERFACE_INFO_S::releaseIfUnused() {
    if (isUsed())
        return;
    SCP_INTERFACE_INFO_S fresh;
    // The registers outlive the connection, but its error queue and reply do not, so the two
    // status bits that announce them must be cleared.
    fresh.stReg = stReg;
    SCP_resetEvtRegUnitBit(fresh.stReg, g_stRegStatByte, SCP_STB_ERROR_QUEUE);
    SCP_resetEvtRegUnitBit(fresh.stReg, g_stRegStatByte, SCP_STB_MESSAGE_AVAILABLE);
    std::swap(*this, fresh);
}

void SCP_InterfaceInit(u32 u32InterfaceMaxNum) {
    const auto lock = SCP_Lock();
    SCP_ENGINE_S& engine = SCP_Engine();
    SCP_INTERFACE_INFO_S unused;
    SCP_setEvtRegUnitBit(unused.stReg, g_stRegStdEvt, SCP_EVT_POWER_ON);
    // Replaces all slots, so no pointer or reference to a slot from before this call may be used
    // after it.
    engine.g_pstInterfaceInfo.assign(u32InterfaceMaxNum, unused);
    engine.m_stInterfaceQueue.clear();
    engine.hasMessages = false;
    engine.g_s32CurrInterfaceType = 0;
}

s32 SCP_InterfaceAlloc(SCP_INTERFACE_TYPE_EN eType, const SCP_SLOT_SIZES_S& sizes) {
    const auto lock = SCP_Lock();
    SCP_ENGINE_S& engine = SCP_Engine();
    const s32 slot = freeSlotFor(engine, eType);
    if (slot == NO_SLOT)
        return NO_SLOT;

    SCP_INTERFACE_INFO_S& connection = engine.g_pstInterfaceInfo[static_cast<size_t>(slot)];
    connection.eType = eType;
    // Counting up first makes the first number 1 and keeps 0 for "no connection". A reused slot
    // gets a new number, which tells its connections apart.
    connection.connection = ++engine.connectionsOpened;
    connection.sizes = sizes;
    connection.isOpen = true;
    // The host's callback runs under the lock here, so it must not call anything that takes the
    // lock.
    if (const auto loadRegisters = engine.config.stCallback.pfunGetRegisterValue)
        loadRegisters(connection.stReg, eType);
    else
        SCP_clearRegs(connection.stReg);
    return slot;
}

// If a message is running or waiting, the slot is only marked closed and the parser releases it
// later. A second call for the same slot finds it no longer open and does nothing.
void SCP_InterfaceFree(s32 slot) {
    const auto lock = SCP_Lock();
    if (SCP_INTERFACE_INFO_S* connection = SCP_Engine().openSlot(slot)) {
        connection->isOpen = false;
        connection->releaseIfUnused();
    }
}

s32 SCP_GetCurrInterfaceType() {
    return SCP_Engine().g_s32CurrInterfaceType;
}

u64 SCP_GetServedConnection() {
    const auto lock = SCP_Lock();
    return SCP_Engine().servedSlot().connection;
}

void SCP_InterfaceSendsNoMore(s32 slot) {
    const auto lock = SCP_Lock();
    if (SCP_INTERFACE_INFO_S* connection = SCP_Engine().openSlot(slot))
        connection->sendsNoMore = true;
}

// Goes by the connection number, not the slot, so a newer connection in the same slot does not
// count for an older one.
bool SCP_ConnectionInUse(u64 connection) {
    const auto lock = SCP_Lock();
    return connection != 0 &&
           std::ranges::any_of(SCP_Engine().g_pstInterfaceInfo, [&](const SCP_INTERFACE_INFO_S& slot) {
               // Once the client has ended its side, an open slot alone is not enough: a message
               // must be running or waiting.
               const bool mayBringMore = slot.isOpen && !slot.sendsNoMore;
               return slot.connection == connection &&
                      (mayBringMore || slot.isRunning || !slot.inQueue.waiting.empty());
           });
}

SCP_INTERFACE_TYPE_EN SCP_GetCurrInterfaceEm() {
    const auto lock = SCP_Lock();
    return SCP_Engine().servedSlot().eType;
}

// Changes the transport recorded for the slot, not which slot is served. A message already running
// keeps the type that it started with.
s32 SCP_SetCurrInterfaceType(s32 slot, SCP_INTERFACE_TYPE_EN eType) {
    const auto lock = SCP_Lock();
    SCP_INTERFACE_INFO_S* connection = SCP_Engine().openSlot(slot);
    if (!connection)
        return -1;
    connection->eType = eType;
    return SCP_OK;
}

// Takes no lock: the parser thread owns these registers while a message runs, and
// SCP_WriteErrorQueue sets an event with the lock already held.
SCP_REGS_INFO_STRU& SCP_ServedRegs() {
    return SCP_Engine().servedSlot().stReg;
}

void SCP_SetEvent(SCP_STD_EVENT_EN event) {
    SCP_setEvtRegUnitBit(SCP_ServedRegs(), g_stRegStdEvt, event);
}
