/*
 * Builds display texts by writing the number first and appending the unit's text from a table.
 * Integers can be grouped by commas, and engineering notation is left to CRealString. The view
 * format selects between these, and its digit settings are passed on unchanged.
 */
#include "misc/str_formater.h"

#include "misc/real_string.h"

namespace {

// clang-format off
constexpr std::pair<Unit2, std::string_view> unitString[] = {
    {Unit_W, "W"},       {Unit_A, "A"},       {Unit_V, "V"},        {Unit_U, "U"},       {Unit_s, "s"},
    {Unit_hz, "Hz"},     {Unit_degree, "°"},  {Unit_percent, "%"},  {Unit_db, "dB"},     {Unit_dbm, "dBm"},
    {Unit_dbV, "dBV"},   {Unit_VmulS, "v*s"}, {Unit_VdivS, "v/s"},  {Unit_Vrms, "Vrms"}, {Unit_oum, "Ω"},
    {Unit_Div, "div"},   {Unit_SaS, "Sa/s"},  {Unit_Pts, "pts"},    {Unit_Pts_, "pts*"}, {Unit_VA, "VA"},
    {Unit_VAR, "VAR"},   {Unit_WmulS, "W*s"}, {Unit_AmulS, "A*s"},  {Unit_UmulS, "U*s"}, {Unit_WdivS, "W/s"},
    {Unit_AdivS, "A/s"}, {Unit_UdivS, "U/s"}, {Unit_bps, "b/s"},    {Unit_Hits, "hits"}, {Unit_dBmV, "dBmV"},
    {Unit_dBuV, "dBμV"},
};
// clang-format on

RString grouped(std::string number, Unit2 unit) {
    // Skipping the sign keeps a comma from following it: -123456 gives "-123,456". Working from
    // the end leaves the positions still to come valid.
    const size_t firstDigit = number.front() == '-' ? 1 : 0;
    for (size_t end = number.size(); end > firstDigit + 3; end -= 3)
        number.insert(end - 3, ",");
    return number.append(CStrFormater::toString(unit));
}

void engineering(RString& str, const CRealString& value, unsigned maxWidth, unsigned notrim, Unit2 unit) {
    // A failed normalize() may leave a partial number in `str`, so it is cleared.
    if (value.normalize(str, maxWidth, notrim))
        str += CStrFormater::toString(unit);
    else
        str.clear();
}

} // namespace

std::string_view CStrFormater::toString(Unit2 unit) {
    for (const auto& [code, text] : unitString) {
        if (code == unit)
            return text;
    }
    // A unit missing from the table, such as Unit_wfm, adds nothing to the number.
    return {};
}

void CStrFormater::formatInteger(RString& str, u64 value, Unit2 unit) {
    str = grouped(std::to_string(value), unit);
}

void CStrFormater::formatInteger(RString& str, s64 value, Unit2 unit) {
    str = grouped(std::to_string(value), unit);
}

void CStrFormater::format(RString& str, s64 value, DsoViewFmt fmt, Unit2 unit) {
    if (fmt.kind == fmt_int)
        formatInteger(str, value, unit);
    else if (fmt.kind == fmt_float)
        engineering(str, value, fmt.d1, 0, unit);
}

void CStrFormater::format(RString& str, f32 value, DsoViewFmt fmt, Unit2 unit) {
    // This form writes the number alone, without the unit.
    if (fmt.kind == fmt_f)
        str = formatText("%.*f", fmt.d1, value);
    else if (fmt.kind == fmt_float)
        engineering(str, value, fmt.d1, fmt.d2, unit);
}

void CStrFormater::format(RString& str, f64 value, DsoViewFmt fmt, Unit2 unit) {
    if (fmt.kind == fmt_float)
        engineering(str, value, fmt.d1, fmt.d2, unit);
}

void CStrFormater::formater(RString& str, int type, int srca, int srcb, bool stat) {
    // `stat` is written as the number 1 or 0, not as a JSON boolean.
    str = formatText(R"({"type":%d,"srca":%d,"srcb":%d,"stat":%d})", type, srca, srcb, stat ? 1 : 0);
}

std::vector<std::string> CStrFormater::split(std::string_view text, std::string_view delimiters) {
    // Starting with one piece means that an empty text gives one empty string. Each character of
    // `delimiters` separates on its own, so "a,;b" with ",;" gives "a", "" and "b".
    std::vector<std::string> pieces(1);
    for (const char c : text) {
        if (delimiters.find(c) != std::string_view::npos)
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}
