// MEMory: the state slots
#include "fgen/api/memory/memory.h"

#include "io/client/ui_report.h"
#include "scpi/scpifunc/adapter_frame.h"

namespace {

/// A name up to this length reaches the service, which has a stricter rule and a warning of its own.
constexpr size_t MAX_NAME_PARAM = 256;

std::optional<int> readSlot(Param param) {
    const auto slot = leadingInteger<int>(param.value_or(""));
    return slot >= 0 && slot < CApiMemory::SLOT_COUNT ? slot : std::nullopt;
}

/// Runs `body(memory, slot)` for the slot that the first parameter names.
template <class Body>
s32 withSlot(const Command& command, Body body) {
    const auto slot = readSlot(command[0]);
    return slot ? with<CApiMemory>(command, [&](CApiMemory& memory) { return body(memory, *slot); }) : ADAPTER_REFUSED;
}

s32 resultOf(ApiStatus status) {
    return status == API_ERR_FILE_SAVE_FAIL ? failWith(E250_MASS_STORAGE_ERROR) : ADAPTER_DONE;
}

/// The front panel gets all names after every change, and after a refusal, so that it drops what the user typed.
s32 reportNames(CApiMemory& memory, ApiStatus change) {
    memory.ApiMemory_SetNameIndex(CApiMemory::ALL_SLOTS);
    showValue(SERV_ID_MEMORY, UI_STATE_NAMES, get<&CApiMemory::ApiMemory_GetNameIndex>(memory));
    return resultOf(change);
}

s32 nameSlot(CApiMemory& memory, int slot, Param name) {
    const RString text = name ? RString(unquoted(*name)) : CApiMemory::defaultSlotName(slot);
    if (text.size() > MAX_NAME_PARAM)
        return ADAPTER_REFUSED;
    return reportNames(memory, memory.ApiMemory_SetStateName({slot, text}));
}

s32 replyNames(const Command& command, int index) {
    return with<CApiMemory>(command, [&](CApiMemory& memory) {
        memory.ApiMemory_SetStateNameIndex(index);
        return replyText(get<&CApiMemory::ApiMemory_GetStateNameIndex>(memory));
    });
}

} // namespace

s32 SCPIMemNStatesQuery(const Command& command) { return queryInteger<&CApiMemory::ApiMemory_GetStatesNum>(command); }

s32 SCPIMemStatValQuery(const Command& command) {
    return withSlot(command, [](CApiMemory& memory, int slot) {
        if (memory.ApiMemory_SetStateValid(slot) != API_OK)
            return ADAPTER_REFUSED;
        return replyInteger(get<&CApiMemory::ApiMemory_GetStateValid>(memory), BLANK);
    });
}

s32 SCPIMemStatDel(const Command& command) {
    return withSlot(
        command, [](CApiMemory& memory, int slot) { return reportNames(memory, memory.ApiMemory_DeleteState(slot)); });
}

s32 SCPIMemStatNameQuery(const Command& command) {
    const std::string_view digits = command[0].value_or("");
    if (digits.empty() || !std::ranges::all_of(digits, isDigit))
        return ADAPTER_REFUSED;
    return replyNames(command, leadingInteger<int>(digits).value_or(0));
}

s32 SCPIMemStatNameSet(const Command& command) {
    return withSlot(command, [&](CApiMemory& memory, int slot) { return nameSlot(memory, slot, command[1]); });
}

s32 SCPIMemStatCatQuery(const Command& command) { return replyNames(command, CApiMemory::ALL_SLOTS); }

s32 SCPIMemStatRecAutoSet(const Command& command) {
    const auto on = matchKeyword(command[0], ON_OFF);
    if (!on)
        return ADAPTER_REFUSED;
    return with<CApiMemory>(command, [&](CApiMemory& memory) {
        if (!*on)
            return resultOf(memory.ApiMemory_SetRecallAutoState(false));
        // Slot 0 takes its own name in the same change as the switch; the names go to the front panel first.
        const s32 result = reportNames(memory, memory.ApiMemory_SetRecallAutoStateOn());
        showValue(SERV_ID_MEMORY, UI_POWER_ON_RECALL, get<&CApiMemory::ApiMemory_GetRecallAutoState>(memory));
        return result;
    });
}

s32 SCPIMemStatRecAutoQuery(const Command& command) {
    return queryInteger<&CApiMemory::ApiMemory_GetRecallAutoState>(command);
}
