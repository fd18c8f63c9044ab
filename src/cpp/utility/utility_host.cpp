// The utility settings that reach the host computer. What comes from a user is checked here.

#include "io/client/ui_report.h"
#include "platform/files.h"
#include "platform/host.h"
#include "utility/config_file.h"
#include "utility/utility.h"

#include <charconv>
#include <chrono>

namespace {

constexpr int FIRST_YEAR = 1970;
constexpr int LAST_YEAR = 2099;
constexpr int FULL_SPEED = 100;

constexpr bool within(int value, int min, int max) {
    return value >= min && value <= max;
}

// The range checks come first because chrono leaves a month or day beyond 255 unspecified; ok()
// then rejects days the month lacks, such as 29 February 2023.
bool isDate(int year, int month, int day) {
    namespace calendar = std::chrono;
    return within(year, FIRST_YEAR, LAST_YEAR) && within(month, 1, 12) && within(day, 1, 31) &&
           (calendar::year(year) / month / day).ok();
}

// The entry holds a pointer to the caller's string, so that string must outlive the returned
// object; load() fills it and save() reads it.
ConfigFile macFile(std::string& address) {
    return {platform::dataFile("mac.ini"), {{"MAC", &address}}};
}

} // namespace

ApiStatus CApiUtility::ApiUtility_SetDate(int year, int month, int day) {
    if (!isDate(year, month, day))
        return API_ERR_LIMIT;
    const platform::CivilTime now = platform::host().localTime();
    // The host takes a whole date and time, so the current time of day is read first and handed
    // back with the new date.
    platform::host().setLocalTime({year, month, day, now.hour, now.minute, now.second});
    return API_OK;
}

ApiStatus CApiUtility::ApiUtility_SetTime(int hour, int minute, int second) {
    if (!within(hour, 0, 23) || !within(minute, 0, 59) || !within(second, 0, 59))
        return API_ERR_LIMIT;
    const platform::CivilTime now = platform::host().localTime();
    platform::host().setLocalTime({now.year, now.month, now.day, hour, minute, second});
    return API_OK;
}

ApiStatus CApiUtility::ApiUtility_GetDate(RString& text) const {
    const platform::CivilTime now = platform::host().localTime();
    return copyOut(text, formatText("%04d-%02d-%02d", now.year, now.month, now.day));
}

ApiStatus CApiUtility::ApiUtility_GetTime(RString& text) const {
    const platform::CivilTime now = platform::host().localTime();
    return copyOut(text, formatText("%02d:%02d:%02d", now.hour, now.minute, now.second));
}

ApiStatus CApiUtility::ApiUtility_SetPowerStatus(bool on) {
    API_SetPowerStatus(on);
    API_Save2Fram();
    showValue(getId(), UI_POWER_STATUS, on);
    return API_OK;
}

ApiStatus CApiUtility::ApiUtility_Restart() {
    platform::host().restart();
    return API_OK;
}

ApiStatus CApiUtility::ApiUtility_PowerDown(bool thenRestart) {
    platform::host().powerDown(thenRestart);
    return API_OK;
}

ApiStatus CApiUtility::ApiUtility_SetFanControl(const RString& text) {
    // from_chars leaves the value alone on failure, so -1 makes empty text and overflowing numbers
    // fail the range check. The pointer test would let both pass, since parsing stops at the end
    // in each case; it catches trailing text such as "50%".
    int percent = -1;
    const char* end = text.data() + text.size();
    if (std::from_chars(text.data(), end, percent).ptr != end || !within(percent, 0, FULL_SPEED))
        return API_ERR_LIMIT;
    platform::host().setFanSpeed(percent);
    return API_OK;
}

void CApiUtility::loadMac() {
    std::string address = platform::host().macAddress();
    if (macFile(address).load())
        platform::host().setMacAddress(address);
}

ApiStatus CApiUtility::ApiUtility_SaveMac(const RString& address) {
    // The file entry needs a string it may change, so the const argument is copied.
    std::string stored = address;
    const ApiStatus status = macFile(stored).save();
    // The host takes the address only after it is stored, so a failed save leaves the running
    // address as it was.
    if (status == API_OK)
        platform::host().setMacAddress(address);
    return status;
}
