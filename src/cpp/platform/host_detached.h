#pragma once

#include "platform/host.h"

#include <ctime>

namespace platform {

/// A host that never touches the machine: it keeps what can be asked for again and logs the other requests.
/// Its clock runs with the machine's, at the distance that was set. It has no screen.
class DetachedHost : public Host {
public:
    CivilTime localTime() const override;
    void setLocalTime(const CivilTime& time) override;

    std::optional<LanAddresses> configureLan(const AddressModes& modes, const LanAddresses& manual) override;
    LanNames announce(const LanNames& desired) override { return desired; }
    std::string macAddress() const override { return m_macAddress; }
    void setMacAddress(std::string_view address) override { m_macAddress = address; }

    void restart() override;
    void powerDown(bool thenRestart) override;

    void selectReferenceClock(bool external) override;
    void setFanSpeed(int percent) override;
    void setBacklight(int percent) override;

    void enableTouch(bool on) override;
    void lockKeys(bool locked) override;
    void pressKey(int code) override;

    std::optional<std::string> captureScreen(std::string_view /*type*/) override { return std::nullopt; }

private:
    std::time_t m_clockOffset = 0;                  ///< seconds ahead of the machine's local time
    std::string m_macAddress = "02:00:00:00:00:01"; ///< locally administered
};

} // namespace platform
