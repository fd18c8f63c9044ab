// REGister: raw access to the chips of a channel's card, past the driver's cache. For service work.
#include "fgen/api/source/source.h"
#include "fgen/ivifgen/Dev2Drv/direct_access.h"
#include "scpi/scpifunc/adapter_frame.h"

#include <charconv>

namespace {

/// The high byte of an address chooses the chip, the low byte its register.
enum Page : u32 {
    PAGE_DAC = 0xFC00,
    PAGE_OFFSET_DAC = 0xFD00,
    PAGE_FRONT_END = 0xFE00,
    PAGE_POWER_AMPLIFIER = 0xFF00,
};
constexpr u32 PAGE_MASK = 0xFF00;
constexpr u32 REGISTER_MASK = 0x00FF;

constexpr std::string_view HEX_PREFIX = "0X";

/// The low 32 bits of the digits behind a prefix, which is not read.
std::optional<u32> readHex(Param param) {
    if (!param || param->size() <= HEX_PREFIX.size())
        return std::nullopt;
    const char* end = param->data() + param->size();
    u64 value = 0;
    const auto result = std::from_chars(param->data() + HEX_PREFIX.size(), end, value, 16);
    return result.ec == std::errc() && result.ptr == end ? std::optional(static_cast<u32>(value)) : std::nullopt;
}

/// 0, which is on no page, for a text that is neither hexadecimal nor decimal.
u32 readAddress(std::string_view text) {
    if (upperCase(text).starts_with(HEX_PREFIX))
        return readHex(text).value_or(0);
    return saturate<u32>(leadingNumber(text, 1).value_or(0));
}

s32 writeRegister(const CApiSource& source, u32 address, u32 value) {
    const s32 card = source.m_s32ViCard;
    switch (address & PAGE_MASK) {
    case PAGE_DAC:
        IviFgen_AttrDAC_WriteDevice(card, address & REGISTER_MASK, value);
        return ADAPTER_DONE;
    case PAGE_OFFSET_DAC:
        IviFgen_AttrDACOffset_WriteDevice(card, source.m_s32IviChan, static_cast<s32>(value));
        return ADAPTER_DONE;
    case PAGE_FRONT_END:
        IviFgen_AttrKavelAfe_WriteDevice(card, source.m_s32IviChan, address & REGISTER_MASK, value);
        return ADAPTER_DONE;
    case PAGE_POWER_AMPLIFIER:
        IviFgen_AttrKavelPa_WriteDevice(card, source.m_s32IviChan, address & REGISTER_MASK, value);
        return ADAPTER_DONE;
    default:
        return ADAPTER_REFUSED;
    }
}

s32 replyRegister(const CApiSource& source, u32 address) {
    const u32 page = address & PAGE_MASK;
    if (page != PAGE_FRONT_END && page != PAGE_POWER_AMPLIFIER)
        return ADAPTER_REFUSED;
    const auto read = page == PAGE_FRONT_END ? IviFgen_AttrKavelAfe_ReadDevice : IviFgen_AttrKavelPa_ReadDevice;
    return replyInteger(read(source.m_s32ViCard, source.m_s32IviChan, address & REGISTER_MASK));
}

} // namespace

s32 SCPISourRegTestSet(const Command& command) {
    return with<CApiSource>(command, [&](CApiSource& source) {
        const auto address = readHex(command[0]);
        const auto value = readHex(command[1]);
        return address && value ? writeRegister(source, *address, *value) : ADAPTER_REFUSED;
    });
}

s32 SCPISourRegTestQuery(const Command& command) {
    const auto body = [&](CApiSource& source) { return replyRegister(source, readAddress(command[0].value_or(""))); };
    return with<CApiSource>(command, body, ADAPTER_REFUSED);
}
