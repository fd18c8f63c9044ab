#pragma once

#include "fgen/api/fem/api_core.h"
#include "fgen/api/fem/argument.h"
#include "fgen/api/fem/message_entry.h"
#include "fgen/api/source/channel_services.h"
#include "fgen/api/source/setter_route.h"
#include "include/type/advance_types.h"
#include "include/type/api_types.h"
#include "include/type/rstring.h"
#include "include/type/signal_types.h"
#include "include/type/wave_types.h"

#include <array>
#include <memory>

class CApiAdvance;
class CApiBurst;
class CApiFrequency;
class CApiFunction;
class CApiHarmonic;
class CApiMod;
class CApiPhase;
class CApiSweep;
class CApiVoltage;

/// The signal of one channel, and the only way in for whoever changes or reads it. Its service id is the channel.
///
/// A setter hands its value to the parameter object that owns it, which clamps, stores and reports it, and then
/// brings the driver and the dependent channels up to date. Unless it says otherwise it returns API_OK, even when
/// the value was clamped or the channel refused it because it tracks the reference. Units are those of units.h.
class CApiSource : public CApiCore, public CSerial {
public:
    static constexpr size_t SWEEP_POINTS = 1024;
    static constexpr size_t COMPENSATION_POINTS = 4096;

    /// `slot` is the sub-card slot, 1 to 4.
    CApiSource(RString name, int id, int slot);
    ~CApiSource() override;

    // ---- The route of a setting ----

    /// Follower guard, `store()`, then the steps of `route`. Whatever `store` returns is ignored.
    template <typename Store>
    ApiStatus applySetting(const SetterRoute& route, Store&& store) {
        return trySetting(route, [&] {
            store();
            return API_OK;
        });
    }

    /// The same for a store that can fail: its error is returned at once and no step runs.
    template <typename Store>
    ApiStatus trySetting(const SetterRoute& route, Store&& store) {
        if (acceptsChange()) {
            if (const ApiStatus status = store(); status != API_OK)
                return status;
            runSteps(route.accepted);
        }
        runSteps(route.always);
        return API_OK;
    }

    /// For steps that depend on the value or lie inside a GenerationPause: a store may run them itself.
    void runSteps(const SetterSteps& steps);

    /// The follower guard: false, with a warning on the front panel, while this channel tracks the reference.
    bool acceptsChange() const;

    // ---- Operating mode ----

    /// A mode that the waveform does not allow is refused with a warning and leaves the channel continuous.
    /// API_ERROR only without the output service.
    ApiStatus ApiSourceBase_SetSystemMode(TApiSysModeEnum mode);
    ApiStatus ApiSourceBase_GetSystemMode(TApiSysModeEnum& mode) const;
    ApiStatus ApiSourceBase_GetBackSystemMode(TApiSysModeEnum& mode) const;

    /// The whole switch of `channel` into the advanced mode: output off, mode, sync output, unit and amplitude.
    ApiStatus ApiSourceAdvance_SetAdvStateOn(ApiChan channel);

    // ---- Model limits, in µHz ----

    /// Each takes a positive decimal integer; any other text leaves the limit as it is.
    ApiStatus ApiSourceModel_SetstrSinFreqMax(const RString& text);
    ApiStatus ApiSourceModel_SetstrSquareFreqMax(const RString& text);
    ApiStatus ApiSourceModel_SetstrRampFreqMax(const RString& text);
    ApiStatus ApiSourceModel_SetstrPulseFreqMax(const RString& text);
    ApiStatus ApiSourceModel_SetstrArbFreqMax(const RString& text);
    ApiStatus ApiSourceModel_SetstrHarmFreqMax(const RString& text);
    ApiStatus ApiSourceModel_SetstrFreqMin(const RString& text);
    ApiStatus ApiSourceModel_SetstrHarmFreqMin(const RString& text);

