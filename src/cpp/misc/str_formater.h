#pragma once

#include "include/type/rstring.h"
#include "include/type/types.h"

// clang-format off
enum Unit2 : unsigned {
    Unit_none, Unit_W, Unit_A, Unit_V, Unit_U, Unit_s, Unit_hz, Unit_degree, Unit_percent, Unit_db, Unit_dbm, Unit_dbV,
    Unit_VmulS, Unit_VdivS, Unit_Vrms, Unit_oum, Unit_Div, Unit_SaS, Unit_Pts, Unit_Pts_, Unit_VA, Unit_VAR, Unit_wfm,
    Unit_V2, Unit_W2, Unit_A2, Unit_U2, Unit_WmulS, Unit_AmulS, Unit_UmulS, Unit_WdivS, Unit_AdivS, Unit_UdivS, Unit_bps,
    Unit_End, S_DIV, S_PT, Unit_ip, Unit_password, Unit_number, Unit_Hits, Unit_dBmV, Unit_dBuV, Unit_decimal,
    Unit_Decimal_Native,
};

enum ViewKind : u8 { fmt_unk, fmt_bin, fmt_hex, fmt_int, fmt_float, fmt_f, fmt_ip, fmt_asc, fmt_time, fmt_date };
// clang-format on

struct DsoViewFmt {
    ViewKind kind = fmt_unk;
    u8 d1 = 0; ///< decimals of fmt_f; most digits of fmt_float
    u8 d2 = 0; ///< `notrim` of CRealString::normalize()
};

/// Numbers as display texts with a unit.
class CStrFormater {
public:
    /// Empty for a unit without a text.
    static std::string_view toString(Unit2 unit);

    /// With a comma between groups of three digits.
    static void formatInteger(RString& str, u64 value, Unit2 unit);
    static void formatInteger(RString& str, s64 value, Unit2 unit);

    /// Integers know fmt_int and fmt_float, floats fmt_f and fmt_float, doubles fmt_float. Other kinds leave `str`
    /// alone.
    static void format(RString& str, s32 value, DsoViewFmt fmt, Unit2 unit) { format(str, s64{value}, fmt, unit); }
    static void format(RString& str, s64 value, DsoViewFmt fmt, Unit2 unit);
    static void format(RString& str, f32 value, DsoViewFmt fmt, Unit2 unit);
    static void format(RString& str, f64 value, DsoViewFmt fmt, Unit2 unit);

    /// A JSON object of the four values.
    static void formater(RString& str, int type, int srca, int srcb, bool stat);

    /// Unlike RString::split(), keeps the empty pieces.
    static std::vector<std::string> split(std::string_view text, std::string_view delimiters);
};
