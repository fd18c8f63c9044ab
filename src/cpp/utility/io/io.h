#pragma once

#include "fgen/api/fem/api_core.h"
#include "platform/host.h"

class ConfigFile;

inline constexpr unsigned USB_VENDOR_ID = 0xF4A7;
inline constexpr unsigned USB_PRODUCT_ID = 0x0A46;

enum TLanStatusEnum : int { LAN_NO_ADDRESS, LAN_CONFIGURED };

/// The I/O settings service: the LAN and USB interfaces. Its setters rely on their callers to check the texts.
/// API_ERR_FILE_SAVE_FAIL means that a setting is in force but will not outlast a restart.
class CApiIO : public CApiCore, public CSerial {
public:
    /// The default names are made from the identity, so the setup record has been applied before.
    CApiIO(const RString& name, int eId);

    MessageTable getCmdEntry() const override;
    int serialOut(CStream& stream, char& version) override;
    int serialIn(CStream& stream, char version) override;
    /// Reads the files, or creates them with the defaults.
    void init() override;
    /// The switches and names to their defaults, in the members only.
    void rst() override;
    /// Gives the host the settings that were applied last.
    ApiStatus config() override;

    // The switches are pending until they are applied. The getters give those in force.
    ApiStatus ApiIO_SetDhcp(bool on) { return copyOut(m_pendingModes.dhcp, on); }
    ApiStatus ApiIO_SetAutoIp(bool on) { return copyOut(m_pendingModes.autoIp, on); }
    ApiStatus ApiIO_SetStaticIp(bool on) { return copyOut(m_pendingModes.manual, on); }
    ApiStatus ApiIO_GetDhcp(bool& on) const { return copyOut(on, m_modes.dhcp); }
    ApiStatus ApiIO_GetAutoIp(bool& on) const { return copyOut(on, m_modes.autoIp); }
    ApiStatus ApiIO_GetStaticIp(bool& on) const { return copyOut(on, m_modes.manual); }
    /// Whether the pending switches leave the static address as the only way.
    bool staticAddressPending() const {
        return m_pendingModes.manual && !m_pendingModes.dhcp && !m_pendingModes.autoIp;
    }

    // An address is answered at once, and reaches the host and the file when it is applied.
    ApiStatus ApiIO_SetIP(const RString& address);
    ApiStatus ApiIO_SetMask(const RString& mask);
    ApiStatus ApiIO_SetGateway(const RString& address);
    ApiStatus ApiIO_SetDns(const RString& address);
    ApiStatus ApiIO_GetIP(RString& address) const { return copyOut<RString>(address, m_addresses.ip); }
    ApiStatus ApiIO_GetMask(RString& mask) const { return copyOut<RString>(mask, m_addresses.mask); }
    /// "0.0.0.0" under auto-IP, whose addresses are not routed.
    ApiStatus ApiIO_GetGateway(RString& address) const;
    ApiStatus ApiIO_GetDns(RString& address) const { return copyOut<RString>(address, m_addresses.dns); }

    // With `bSyncUI` these report the result to the front panel.
    ApiStatus ApiIO_Apply(bool bSyncUI);
    /// Applies the default switches and names.
    ApiStatus ApiIO_LanReset(bool bSyncUI);
    /// Starts the interface again as it was applied last.
    ApiStatus ApiIO_LanRestart(bool bSyncUI);

    // The names and the mDNS switch take effect and are kept at once.
    ApiStatus ApiIO_SetHostName(const RString& name);
    ApiStatus ApiIO_SetDomain(const RString& name);
    ApiStatus ApiIO_SetServiceName(const RString& name);
    ApiStatus ApiIO_SetMdns(bool on);
    ApiStatus ApiIO_GetHostName(RString& name) const { return copyOut<RString>(name, m_names.host); }
    ApiStatus ApiIO_GetDomain(RString& name) const { return copyOut<RString>(name, m_names.domain); }
    ApiStatus ApiIO_GetServiceName(RString& name) const { return copyOut<RString>(name, m_names.service); }
    ApiStatus ApiIO_GetMdns(bool& on) const { return copyOut(on, m_names.mdns); }
    ApiStatus ApiIO_GetResolvedHostName(RString& name) const;
    ApiStatus ApiIO_GetResolvedServiceName(RString& name) const { return copyOut<RString>(name, m_resolved.service); }

    /// Makes the front panel show which instrument this is.
    ApiStatus ApiIO_SetIdentify(bool on);
    ApiStatus ApiIO_GetIdentify(bool& on) const { return copyOut(on, m_bIdentify); }

    ApiStatus ApiIO_GetLanStatus(TLanStatusEnum& status) const { return copyOut(status, m_euLanStatus); }
    ApiStatus ApiIO_GetControlPort(int& port) const;
    ApiStatus ApiIO_GetMac(RString& address) const;
    ApiStatus ApiIO_GetUsbVisaAddress(RString& address) const;

private:
    ConfigFile addressFile();
    ConfigFile nameFile();
    template <class T>
    ApiStatus setName(T& member, const std::type_identity_t<T>& value, int mid);
    void reportAll() const;

    platform::AddressModes m_pendingModes;
    platform::AddressModes m_modes;
    platform::LanAddresses m_addresses; ///< as entered, or as the host found them
    platform::LanAddresses m_appliedAddresses;
    platform::LanNames m_names;
    platform::LanNames m_resolved;
    TLanStatusEnum m_euLanStatus = LAN_NO_ADDRESS;
    bool m_bIdentify = false;
};
