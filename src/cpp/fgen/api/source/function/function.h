#pragma once

#include "fgen/api/source/timing.h"
#include "include/type/advance_types.h"
#include "include/type/api_types.h"
#include "include/type/rstring.h"
#include "include/type/units.h"
#include "include/type/wave_types.h"

#include <array>

class CApiSource;

inline constexpr size_t CARRIER_POINTS = 16384;

/// One period of the carrier, as signed DAC codes.
using CarrierTable = std::array<s16, CARRIER_POINTS>;

/// A channel's waveform: its type, the parameters of each shape, and the table that the driver plays.
/// A setter clamps, stores and reports; it returns API_ERROR, changing nothing, when a service that it needs is
/// missing.
class CApiFunction {
public:
    static constexpr s64 DEFAULT_PULSE_WIDTH = TIME_RATIO / 2'000;

    // Of the fast square, in 1e-11 s.
    static constexpr s64 DEFAULT_TRANSITION = 80;
    static constexpr s64 SLOWEST_TRANSITION = 100;
    static constexpr s64 FASTEST_TRANSITION = 35; ///< with the output type HBW

    /// Puts the output on sub-card `slot` into table playback and loads a sine.
    CApiFunction(ApiChan channel, int slot);

    /// Leaves a mode that the new waveform does not allow. After loading a table it leaves generation stopped, for the
    /// hand-off to restart. A built-in shape is only recorded. DC is an API_ERROR unless the output type is single.
    ApiStatus ApiSourceBaseFunction_SetType(TBasicWaveTypeEnum type, ApiChan channel);

    /// Selects a built-in shape, or with BASIC_WAVE_ARB the user file; an unusable file falls back to SINC.
    /// API_ERROR, with the previous shape still selected and playing, when the library cannot be read.
    ApiStatus ApiSourceBaseFunction_SetArbType(TBasicWaveTypeEnum shape, ApiChan channel);

    /// Selects and plays a user file of exactly CARRIER_POINTS samples; any other gives a warning and an error.
    ApiStatus ApiSourceBaseFunction_ArbWaveLoad(ApiChan channel, const RString& path, StorWaveDataSeparatorEu separator,
                                                StorWaveDataTypeEu dataType);

    ApiStatus ApiSourceBaseFunction_SetLastWaveType(TBasicWaveTypeEnum type);
    ApiStatus ApiSourceBaseFunction_SetSquareDuty(s32 duty, ApiChan channel);
    ApiStatus ApiSourceBaseFunction_SetSquareFastTran(bool on, ApiChan channel);
    ApiStatus ApiSourceBaseFunction_SetSquareTranTime(s64 time, ApiChan channel);
    ApiStatus ApiSourceBaseFunction_SetRampSymm(s32 symmetry, ApiChan channel);
    ApiStatus ApiSourceBaseFunction_SetPulseLeading(s64 edge, ApiChan channel);
    ApiStatus ApiSourceBaseFunction_SetPulseTrailing(s64 edge, ApiChan channel);
    ApiStatus ApiSourceBaseFunction_SetPulseDuty(s32 duty, ApiChan channel);
    ApiStatus ApiSourceBaseFunction_SetPulseWidth(s64 width, ApiChan channel);
    ApiStatus ApiSourceBaseFunction_SetPulseHold(bool holdWidth, ApiChan channel);

