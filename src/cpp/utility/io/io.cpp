#include "utility/io/io.h"

#include "fgen/api/fem/message_entry.h"
#include "io/client/ui_report.h"
#include "misc/stream.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "utility/config_file.h"
#include "utility/utility.h"

namespace {

using platform::LanAddresses;

constexpr const char* MDNS_DOMAIN = "local";

/// The bits of the system's IP mode.
enum : u8 { IP_MODE_DHCP = 1, IP_MODE_AUTO = 2, IP_MODE_STATIC = 4 };

struct AddressField {
    const char* key;
    std::string LanAddresses::*member;
    int mid;
};

constexpr AddressField ADDRESS_FIELDS[] = {
    {"ip", &LanAddresses::ip, UI_LAN_ADDRESS},
    {"mask", &LanAddresses::mask, UI_LAN_MASK},
    {"gateway", &LanAddresses::gateway, UI_LAN_GATEWAY},
    {"dns", &LanAddresses::dns, UI_LAN_DNS},
};

} // namespace

CApiIO::CApiIO(const RString& name, int eId) : CApiCore(name, eId) {
    CApiIO::init();
    CApiIO::config();
}

MessageTable CApiIO::getCmdEntry() const {
    static constexpr stMessageEntry _cmdEntry[] = {
        onSync<&CApiIO::init>(CMD_SERVICE_INIT),
        onSync<&CApiIO::rst>(CMD_SERVICE_RST),
        onSync<&CApiIO::config>(CMD_SERVICE_CONFIG),
        onSet<&CApiIO::ApiIO_SetGateway>(UI_LAN_GATEWAY),
    };
    return _cmdEntry;
}

ConfigFile CApiIO::addressFile() {
    return {platform::dataFile("dhcp.ini"),
            {{"DHCP", &m_modes.dhcp},
             {"Auto IP", &m_modes.autoIp},
             {"Static IP", &m_modes.manual},
             {"IP Address", &m_appliedAddresses.ip},
             {"Subnet Mask", &m_appliedAddresses.mask},
             {"Gateway", &m_appliedAddresses.gateway},
             {"DNS", &m_appliedAddresses.dns}}};
}

ConfigFile CApiIO::nameFile() {
    return {platform::dataFile("mdns.ini"),
            {{"mDNS", &m_names.mdns},
             {"Host Name", &m_names.host},
             {"Domain", &m_names.domain},
             {"Service Name", &m_names.service}}};
}

int CApiIO::serialOut(CStream& stream, char& version) {
    version = mVersion;
    for (const AddressField& field : ADDRESS_FIELDS)
        stream.write(field.key, m_addresses.*field.member);
    return API_OK;
}

int CApiIO::serialIn(CStream& stream, char /*version*/) {
    for (const AddressField& field : ADDRESS_FIELDS)
        stream.read(field.key, m_addresses.*field.member);
    return API_OK;
}

void CApiIO::init() {
    CApiIO::rst();
    addressFile().loadOrCreate();
    nameFile().loadOrCreate();
    m_pendingModes = m_modes;
    m_addresses = m_appliedAddresses;
}

void CApiIO::rst() {
    const std::string name = CApiUtility::getSystemModel() + "-" + CApiUtility::getSystemSerial();
    m_pendingModes = m_modes = {};
    m_names = {.host = name, .domain = MDNS_DOMAIN, .service = name};
}

ApiStatus CApiIO::config() {
    API_SetIPMode((m_modes.dhcp ? IP_MODE_DHCP : 0) | (m_modes.autoIp ? IP_MODE_AUTO : 0) |
                  (m_modes.manual ? IP_MODE_STATIC : 0));
    const auto inUse = platform::host().configureLan(m_modes, m_appliedAddresses);
    m_euLanStatus = inUse ? LAN_CONFIGURED : LAN_NO_ADDRESS;
    m_addresses = inUse.value_or(m_appliedAddresses);
    m_resolved = platform::host().announce(m_names);
    return API_OK;
}

ApiStatus CApiIO::ApiIO_SetIP(const RString& address) {
    return storeAndShow(m_addresses.ip, address, getId(), UI_LAN_ADDRESS);
}

