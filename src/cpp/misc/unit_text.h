// Number texts with exponent, multiplier and unit ("1.5kHz", "2.5e-3", "100mVpp") and the fixed-point integers that
// the services keep. A ratio is the number of counts in one displayed unit, and a power of ten.
#pragma once

#include "include/type/types.h"

#include <string>
#include <string_view>

/// Which unit names a text may carry. A number alone, or with a multiplier alone, is always accepted.
enum TApiValUnitType : int {
    UNIT_FREQ,   ///< HZ
    UNIT_VPP,    ///< VPP, VRMS, DBM
    UNIT_VDC,    ///< VDC, V
    UNIT_V,      ///< V
    UNIT_TIME,   ///< S
    UNIT_S_RATE, ///< SA/S
    UNIT_NULL,   ///< none
};

/// Reads `text` into `value`: 0, or -1 with nothing written. Digits finer than a count are dropped; a number that is
/// too large saturates and succeeds. 'M' in either case is mega when it stands alone or before an 'H', else milli.
/// When the text has a unit part, `unit` (if given) receives its name in capitals, without the multiplier.
int str2ll(std::string_view text, s64 ratio, s64& value, TApiValUnitType unitType, std::string* unit = nullptr);

/// The same for voltages: 'M' is always milli, and there is no giga.
int str2ll_Volt(std::string_view text, s64 ratio, s64& value, TApiValUnitType unitType, std::string* unit = nullptr);

/// The same in 32 bits, without giga.
int str2ld(std::string_view text, s32 ratio, s32& value, TApiValUnitType unitType, std::string* unit = nullptr);

/// A count in its displayed unit, divided by ten once for each decade of the ratio.
f64 d2d(f64 value, s64 ratio);
f64 ll2d(s64 value, s64 ratio);

/// A pulse width as a duty cycle in 0.01 %.
s32 veriPulseW2Duty(s64 width, f64 period);
