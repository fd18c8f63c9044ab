#include "platform/host_detached.h"

#include "platform/log.h"

namespace platform {
namespace {

constexpr int TM_FIRST_YEAR = 1900;

/// The machine's local time, counted as if it were UTC, so that a time that is set never falls into a summer-time gap.
std::time_t machineTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return now + local.tm_gmtoff;
}

void logRequest(const char* what, int value) {
    logPlain("Host: %s %d\n", what, value);
}

} // namespace

CivilTime DetachedHost::localTime() const {
    const std::time_t now = machineTime() + m_clockOffset;
    std::tm parts{};
    ::gmtime_r(&now, &parts);
    return {parts.tm_year + TM_FIRST_YEAR, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec};
}

void DetachedHost::setLocalTime(const CivilTime& time) {
    std::tm parts{};
    parts.tm_year = time.year - TM_FIRST_YEAR;
    parts.tm_mon = time.month - 1;
    parts.tm_mday = time.day;
    parts.tm_hour = time.hour;
    parts.tm_min = time.minute;
    parts.tm_sec = time.second;
    m_clockOffset = ::timegm(&parts) - machineTime();
}

std::optional<LanAddresses> DetachedHost::configureLan(const AddressModes& modes, const LanAddresses& manual) {
    logPlain("Host: LAN with DHCP %d, auto-IP %d, static %d (%s)\n", modes.dhcp, modes.autoIp, modes.manual,
             manual.ip.c_str());
    return modes.dhcp || modes.autoIp || modes.manual ? std::optional(manual) : std::nullopt;
}

void DetachedHost::restart() {
    logPlain("Host: restart\n");
}
void DetachedHost::powerDown(bool thenRestart) {
    logRequest("power down, restart", thenRestart);
}
void DetachedHost::selectReferenceClock(bool external) {
    logRequest("external reference clock", external);
}
void DetachedHost::setFanSpeed(int percent) {
    logRequest("fan", percent);
}
void DetachedHost::setBacklight(int percent) {
    logRequest("backlight", percent);
}
void DetachedHost::enableTouch(bool on) {
    logRequest("touch screen", on);
}
void DetachedHost::lockKeys(bool locked) {
    logRequest("key lock", locked);
}
void DetachedHost::pressKey(int code) {
    logRequest("key", code);
}

} // namespace platform