    ApiStatus ApiSourceBaseFunction_GetType(TBasicWaveTypeEnum& type) const { return copyOut(type, m_function); }
    ApiStatus ApiSourceBaseFunction_GetArbType(TBasicWaveTypeEnum& shape) const {
        return copyOut(shape, m_euArbFunction);
    }
    ApiStatus ApiSourceBaseFunction_GetArbFilePath(RString& path) const { return copyOut(path, m_arbFilePath); }
    ApiStatus ApiSourceBaseFunction_GetLastWaveType(TBasicWaveTypeEnum& type) const {
        return copyOut(type, m_euLastWaveType);
    }
    ApiStatus ApiSourceBaseFunction_GetSquareDuty(s32& duty) const { return copyOut(duty, m_s32SquDuty); }
    ApiStatus ApiSourceBaseFunction_GetSquareFastTran(bool& on) const { return copyOut(on, m_bSquFastTranStatus); }
    ApiStatus ApiSourceBaseFunction_GetSquareTranTime(s64& time) const { return copyOut(time, m_s64SquTranTime); }
    ApiStatus ApiSourceBaseFunction_GetRampSymm(s32& symmetry) const { return copyOut(symmetry, m_s32RampSymm); }
    ApiStatus ApiSourceBaseFunction_GetPulseLeading(s64& edge) const { return copyOut(edge, m_s64PluLeading); }
    ApiStatus ApiSourceBaseFunction_GetPulseTrailing(s64& edge) const { return copyOut(edge, m_s64PluTrailing); }
    ApiStatus ApiSourceBaseFunction_GetPulseDuty(s32& duty) const { return copyOut(duty, m_s32PulDuty); }
    ApiStatus ApiSourceBaseFunction_GetPulseWidth(s64& width) const { return copyOut(width, m_s64PulWidth); }
    ApiStatus ApiSourceBaseFunction_GetPulseHold(bool& holdWidth) const { return copyOut(holdWidth, m_bHold); }

    /// Each fills the table from the stored parameters, without loading it.
    void buildSineTable();
    void buildSquareTable();
    void buildRampTable();

    /// Hands the table to the driver as it is; the caller sees to it that generation is stopped.
    void loadTable() const;

    /// The same inside a GenerationPause.
    void reloadTable() const;

    // ---- State ----

    const ApiChan em_ApiChanId;
    const s32 m_s32IviChan; ///< the card's output, 0 or 1
    const s32 m_s32ViCard;  ///< the card as the driver numbers it

    TBasicWaveTypeEnum m_function = BASIC_WAVE_SIN;
    TBasicWaveTypeEnum m_euArbFunction = BASIC_ARB_SINC; ///< a built-in shape, or BASIC_WAVE_ARB for the user file
    TBasicWaveTypeEnum m_euLastWaveType = BASIC_WAVE_SIN;

    s32 m_s32SquDuty = FULL_DUTY / 2; ///< 0.01 %
    s64 m_s64SquWidthMax = 0;         ///< 1e-10 s
    s64 m_s64SquWidthMin = 0;
    bool m_bSquFastTranStatus = false;
    s64 m_s64SquTranTime = DEFAULT_TRANSITION; ///< 1e-11 s

    s32 m_s32RampSymm = FULL_SYMMETRY / 2; ///< 0.1 %

    s64 m_s64PluLeading = SHORTEST_EDGE; ///< 1e-10 s, like the widths
    s64 m_s64PluTrailing = SHORTEST_EDGE;
    s32 m_s32PulDuty = FULL_DUTY / 2; ///< 0.01 %
    s64 m_s64PulWidth = DEFAULT_PULSE_WIDTH;
    s64 m_s64PulWidthMax = 0;
    s64 m_s64PulWidthMin = 0;
    bool m_bHold = false; ///< what a change of period keeps: the pulse's width if true, else its duty
    bool m_bInBuild = false;

    CarrierTable m_as16carrierWave{};

    RString m_arbFilePath; ///< the user file, in the front panel's short form
    StorWaveDataSeparatorEu m_emSeparator = STOR_WAVE_DATA_SEP_ENTER;
    StorWaveDataTypeEu m_emDataType = STOR_WAVE_DATA_TYPE_VOL;

private:
    /// Checks the channel for the basic shape `type` and builds its table; false if there is nothing to load.
    bool enterWave(CApiSource& source, TBasicWaveTypeEnum type);
    bool readShape(TBasicWaveTypeEnum shape, CarrierTable& table) const;
    bool playShape(TBasicWaveTypeEnum shape, ApiChan channel);
    void reportUserFile(ApiChan channel) const;

    /// Loads `table`; with `resume` it stops generation before and starts it after, whatever state it is in.
    void loadAndResume(const CarrierTable& table, bool resume) const;
};
