// Parameter texts to the fixed-point units of the services, and amplitudes back to the unit of a reply.
//
// Converters return SCP_OK, or UIP_PARA_INVALID for a text they cannot use, and then leave their outputs alone.
// Voltages are in 1e-7 V. A load is in ohms, or LOAD_HIGH_Z.
#pragma once

#include "fgen/api/source/voltage/amplitude_units.h"
#include "scpi/scp_types.h"

#include <optional>
#include <string>
#include <string_view>

/// Turns the ASCII letters to capitals, in place.
std::string& strtoupper(std::string& text);

/// Whether the text is a bare decimal number, with or without fraction and exponent.
bool isNR1(std::string_view text);

enum TScpiVerifyStateEnum : int { SCP_VERIFY_ALL_CHAR, SCP_VERIFY_ALL_INT, SCP_VERIFY_MIXTURE };
TScpiVerifyStateEnum scpiVerifyStr(std::string_view text);

/// Takes the next token off `rest`: empty when only delimiters were left, and nothing once `rest` is used up.
std::optional<std::string_view> my_strtok(std::string_view& rest, std::string_view delimiters);

/// Cuts toward zero after `precision` decimals.
double integerRepresentation(double value, int precision);

/// In µSa/s; knows MINimum, MAXimum and DEFault. Fails with SCP_ADAPTER_ERR_BASE, which queues -109 as well.
s32 scpiSRateConvert(std::string_view text, s64& s64SRate);

// These three know no keywords.
s32 SCPITimeConvert(std::string_view text, s64& s64TimeValue);      ///< in 1e-10 s
s32 SCPITimeConvert001Ns(std::string_view text, s64& s64TimeValue); ///< in 1e-11 s
s32 SCPIFreqConvert(std::string_view text, s64& s64FreqValue);      ///< in µHz

// These four turn a voltage at the load into its open-circuit value. Any beginning of MAXIMUM, MINIMUM or DEFAULT
// gives that value as it is.

/// Peak to peak. `unit` applies to a text without one and takes the unit that the text names.
/// A short text that is neither a number nor a word fails with -2, which queues no error.
s32 str2Vpp(std::string_view text, s64 s64MaxVal, s64 s64MinVal, TBasicWaveTypeEnum wave, s64 s64Loads,
            TAmplUnitEnum& unit, s64& s64VppVal);
s32 str2Vdc(std::string_view text, s64 s64MaxVal, s64 s64MinVal, s64 s64Loads, s64& s64Val);
s32 str2HLevel(std::string_view text, s64 s64MaxVal, s64 s64MinVal, s64 s64Loads, s64& s64Val);
s32 str2LLevel(std::string_view text, s64 s64MaxVal, s64 s64MinVal, s64 s64Loads, s64& s64Val);

// Open-circuit values as replies show them. The front panel's functions of the same purpose round differently.

/// At the load; positive values are rounded half up, negative ones toward zero.
s64 vdc2ll(s64 s64VdcCal, s64 s64Loads);
/// At the load, in 1e-7 of `unit`; rounded like vdc2ll(). dBm without a finite load gives 0.
s64 vpp2ll(s64 s64VppVal, s64 s64Loads, TBasicWaveTypeEnum wave, TAmplUnitEnum unit);
