#include "scpi/scpifunc/scpiInterface/vxi_link_table.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace {

constexpr size_t MAX_LINKS = 6;

struct vxiMangeStru {
    s32 s32ScpiId = VXI_NONE;
    s32 s32VxiId = VXI_NONE;
    platform::Wakeup m_psemvxiWriteInform;
};

std::mutex tableMutex;

std::array<vxiMangeStru, MAX_LINKS>& stVxiInterface() {
    static auto& table = *new std::array<vxiMangeStru, MAX_LINKS>; // outlives the threads that use it
    return table;
}

vxiMangeStru* findEntry(s32 vxiMangeStru::*field, s32 id) {
    auto& table = stVxiInterface();
    const auto entry = std::find_if(table.begin(), table.end(), [&](const auto& each) { return each.*field == id; });
    return entry != table.end() ? &*entry : nullptr;
}

const platform::Wakeup* semaphoreOf(s32 vxiMangeStru::*field, s32 id) {
    const std::lock_guard lock(tableMutex);
    const vxiMangeStru* entry = id != VXI_NONE ? findEntry(field, id) : nullptr;
    return entry ? &entry->m_psemvxiWriteInform : nullptr;
}

} // namespace

void VXI_Interface_Init() {
    const std::lock_guard lock(tableMutex);
    stVxiInterface() = {};
}

s32 vxiScpiIdGet(s32 s32LinkId) {
    const std::lock_guard lock(tableMutex);
    const vxiMangeStru* entry = findEntry(&vxiMangeStru::s32VxiId, s32LinkId);
    if (!entry)
        return VXI_NONE;
    return s32LinkId == VXI_NONE ? static_cast<s32>(entry - stVxiInterface().data()) : entry->s32ScpiId;
}

void vxiBindScpiLinkId(s32 s32Index, s32 s32LinkId, s32 s32ScpiId) {
    const std::lock_guard lock(tableMutex);
    vxiMangeStru& entry = stVxiInterface().at(static_cast<size_t>(s32Index));
    entry.s32VxiId = s32LinkId;
    entry.s32ScpiId = s32ScpiId;
}

void vxiUnBindScpiLinkId(s32 s32LinkId, s32 s32ScpiId) {
    const std::lock_guard lock(tableMutex);
    vxiMangeStru* entry = findEntry(&vxiMangeStru::s32VxiId, s32LinkId);
    if (entry && entry->s32ScpiId == s32ScpiId)
        entry->s32VxiId = entry->s32ScpiId = VXI_NONE;
}

const platform::Wakeup* vxiSemLinkIdGet(s32 s32LinkId) { return semaphoreOf(&vxiMangeStru::s32VxiId, s32LinkId); }

const platform::Wakeup* vxiSemScpiIdGet(s32 s32ScpiId) { return semaphoreOf(&vxiMangeStru::s32ScpiId, s32ScpiId); }