ApiStatus CApiIO::ApiIO_SetMask(const RString& mask) {
    return storeAndShow(m_addresses.mask, mask, getId(), UI_LAN_MASK);
}

ApiStatus CApiIO::ApiIO_SetGateway(const RString& address) {
    return storeAndShow(m_addresses.gateway, address, getId(), UI_LAN_GATEWAY);
}

ApiStatus CApiIO::ApiIO_SetDns(const RString& address) {
    return storeAndShow(m_addresses.dns, address, getId(), UI_LAN_DNS);
}

ApiStatus CApiIO::ApiIO_GetGateway(RString& address) const {
    const bool linkLocal = !m_modes.dhcp && m_modes.autoIp;
    return copyOut<RString>(address, linkLocal ? platform::NO_ADDRESS : m_addresses.gateway);
}

ApiStatus CApiIO::ApiIO_Apply(bool bSyncUI) {
    m_modes = m_pendingModes;
    m_appliedAddresses = m_addresses;
    ApiIO_LanRestart(bSyncUI);
    return addressFile().save();
}

ApiStatus CApiIO::ApiIO_LanReset(bool bSyncUI) {
    rst();
    const ApiStatus applied = ApiIO_Apply(bSyncUI);
    const ApiStatus named = nameFile().save();
    return applied != API_OK ? applied : named;
}

ApiStatus CApiIO::ApiIO_LanRestart(bool bSyncUI) {
    config();
    if (bSyncUI)
        reportAll();
    return API_OK;
}

void CApiIO::reportAll() const {
    showValue(getId(), UI_LAN_DHCP, m_modes.dhcp);
    showValue(getId(), UI_LAN_AUTO_IP, m_modes.autoIp);
    showValue(getId(), UI_LAN_STATIC_IP, m_modes.manual);
    for (const AddressField& field : ADDRESS_FIELDS)
        showValue(getId(), field.mid, m_addresses.*field.member);
    showValue(getId(), UI_LAN_HOST_NAME, m_names.host);
    showValue(getId(), UI_LAN_DOMAIN, m_names.domain);
    showValue(getId(), UI_MDNS_SERVICE_NAME, m_names.service);
    showValue(getId(), UI_MDNS, m_names.mdns);
    showValue(getId(), UI_LAN_STATUS, m_euLanStatus);
}

template <class T>
ApiStatus CApiIO::setName(T& member, const std::type_identity_t<T>& value, int mid) {
    const bool changed = member != value;
    storeAndShow(member, value, getId(), mid);
    if (!changed)
        return API_OK;
    m_resolved = platform::host().announce(m_names);
    return nameFile().save();
}

ApiStatus CApiIO::ApiIO_SetHostName(const RString& name) {
    return setName(m_names.host, name, UI_LAN_HOST_NAME);
}

ApiStatus CApiIO::ApiIO_SetDomain(const RString& name) {
    return setName(m_names.domain, name, UI_LAN_DOMAIN);
}

ApiStatus CApiIO::ApiIO_SetServiceName(const RString& name) {
    return setName(m_names.service, name, UI_MDNS_SERVICE_NAME);
}

ApiStatus CApiIO::ApiIO_SetMdns(bool on) {
    return setName(m_names.mdns, on, UI_MDNS);
}

ApiStatus CApiIO::ApiIO_GetResolvedHostName(RString& name) const {
    return copyOut<RString>(name, m_resolved.host + "." + MDNS_DOMAIN);
}

ApiStatus CApiIO::ApiIO_SetIdentify(bool on) {
    return storeAndShow(m_bIdentify, on, getId(), UI_LXI_IDENTIFY);
}

ApiStatus CApiIO::ApiIO_GetControlPort(int& port) const {
    return copyOut<int>(port, platform::settings().scpiPort);
}

ApiStatus CApiIO::ApiIO_GetMac(RString& address) const {
    return copyOut<RString>(address, platform::host().macAddress());
}

ApiStatus CApiIO::ApiIO_GetUsbVisaAddress(RString& address) const {
    return copyOut(address, formatText("USB0::0x%04X::0x%04X::%s::INSTR", USB_VENDOR_ID, USB_PRODUCT_ID,
                                       CApiUtility::getSystemSerial().c_str()));
}
