#include "fgen/api/fem/system_setup.h"

#include "include/type/units.h"
#include "misc/math_scale.h"

#include <algorithm>
#include <ctime>

namespace {

constexpr std::string_view HEX_DIGITS = "0123456789abcdef";
constexpr s64 MAX_FREQ_STEP = 1'000'000'000'000;

u32 bySeries(u32 first, u32 second, u32 other) {
    return gSysSetup.mSeries == FIRST_PRODUCT_SERIES    ? first
           : gSysSetup.mSeries == SECOND_PRODUCT_SERIES ? second
                                                        : other;
}

size_t digitAt(std::string_view text, size_t index) {
    const size_t value = index < text.size() ? HEX_DIGITS.find(text[index]) : 0;
    return value == std::string_view::npos ? 0 : value;
}

} // namespace

u32 API_GetMaxRecordLength() {
    return bySeries(8, 10, 12);
}

u32 API_GetNormRecordLength() {
    return bySeries(7, 8, 10);
}

s64 API_GetCurrentSecond() {
    return std::time(nullptr);
}

RString API_GetDateTimeStr() {
    const std::time_t now = API_GetCurrentSecond();
    std::tm local{};
    ::localtime_r(&now, &local);
    return formatText("%d-%02d-%02d %d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                      local.tm_min, local.tm_sec);
}

RString API_SetHex2Str(std::span<const u8> bytes) {
    RString text;
    for (const u8 byte : bytes)
        text.append({HEX_DIGITS[byte % 16], HEX_DIGITS[byte / 16]});
    return text;
}

std::vector<u8> API_SetStr2Hex(std::string_view text) {
    std::vector<u8> bytes;
    for (size_t i = 0; i < text.size(); i += 2)
        bytes.push_back(static_cast<u8>(digitAt(text, i) + 16 * digitAt(text, i + 1)));
    return bytes;
}

s64 API_GetFreqStep(s64 microhertz) {
    return microhertz == 0 ? FREQ_RATIO : std::min(Math_GetStep(microhertz), MAX_FREQ_STEP);
}

s64 API_GetNumStep(int value) {
    return Math_GetStep(value);
}