    /// The sine, square and harmonic maxima are not the stored ones: they follow the output type and the model.
    ApiStatus ApiSourceModel_Gets64SinFreqMax(s64& limit) const;
    ApiStatus ApiSourceModel_Gets64SquareFreqMax(s64& limit) const;
    ApiStatus ApiSourceModel_Gets64HarmFreqMax(s64& limit) const;
    ApiStatus ApiSourceModel_Gets64RampFreqMax(s64& limit) const;
    ApiStatus ApiSourceModel_Gets64PulseFreqMax(s64& limit) const;
    ApiStatus ApiSourceModel_Gets64ArbFreqMax(s64& limit) const;
    ApiStatus ApiSourceModel_Gets64FreqMin(s64& limit) const;
    ApiStatus ApiSourceModel_Gets64HarmFreqMin(s64& limit) const;

    // ---- Waveform ----

    ApiStatus ApiSourceFunction_SetType(TBasicWaveTypeEnum type);
    ApiStatus ApiSourceFunction_GetType(TBasicWaveTypeEnum& type) const;
    ApiStatus ApiSourceFunction_SetArbType(TBasicWaveTypeEnum shape);
    ApiStatus ApiSourceFunction_GetArbType(TBasicWaveTypeEnum& shape) const;
    ApiStatus ApiSourceFunction_SetLastWaveType(TBasicWaveTypeEnum type);
    ApiStatus ApiSourceFunction_GetLastWaveType(TBasicWaveTypeEnum& type) const;
    ApiStatus ApiSourceFunction_SetSquareDuty(s32 duty);
    ApiStatus ApiSourceFunction_GetSquareDuty(s32& duty) const;
    /// Switches a running output off around the change and waits a second for it to settle.
    ApiStatus ApiSourceFunction_SetSquareFastTran(bool on);
    ApiStatus ApiSourceFunction_GetSquareFastTran(bool& on) const;
    ApiStatus ApiSourceFunction_SetSquareTranTime(s64 time);
    ApiStatus ApiSourceFunction_GetSquareTranTime(s64& time) const;
    ApiStatus ApiSourceFunction_SetRampSymm(s32 symmetry);
    ApiStatus ApiSourceFunction_GetRampSymm(s32& symmetry) const;
    ApiStatus ApiSourceFunction_SetPulseLeading(s64 edge);
    ApiStatus ApiSourceFunction_GetPulseLeading(s64& edge) const;
    ApiStatus ApiSourceFunction_SetPulseTrailing(s64 edge);
    ApiStatus ApiSourceFunction_GetPulseTrailing(s64& edge) const;
    ApiStatus ApiSourceFunction_SetPulseWidth(s64 width);
    ApiStatus ApiSourceFunction_GetPulseWidth(s64& width) const;
    ApiStatus ApiSourceFunction_SetPulseDuty(s32 duty);
    ApiStatus ApiSourceFunction_GetPulseDuty(s32& duty) const;
    ApiStatus ApiSourceFunction_SetPulseHold(bool holdWidth);
    ApiStatus ApiSourceFunction_GetPulseHold(bool& holdWidth) const;

    /// Plays a user file: as the carrier, or in the advanced mode sample by sample. Returns the loader's error.
    ApiStatus ApiSourceFunction_ArbWaveLoad(ApiChan channel, const RString& path, StorWaveDataSeparatorEu separator,
                                            StorWaveDataTypeEu dataType);
    ApiStatus ApiSourceFunction_GetArbPathAndName(RString& path) const;

    // ---- Frequency and phase ----

    ApiStatus ApiSourceFrequency_SetFrequency(s64 frequency);
    ApiStatus ApiSourceFrequency_GetFrequency(s64& frequency) const;
    ApiStatus ApiSourceFrequency_SetPeriod(s64 period);
    ApiStatus ApiSourceFrequency_GetPeriod(s64& period) const;
    ApiStatus ApiSourcePhase_SetPhase(s64 phase);
    ApiStatus ApiSourcePhase_GetPhase(s64& phase) const;

