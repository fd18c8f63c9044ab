#pragma once

#include "fgen/api/source/voltage/output_swing.h"
#include "include/type/api_types.h"
#include "include/type/signal_types.h"

/// A channel's amplitude (always peak-to-peak), offset and levels, in 1e-7 V without a load.
/// The front panel is shown the voltages at the load, the amplitude in the chosen unit.
class CApiVoltage {
public:
    /// Each clamps, stores and reports its value, and derives the other three. API_ERROR, changing nothing, without the
    /// channel's source, output or calibration service.
    ApiStatus ApiSourceBaseVoltage_SetVoltage(s64 amplitude, ApiChan channel);
    ApiStatus ApiSourceBaseVoltage_SetOffset(s64 offset, ApiChan channel);
    ApiStatus ApiSourceBaseVoltage_SetLevelH(s64 level, ApiChan channel);
    ApiStatus ApiSourceBaseVoltage_SetLevelL(s64 level, ApiChan channel);

    ApiStatus ApiSourceBaseVoltage_SetAmplUnit(TAmplUnitEnum unit, ApiChan channel);
    ApiStatus ApiSourceVoltage_SetAmplMaximumValue(ApiChan channel);
    ApiStatus ApiSourceVoltage_SetAmplMinimumValue(ApiChan channel);
    ApiStatus ApiSourceVoltage_SetOffsetMaximumValue(ApiChan channel);
    ApiStatus ApiSourceVoltage_SetOffsetMinimumValue(ApiChan channel);
    ApiStatus ApiSourceBaseSquareVoltage_SetVoltageCofe(f64 coefficient, ApiChan channel);
    ApiStatus ApiSourceBaseSquareVoltage_SetOffsetCofe(s32 coefficient, ApiChan channel);

    /// Tells the pattern generator and the front panel which logic family the levels amount to.
    ApiStatus ApiSourceVoltage_VeriPatternLevType(ApiChan channel);

    ApiStatus ApiSourceBaseVoltage_GetVoltage(s64& amplitude) const { return copyOut(amplitude, m_s64Ampl); }
    ApiStatus ApiSourceBaseVoltage_GetOffset(s64& offset) const { return copyOut(offset, m_s64Offset); }
    ApiStatus ApiSourceBaseVoltage_GetLevelH(s64& level) const { return copyOut(level, m_s64LevelH); }
    ApiStatus ApiSourceBaseVoltage_GetLevelL(s64& level) const { return copyOut(level, m_s64LevelL); }
    ApiStatus ApiSourceBaseVoltage_GetAmplUnit(TAmplUnitEnum& unit) const { return copyOut(unit, m_euAmplUnit); }
    ApiStatus ApiSourceVoltage_GetAmplMaximumValue(s64& limit) const { return copyOut(limit, m_s64AmplMax); }
    ApiStatus ApiSourceVoltage_GetAmplMinimumValue(s64& limit) const { return copyOut(limit, m_s64AmplMin); }
    ApiStatus ApiSourceVoltage_GetOffsetMaximumValue(s64& limit) const { return copyOut(limit, m_s64OffsetMax); }
    ApiStatus ApiSourceVoltage_GetOffsetMinimumValue(s64& limit) const { return copyOut(limit, m_s64OffsetMin); }
    ApiStatus ApiSourceBaseSquareVoltage_GetVoltageCofe(f64& coefficient) const {
        return copyOut(coefficient, m_f64SquareVoltCofe);
    }
    ApiStatus ApiSourceBaseSquareVoltage_GetOffsetCofe(s32& coefficient) const {
        return copyOut(coefficient, m_s32OffsetCofe);
    }

    // ---- State ----

    /// The reference amplitudes that every coupled channel can follow.
    static inline s64 m_s64BasicChanVoltMin = SMALLEST_AMPLITUDE;
    static inline s64 m_s64BasicChanVoltMax = FULL_SWING;
    /// The same, within the reference's own limits.
    static inline s64 m_s64BasicChanVoltMinNew = SMALLEST_AMPLITUDE;
    static inline s64 m_s64BasicChanVoltMaxNew = FULL_SWING;

    TAmplUnitEnum m_euAmplUnit = AMPL_UNIT_VPP;
    s64 m_s64Ampl = DEFAULT_AMPLITUDE;
    s64 m_s64AmplMax = FULL_SWING; ///< the four limits are those of the latest check
    s64 m_s64AmplMin = SMALLEST_AMPLITUDE;
    s64 m_s64Offset = 0;
    s64 m_s64OffsetMax = FULL_SWING / 2;
    s64 m_s64OffsetMin = -FULL_SWING / 2;
    s64 m_s64LevelH = DEFAULT_AMPLITUDE / 2;
    s64 m_s64LevelL = -DEFAULT_AMPLITUDE / 2;
    s64 m_s64HarmAmplMax = 0; ///< peak-to-peak of the whole harmonic waveform

    // How the calibration makes a fast square out of an overdriven sine.
    f64 m_f64SquareVoltCofe = 0.0;
    f64 m_f64SquareEdgeCofe = 0.5;
    s32 m_s32OffsetCofe = 0;
};
