// Texts, times, frequencies and sample rates.
#include "scpi/scpifunc/scpiParseCom/scpi_parse_com.h"

#include "fgen/api/source/advance/playback_clock.h"
#include "include/type/numeric.h"
#include "include/type/rstring.h"
#include "include/type/units.h"
#include "misc/unit_text.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

bool isExponentMark(char c) { return c == 'e' || c == 'E'; }

bool mayStandBetween(char before, char c, char after) {
    if (isDigit(c))
        return true;
    if (isSign(before))
        return false;
    if (isSign(c))
        return isExponentMark(before) || isDigit(after);
    if (isExponentMark(c))
        return isSign(after) || isDigit(after);
    return c == '.' && isDigit(after);
}

s32 convert(std::string_view text, s64 ratio, TApiValUnitType unitType, s64& value) {
    return str2ll(text, ratio, value, unitType) == 0 ? SCP_OK : UIP_PARA_INVALID;
}

struct RateKeyword {
    std::string_view shortForm;
    std::string_view longForm;
    s64 rate; ///< µSa/s
};
constexpr RateKeyword RATE_KEYWORDS[] = {
    {"MIN", "MINIMUM", SAMPLE_RATE_RANGE.min},
    {"MAX", "MAXIMUM", SAMPLE_RATE_RANGE.max},
    {"DEF", "DEFAULT", DEFAULT_SAMPLE_RATE},
};

struct RateUnit {
    std::string_view name;
    f64 factor; ///< to µSa/s
};
constexpr RateUnit RATE_UNITS[] = {{"", 1e6}, {"SA/S", 1e6}, {"KSA/S", 1e9}, {"MSA/S", 1e12}, {"USA/S", 1}};

} // namespace

std::string& strtoupper(std::string& text) { return text = upperCase(text); }

bool isNR1(std::string_view text) {
    if (text.empty() || isExponentMark(text.front()) || (text.size() == 1 && !isDigit(text.front())))
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (!mayStandBetween(i > 0 ? text[i - 1] : '\0', text[i], i + 1 < text.size() ? text[i + 1] : '\0'))
            return false;
    return true;
}

TScpiVerifyStateEnum scpiVerifyStr(std::string_view text) {
    if (std::all_of(text.begin(), text.end(), isDigit))
        return SCP_VERIFY_ALL_INT;
    return std::any_of(text.begin(), text.end(), isDigit) ? SCP_VERIFY_MIXTURE : SCP_VERIFY_ALL_CHAR;
}

std::optional<std::string_view> my_strtok(std::string_view& rest, std::string_view delimiters) {
    if (rest.empty())
        return std::nullopt;
    rest.remove_prefix(std::min(rest.find_first_not_of(delimiters), rest.size()));
    const std::string_view token = rest.substr(0, rest.find_first_of(delimiters));
    rest.remove_prefix(std::min(token.size() + 1, rest.size()));
    return token;
}

double integerRepresentation(double value, int precision) {
    const double factor = std::pow(10.0, std::max(precision, 0));
    return static_cast<double>(toInteger<s64>(value * factor)) / factor;
}

s32 scpiSRateConvert(std::string_view text, s64& s64SRate) {
    const std::string capitals = upperCase(text);
    for (const RateKeyword& keyword : RATE_KEYWORDS) {
        if (capitals == keyword.shortForm || capitals == keyword.longForm) {
            s64SRate = keyword.rate;
            return SCP_OK;
        }
    }

    char* end = nullptr;
    const f64 number = std::strtod(capitals.c_str(), &end);
    const auto numberLength = static_cast<size_t>(end - capitals.c_str());
    const auto* unit = std::ranges::find(RATE_UNITS, std::string_view(capitals).substr(numberLength), &RateUnit::name);
    if (numberLength == 0 || std::isnan(number) || unit == std::end(RATE_UNITS))
        return SCP_ADAPTER_ERR_BASE;
    s64SRate = std::max(toInteger<s64>(number * unit->factor), -std::numeric_limits<s64>::max());
    return SCP_OK;
}

s32 SCPITimeConvert(std::string_view text, s64& s64TimeValue) {
    return convert(text, TIME_RATIO, UNIT_TIME, s64TimeValue);
}

s32 SCPITimeConvert001Ns(std::string_view text, s64& s64TimeValue) {
    return convert(text, TRANSITION_RATIO, UNIT_TIME, s64TimeValue);
}

s32 SCPIFreqConvert(std::string_view text, s64& s64FreqValue) {
    return convert(text, FREQ_RATIO, UNIT_FREQ, s64FreqValue);
}