    // ---- Amplitude and offset ----

    ApiStatus ApiSourceVoltage_SetVoltage(s64 amplitude);
    ApiStatus ApiSourceVoltage_GetVoltage(s64& amplitude) const;
    ApiStatus ApiSourceVoltage_SetOffset(s64 offset);
    ApiStatus ApiSourceVoltage_GetOffset(s64& offset) const;
    ApiStatus ApiSourceVoltage_SetLevelH(s64 level);
    ApiStatus ApiSourceVoltage_GetLevelH(s64& level) const;
    ApiStatus ApiSourceVoltage_SetLevelL(s64 level);
    ApiStatus ApiSourceVoltage_GetLevelL(s64& level) const;
    ApiStatus ApiSourceVoltage_SetAmplUnit(TAmplUnitEnum unit);
    ApiStatus ApiSourceVoltage_GetAmplUnit(TAmplUnitEnum& unit) const;
    ApiStatus ApiSourceVoltage_SetAmplMaximumValue();
    ApiStatus ApiSourceVoltage_GetAmplMaximumValue(s64& limit) const;
    ApiStatus ApiSourceVoltage_SetAmplMinimumValue();
    ApiStatus ApiSourceVoltage_GetAmplMinimumValue(s64& limit) const;
    ApiStatus ApiSourceVoltage_SetOffsetMaximumValue();
    ApiStatus ApiSourceVoltage_GetOffsetMaximumValue(s64& limit) const;
    ApiStatus ApiSourceVoltage_SetOffsetMinimumValue();
    ApiStatus ApiSourceVoltage_GetOffsetMinimumValue(s64& limit) const;
    ApiStatus ApiSourceSquareVoltage_SetVoltageCofe(f64 coefficient);
    ApiStatus ApiSourceSquareVoltage_GetVoltageCofe(f64& coefficient) const;
    ApiStatus ApiSourceSquareVoltage_SetOffsetCofe(s32 coefficient);
    ApiStatus ApiSourceSquareVoltage_GetOffsetCofe(s32& coefficient) const;

    // ---- Harmonics: these setters return the result of their store ----

    ApiStatus ApiSourceHarmonic_SetHarmonicType(THarmonicTypeEnum type);
    ApiStatus ApiSourceHarmonic_GetHarmonicType(THarmonicTypeEnum& type) const;
    ApiStatus ApiSourceHarmonic_SetUserHarmonic(u32 mask);
    ApiStatus ApiSourceHarmonic_GetUserHarmonic(u32& mask) const;
    ApiStatus ApiSourceHarmonic_SetHarmonicCount(s32 count);
    ApiStatus ApiSourceHarmonic_GetHarmonicCount(s32& count) const;
    ApiStatus ApiSourceHarmonic_SetOrderHarmonicAmpl(s64 amplitude);
    ApiStatus ApiSourceHarmonic_GetOrderHarmonicAmpl(s64& amplitude) const;
    ApiStatus ApiSourceHarmonic_SetOrderHarmonicPhase(s32 phase);
    ApiStatus ApiSourceHarmonic_GetOrderHarmonicPhase(s32& phase) const;

    /// A setter takes the harmonic's number (int) and the value (long long amplitude, int phase); a getter takes the
    /// number and appends the value. Any other list, or a number outside 2..20, gives API_ERR_INVALID_CONFIG.
    ApiStatus ApiSourceHarmonic_SetCombineHarmonicAmpl(const CArgument& arguments);
    ApiStatus ApiSourceHarmonic_GetCombineHarmonicAmpl(CArgument& arguments) const;
    ApiStatus ApiSourceHarmonic_SetCombineHarmonicPhase(const CArgument& arguments);
    ApiStatus ApiSourceHarmonic_GetCombineHarmonicPhase(CArgument& arguments) const;

