// The SYSTem:COMMunicate, SYSTem:MAC and LXI commands.

#include "io/client/ui_report.h"
#include "scpi/scpifunc/adapter_frame.h"
#include "utility/io/io.h"
#include "utility/utility.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>

namespace {

constexpr u32 LOOPBACK_NETWORK = 127;
constexpr u32 LAST_UNICAST_NETWORK = 223;
constexpr size_t MAX_NAME_LENGTH = 28;
constexpr size_t MAC_LENGTH = 17;

/// Four dotted numbers from 0 to 255, with blanks around the whole. The first is the most significant byte.
std::optional<u32> SCPIIPAddrAtou(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    text = text.substr(0, text.find_last_not_of(' ') + 1);
    const char* next = text.data();
    const char* const end = next + text.size();
    u32 address = 0;
    for (size_t index = 0; index < sizeof address; ++index) {
        if (index > 0 && (next == end || *next++ != '.'))
            return std::nullopt;
        u8 number = 0;
        const auto read = std::from_chars(next, end, number);
        if (read.ec != std::errc())
            return std::nullopt;
        address = address << 8 | number;
        next = read.ptr;
    }
    return next == end ? std::optional(address) : std::nullopt;
}

RString dotted(u32 address) {
    return formatText("%u.%u.%u.%u", address >> 24, address >> 16 & 0xFF, address >> 8 & 0xFF, address & 0xFF);
}

bool isUnicast(u32 address) {
    const u32 network = address >> 24;
    return network != 0 && network != LOOPBACK_NETWORK && network <= LAST_UNICAST_NETWORK;
}

bool isMask(u32 mask) { return std::countl_one(mask) == std::popcount(mask); }

std::optional<u32> readAddress(const Command& command) { return SCPIIPAddrAtou(command[0].value_or("")); }

/// A valid address is ignored unless static addressing is pending or the front panel sends it.
template <auto Setter>
s32 setAddress(const Command& command, bool (*isValid)(u32)) {
    return with<CApiIO>(command, [&](CApiIO& io) {
        const auto address = readAddress(command);
        if (!address || !isValid(*address))
            return ADAPTER_REFUSED;
        if (io.staticAddressPending() || servingFrontPanel())
            (io.*Setter)(dotted(*address));
        return ADAPTER_DONE;
    });
}

bool isLabel(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == '-' || isLetterOrDigit(c); });
}

struct NameWarnings {
    UiText length;
    UiText start;
    UiText character;
};

constexpr NameWarnings HOST_NAME = {WARN_HOST_NAME_LENGTH, WARN_HOST_NAME_START, WARN_HOST_NAME_CHARACTER};
constexpr NameWarnings SERVICE_NAME = {WARN_SERVICE_NAME_LENGTH, WARN_SERVICE_NAME_START, WARN_SERVICE_NAME_CHARACTER};

std::optional<UiText> faultOf(std::string_view name, const NameWarnings& warnings) {
    if (name.size() > MAX_NAME_LENGTH)
        return warnings.length;
    if (name.empty() || !isLetterOrDigit(name.front()))
        return warnings.start;
    return isLabel(name) ? std::nullopt : std::optional(warnings.character);
}

/// After a refusal the old name is stored again, so that the front panel shows it in place of what was typed.
template <auto Setter, auto Getter>
s32 setName(const Command& command, const NameWarnings& warnings) {
    const auto fault = faultOf(command[0].value_or(""), warnings);
    if (!fault)
        return setText<Setter>(command);
    return with<CApiIO>(command, [&](CApiIO& io) {
        (io.*Setter)(get<Getter>(io));
        SyncUI_Parm_ForceUpdate(true);
        showWarning(*fault);
        return ADAPTER_REFUSED;
    });
}

/// Six pairs of hexadecimal digits, separated by colons or hyphens; given back with colons.
std::optional<RString> readMac(std::string_view text) {
    if (text.size() != MAC_LENGTH)
        return std::nullopt;
    RString mac(text);
    std::replace(mac.begin(), mac.end(), '-', ':');
    for (size_t index = 0; index < mac.size(); ++index) {
        const unsigned char character = mac[index];
        if (index % 3 == 2 ? character != ':' : std::isxdigit(character) == 0)
            return std::nullopt;
    }
    return mac;
}

} // namespace

// clang-format off
s32 SCPISystCommLANDhcpStatSet(const Command& c)     { return setKeyword<&CApiIO::ApiIO_SetDhcp>(c, ON_OFF); }
s32 SCPISystCommLANDhcpStatQuery(const Command& c)   { return queryKeyword<&CApiIO::ApiIO_GetDhcp>(c, ON_OFF); }
s32 SCPISystCommLANAutoStatSet(const Command& c)     { return setKeyword<&CApiIO::ApiIO_SetAutoIp>(c, ON_OFF); }
s32 SCPISystCommLANAutoStatQuery(const Command& c)   { return queryKeyword<&CApiIO::ApiIO_GetAutoIp>(c, ON_OFF); }
s32 SCPISystCommLANStaticStatSet(const Command& c)   { return setKeyword<&CApiIO::ApiIO_SetStaticIp>(c, ON_OFF); }
s32 SCPISystCommLANStaticStatQuery(const Command& c) { return queryKeyword<&CApiIO::ApiIO_GetStaticIp>(c, ON_OFF); }
s32 SCPILxiIdentifyStatSet(const Command& c)         { return setKeyword<&CApiIO::ApiIO_SetIdentify>(c, ON_OFF); }
s32 SCPILxiIdentifyStatQuery(const Command& c)       { return queryKeyword<&CApiIO::ApiIO_GetIdentify>(c, ON_OFF); }
s32 SCPILxiMDNSStatSet(const Command& c)             { return setKeyword<&CApiIO::ApiIO_SetMdns>(c, ON_OFF); }
s32 SCPILxiMDNSStatQuery(const Command& c)           { return queryKeyword<&CApiIO::ApiIO_GetMdns>(c, ON_OFF); }

