// The computer that the service runs on: its clock, network, power, screen, keys and fan.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// Local time, with month and day counted from 1.
struct CivilTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

/// The ways of getting an address. Of those that are on, the first that succeeds is used.
struct AddressModes {
    bool dhcp = true;
    bool autoIp = true;
    bool manual = false;
};

inline constexpr const char* NO_ADDRESS = "0.0.0.0";

/// Dotted IPv4 texts.
struct LanAddresses {
    std::string ip = NO_ADDRESS;
    std::string mask = NO_ADDRESS;
    std::string gateway = NO_ADDRESS;
    std::string dns = NO_ADDRESS;
};

struct LanNames {
    std::string host;
    std::string domain;
    std::string service; ///< the mDNS service name
    bool mdns = true;
};

/// Every argument has been checked by the caller, who holds the instrument lock.
class Host {
public:
    virtual ~Host() = default;

    virtual CivilTime localTime() const = 0;
    virtual void setLocalTime(const CivilTime& time) = 0;

    /// Gives the addresses that are then in use, or nothing when the interface has none.
    virtual std::optional<LanAddresses> configureLan(const AddressModes& modes, const LanAddresses& manual) = 0;
    /// Gives the names that are then in use, which a conflict on the network may have changed.
    virtual LanNames announce(const LanNames& desired) = 0;
    virtual std::string macAddress() const = 0;
    virtual void setMacAddress(std::string_view address) = 0;

    virtual void restart() = 0;
    virtual void powerDown(bool thenRestart) = 0;

    virtual void selectReferenceClock(bool external) = 0;
    virtual void setFanSpeed(int percent) = 0;
    virtual void setBacklight(int percent) = 0; ///< 0 is dark

    virtual void enableTouch(bool on) = 0;
    virtual void lockKeys(bool locked) = 0;
    virtual void pressKey(int code) = 0;

    /// The screen as an image file of the type "bmp", "png" or "jpg"; nothing when there is no screen.
    virtual std::optional<std::string> captureScreen(std::string_view type) = 0;
};

/// A DetachedHost, unless it has been replaced.
Host& host();

/// For a port to real hardware and for tests, before the services are created.
void replaceHost(std::unique_ptr<Host> replacement);

} // namespace platform