    /// Rescales the harmonics into their present range and plays the result.
    ApiStatus ApiSourceHarmonic_HarmAmplCheckReset();
    ApiStatus ApiSourceHarmonic_HarmAmplSyncOutput();
    ApiStatus ApiSourceHarmonic_HarmReGenerate();
    ApiStatus ApiSourceHarmonic_GetMaxUsedHarmAmpl(s64& amplitude) const;

    // ---- Hand-offs of the basic settings to the driver ----

    /// Shape, sync output, and frequency, amplitude, offset and phase by way of the calibration.
    /// API_ERROR, with nothing written, until start-up has created the channel's other services.
    ApiStatus ApiFunction2Drv();

    /// Builds and loads the harmonic table; does nothing for another waveform.
    ApiStatus ApiHarmonic2Drv();

    /// Programs the sync and trigger outputs that are on. `arbitrarySync`: the sync pulse marks the table's start.
    void syncSignalToDriver(bool arbitrarySync) const;

    /// Rebuilds the flatness compensation of a sweep, FM or FSK if the frequencies that it covers have changed.
    void isRebuildCompWave();
    ApiStatus ApiCalibration_SetCompWaveData(const CArgument& key);

    // ---- Coupling ----

    s32 CheckCoupPara(ApiChan channel);
    ApiStatus ApiSourceBase_FreqCoupApply();
    ApiStatus ApiSourceBase_VoltCoupApply();
    ApiStatus ApiSourceBase_PhaseCoupApply();

    // ---- Modulation, sweep, burst and trigger ----

    ApiStatus ApiTrigger2Drv();
    ApiStatus ApiBurst2Drv();
    ApiStatus ApiSweep2Drv();
    void ApiSourceSweepWaveGenerate();
    void ApiSourceSweepMarkPara();

    // ---- Advanced waveforms ----

    // ---- State ----

    const ApiChan em_ApiChanId;
    const s32 m_s32IviChan; ///< the card's output, 0 or 1
    const s32 m_s32ViCard;  ///< the card as the driver numbers it, 0 to 3

    TApiSysModeEnum m_s32Mode = API_MODE_CONT;
    TApiSysModeEnum m_s32BackMode = API_MODE_CONT;

    // The model's limits as its setup record gives them, in µHz.
    s64 m_s64SinFreqMax = 1'000'000'000'000'000;
    s64 m_s64SquareFreqMax = 300'000'000'000'000;
    s64 m_s64RampFreqMax = 5'000'000'000'000;
    s64 m_s64PulseFreqMax = 120'000'000'000'000;
    s64 m_s64ArbFreqMax = 100'000'000'000'000;
    s64 m_s64HarmFreqMax = 250'000'000'000'000;
    s64 m_s64FreqMin = 1;
    s64 m_s64HarmFreqMin = 1'000;

    std::array<s64, SWEEP_POINTS> m_as64sweepWave{};           ///< frequency words, relative to the sweep's centre
    std::array<u64, SWEEP_POINTS> m_au64SweepWaveData{};       ///< µHz at each point of the sweep
    std::array<u64, COMPENSATION_POINTS> m_au64FmWaveData{};   ///< µHz at each point of FM or FSK
    std::array<u16, COMPENSATION_POINTS> m_au16CompWaveData{}; ///< amplitude factors; 32767 is the largest of the set
    CArgument cCompWavePara;                                   ///< what m_au16CompWaveData was built for

    // Never null. Some of their constructors program the driver, in this order.
    std::unique_ptr<CApiFunction> m_func;
    std::unique_ptr<CApiFrequency> m_freq;
    std::unique_ptr<CApiVoltage> m_vol;
    std::unique_ptr<CApiPhase> m_phase;
    std::unique_ptr<CApiMod> m_mod;
    std::unique_ptr<CApiBurst> m_burst;
    std::unique_ptr<CApiSweep> m_sweep;
    std::unique_ptr<CApiHarmonic> m_harmonic;
    std::unique_ptr<CApiAdvance> m_advance;

private:
    void runStep(SetterStep step);
};