s32 SCPISystCommLANSmaskSet(const Command& c)        { return setAddress<&CApiIO::ApiIO_SetMask>(c, isMask); }
s32 SCPISystCommLANDNSServerSet(const Command& c)    { return setAddress<&CApiIO::ApiIO_SetDns>(c, isUnicast); }
s32 SCPISystCommLANIPAddrQuery(const Command& c)     { return queryText<&CApiIO::ApiIO_GetIP>(c); }
s32 SCPISystCommLANSmaskQuery(const Command& c)      { return queryText<&CApiIO::ApiIO_GetMask>(c); }
s32 SCPISystCommLANGateQuery(const Command& c)       { return queryText<&CApiIO::ApiIO_GetGateway>(c); }
s32 SCPISystCommLANDNSServerQuery(const Command& c)  { return queryText<&CApiIO::ApiIO_GetDns>(c); }
s32 SCPISystCommLANHostQuery(const Command& c)       { return queryText<&CApiIO::ApiIO_GetHostName>(c); }
s32 SCPISystCommLANDomQuery(const Command& c)        { return queryText<&CApiIO::ApiIO_GetDomain>(c); }
s32 SCPISystCommLANMacQuery(const Command& c)        { return queryText<&CApiIO::ApiIO_GetMac>(c); }
s32 SCPISystCommUsbInfQuery(const Command& c)        { return queryText<&CApiIO::ApiIO_GetUsbVisaAddress>(c); }
s32 SCPILxiMDNSServQuery(const Command& c)           { return queryText<&CApiIO::ApiIO_GetServiceName>(c); }
s32 SCPILxiMDNSSNameQuery(const Command& c)          { return queryText<&CApiIO::ApiIO_GetResolvedServiceName>(c); }
s32 SCPILxiMDNSHNameQuery(const Command& c)          { return queryText<&CApiIO::ApiIO_GetResolvedHostName>(c); }
s32 SCPISystCommLANCtlQuery(const Command& c)        { return queryNumber<&CApiIO::ApiIO_GetControlPort>(c, asInteger); }
s32 SCPILxiStateQuery(const Command& c)              { return queryNumber<&CApiIO::ApiIO_GetLanStatus>(c, asInteger); }

s32 SCPISystCommLANApply(const Command& c)           { return perform(c, &CApiIO::ApiIO_Apply, !servingFrontPanel()); }
s32 SCPISystCommLANUpdata(const Command& c)          { return perform(c, &CApiIO::ApiIO_Apply, true); }
s32 SCPILxiReset(const Command& c)                   { return perform(c, &CApiIO::ApiIO_LanReset, !servingFrontPanel()); }
s32 SCPILxiRestart(const Command& c)                 { return perform(c, &CApiIO::ApiIO_LanRestart, !servingFrontPanel()); }
// clang-format on

// In any mode, 0.0.0.0 clears the address or the gateway.

s32 SCPISystCommLANIPAddrSet(const Command& command) {
    return readAddress(command) == 0U ? perform(command, &CApiIO::ApiIO_SetIP, platform::NO_ADDRESS)
                                      : setAddress<&CApiIO::ApiIO_SetIP>(command, isUnicast);
}

s32 SCPISystCommLANGateSet(const Command& command) {
    if (readAddress(command) != 0U)
        return setAddress<&CApiIO::ApiIO_SetGateway>(command, isUnicast);
    return with<CApiIO>(command, [](const CApiIO& io) {
        CApiCore::send(io.getId(), UI_LAN_GATEWAY, {RString(platform::NO_ADDRESS)});
        return ADAPTER_DONE;
    });
}

s32 SCPISystCommLANHostSet(const Command& command) {
    return setName<&CApiIO::ApiIO_SetHostName, &CApiIO::ApiIO_GetHostName>(command, HOST_NAME);
}

s32 SCPILxiMDNSServSet(const Command& command) {
    return setName<&CApiIO::ApiIO_SetServiceName, &CApiIO::ApiIO_GetServiceName>(command, SERVICE_NAME);
}

s32 SCPISystCommLANDomSet(const Command& command) {
    return isLabel(command[0].value_or("")) ? setText<&CApiIO::ApiIO_SetDomain>(command) : ADAPTER_REFUSED;
}

s32 SCPISystMacConfigSet(const Command& command) {
    if (!command[0])
        return ADAPTER_NO_PARAMETER;
    const auto mac = readMac(*command[0]);
    if (!mac)
        return ADAPTER_REFUSED;
    // The address belongs to the interface, and the utility service keeps it.
    return serviceOf<CApiIO>() ? perform(command, &CApiUtility::ApiUtility_SaveMac, *mac) : ADAPTER_FAILED;
}
