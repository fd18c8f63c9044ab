#pragma once

#include "fgen/api/fem/api_core.h"
#include "fgen/api/fem/argument.h"
#include "fgen/api/source/channel_services.h"
#include "fgen/api/source/setter_route.h"
#include "include/type/advance_types.h"
#include "include/type/api_types.h"
#include "include/type/rstring.h"
#include "include/type/signal_types.h"
#include "include/type/units.h"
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
struct CApiAwgItem;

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
    CApiSource(const RString& name, int id, int slot);
    ~CApiSource() override;

    MessageTable getCmdEntry() const override;

    /// Both reset only the advanced waveforms.
    void init() override;
    void rst() override;

    // ---- The route of a setting ----

    /// Follower guard, `store()`, then the steps of `route`. Whatever `store` returns is ignored.
    template <class Store>
    ApiStatus applySetting(const SetterRoute& route, Store&& store) {
        return trySetting(route, [&] {
            store();
            return API_OK;
        });
    }

    /// The same, but returns what `store` returned; API_OK if the guard refused.
    template <class Store>
    ApiStatus applySettingWithResult(const SetterRoute& route, Store&& store) {
        ApiStatus result = API_OK;
        applySetting(route, [&] { result = store(); });
        return result;
    }

    /// The same for a store that can fail: its error is returned at once and no step runs.
    template <class Store>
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
    ApiStatus ApiSourceBase_GetSystemMode(TApiSysModeEnum& mode) const { return copyOut(mode, m_s32Mode); }
    ApiStatus ApiSourceBase_GetBackSystemMode(TApiSysModeEnum& mode) const { return copyOut(mode, m_s32BackMode); }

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
    ApiStatus ApiSourceModel_Gets64RampFreqMax(s64& limit) const { return copyOut(limit, m_s64RampFreqMax); }
    ApiStatus ApiSourceModel_Gets64PulseFreqMax(s64& limit) const { return copyOut(limit, m_s64PulseFreqMax); }
    ApiStatus ApiSourceModel_Gets64ArbFreqMax(s64& limit) const { return copyOut(limit, m_s64ArbFreqMax); }
    ApiStatus ApiSourceModel_Gets64FreqMin(s64& limit) const { return copyOut(limit, m_s64FreqMin); }
    ApiStatus ApiSourceModel_Gets64HarmFreqMin(s64& limit) const { return copyOut(limit, m_s64HarmFreqMin); }

    // ---- Waveform ----

    ApiStatus ApiSourceFunction_SetType(TBasicWaveTypeEnum type);
    ApiStatus ApiSourceFunction_GetType(TBasicWaveTypeEnum& type) const;
    /// API_ERROR when the shape cannot be read from the library.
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
    /// Nothing to do: every setter has already rebuilt the table.
    ApiStatus ApiSourceHarmonic_HarmReGenerate() { return API_OK; }
    ApiStatus ApiSourceHarmonic_GetMaxUsedHarmAmpl(s64& amplitude) const;

    // ---- Hand-offs of the basic settings to the driver ----

    /// Shape, sync output, and frequency, amplitude, offset and phase by way of the calibration.
    /// API_ERROR, with nothing written, until start-up has created the channel's other services.
    ApiStatus ApiFunction2Drv();

    /// Builds and loads the harmonic table; does nothing for another waveform.
    ApiStatus ApiHarmonic2Drv();

    /// Fills the carrier table with the harmonic waveform and notes its peak, without loading it.
    void buildHarmonicTable();

    /// Whether a square is played from the carrier table in the present mode, and not by the pulse generator.
    bool playsSquareFromTable() const;
    bool playsAdvanced(TApiAdvanceTypeEnum kind) const;
    /// Whether the channel is the I or the Q half of an IQ pair.
    bool carriesIq() const;

    /// Selects sample playback in the advanced mode, and the carrier table in the others.
    void workModeToDriver() const;
    /// Programs the sync and trigger outputs that are on. `arbitrarySync`: the sync pulse marks the table's start.
    void syncSignalToDriver(bool arbitrarySync) const;

    /// Rebuilds the flatness compensation of a sweep, FM or FSK that is on when any value of its key has changed. The
    /// flags of FM and FSK count whatever the mode.
    void isRebuildCompWave();
    ApiStatus ApiCalibration_SetCompWaveData(const CArgument& key);

    // ---- Coupling ----

    s32 CheckCoupPara(ApiChan channel);
    ApiStatus ApiSourceBase_FreqCoupApply();
    ApiStatus ApiSourceBase_VoltCoupApply();
    ApiStatus ApiSourceBase_PhaseCoupApply();

    // ---- Modulation ----

    /// Switches the type on and the others off. A running channel stops if the type changes and runs again after it.
    ApiStatus ApiSourceMod_SetType(TModTypeEnum type);
    ApiStatus ApiSourceMod_GetType(TModTypeEnum& type) const;
    /// The state setter of that type.
    ApiStatus switchModulation(TModTypeEnum type, bool on);

    ApiStatus ApiSourceMod_SetAmModState(bool on);
    ApiStatus ApiSourceMod_GetAmModState(bool& on) const;
    ApiStatus ApiSourceMod_SetAmModSource(TModSourceTypeEnum source);
    ApiStatus ApiSourceMod_GetAmModSource(TModSourceTypeEnum& source) const;
    ApiStatus ApiSourceMod_SetAmModFreq(s64 frequency);
    ApiStatus ApiSourceMod_GetAmModFreq(s64& frequency) const;
    ApiStatus ApiSourceMod_SetAmModShape(TModShapeEnum shape);
    ApiStatus ApiSourceMod_GetAmModShape(TModShapeEnum& shape) const;
    ApiStatus ApiSourceMod_SetAmDepth(s64 depth);
    ApiStatus ApiSourceMod_GetAmDepth(s64& depth) const;
    ApiStatus ApiSourceMod_SetAmDssc(bool on);
    ApiStatus ApiSourceMod_GetAmDssc(bool& on) const;

    ApiStatus ApiSourceMod_SetFmModState(bool on);
    ApiStatus ApiSourceMod_GetFmModState(bool& on) const;
    ApiStatus ApiSourceMod_SetFmModSource(TModSourceTypeEnum source);
    ApiStatus ApiSourceMod_GetFmModSource(TModSourceTypeEnum& source) const;
    ApiStatus ApiSourceMod_SetFmModFreq(s64 frequency);
    ApiStatus ApiSourceMod_GetFmModFreq(s64& frequency) const;
    ApiStatus ApiSourceMod_SetFmModShape(TModShapeEnum shape);
    ApiStatus ApiSourceMod_GetFmModShape(TModShapeEnum& shape) const;
    ApiStatus ApiSourceMod_SetFmFreqDeviation(s64 deviation);
    ApiStatus ApiSourceMod_GetFmFreqDeviation(s64& deviation) const;

    ApiStatus ApiSourceMod_SetPmModState(bool on);
    ApiStatus ApiSourceMod_GetPmModState(bool& on) const;
    ApiStatus ApiSourceMod_SetPmModSource(TModSourceTypeEnum source);
    ApiStatus ApiSourceMod_GetPmModSource(TModSourceTypeEnum& source) const;
    ApiStatus ApiSourceMod_SetPmModFreq(s64 frequency);
    ApiStatus ApiSourceMod_GetPmModFreq(s64& frequency) const;
    ApiStatus ApiSourceMod_SetPmModShape(TModShapeEnum shape);
    ApiStatus ApiSourceMod_GetPmModShape(TModShapeEnum& shape) const;
    ApiStatus ApiSourceMod_SetPmPhaseDeviation(s64 deviation);
    ApiStatus ApiSourceMod_GetPmPhaseDeviation(s64& deviation) const;

    ApiStatus ApiSourceMod_SetPwmModState(bool on);
    ApiStatus ApiSourceMod_GetPwmModState(bool& on) const;
    ApiStatus ApiSourceMod_SetPwmModSource(TModSourceTypeEnum source);
    ApiStatus ApiSourceMod_GetPwmModSource(TModSourceTypeEnum& source) const;
    ApiStatus ApiSourceMod_SetPwmModFreq(s64 frequency);
    ApiStatus ApiSourceMod_GetPwmModFreq(s64& frequency) const;
    ApiStatus ApiSourceMod_SetPwmModShape(TModShapeEnum shape);
    ApiStatus ApiSourceMod_GetPwmModShape(TModShapeEnum& shape) const;
    ApiStatus ApiSourceMod_SetPwmDevWidth(s64 width);
    ApiStatus ApiSourceMod_GetPwmDevWidth(s64& width) const;
    ApiStatus ApiSourceMod_SetPwmDutyDev(s64 duty);
    ApiStatus ApiSourceMod_GetPwmDutyDev(s64& duty) const;

    ApiStatus ApiSourceMod_SetAskModState(bool on);
    ApiStatus ApiSourceMod_GetAskModState(bool& on) const;
    ApiStatus ApiSourceMod_SetAskModSource(TModSourceTypeEnum source);
    ApiStatus ApiSourceMod_GetAskModSource(TModSourceTypeEnum& source) const;
    ApiStatus ApiSourceMod_SetAskModRate(s64 rate);
    ApiStatus ApiSourceMod_GetAskModRate(s64& rate) const;
    ApiStatus ApiSourceMod_SetAskModVoltage(s64 voltage);
    ApiStatus ApiSourceMod_GetAskModVoltage(s64& voltage) const;
    ApiStatus ApiSourceMod_SetAskPolarity(TPolarityEnum polarity);
    ApiStatus ApiSourceMod_GetAskPolarity(TPolarityEnum& polarity) const;
    ApiStatus ApiSourceMod_SetAskExtSourPort(s32 port);
    ApiStatus ApiSourceMod_GetAskExtSourPort(s32& port) const;

    ApiStatus ApiSourceMod_SetFskModState(bool on);
    ApiStatus ApiSourceMod_GetFskModState(bool& on) const;
    ApiStatus ApiSourceMod_SetFskModSource(TModSourceTypeEnum source);
    ApiStatus ApiSourceMod_GetFskModSource(TModSourceTypeEnum& source) const;
    ApiStatus ApiSourceMod_SetFskModRate(s64 rate);
    ApiStatus ApiSourceMod_GetFskModRate(s64& rate) const;
    ApiStatus ApiSourceMod_SetFskHopFreq(s64 hop);
    ApiStatus ApiSourceMod_GetFskHopFreq(s64& hop) const;
    ApiStatus ApiSourceMod_SetFskPolarity(TPolarityEnum polarity);
    ApiStatus ApiSourceMod_GetFskPolarity(TPolarityEnum& polarity) const;
    ApiStatus ApiSourceMod_SetFskExtSourPort(s32 port);
    ApiStatus ApiSourceMod_GetFskExtSourPort(s32& port) const;

    ApiStatus ApiSourceMod_SetPskModState(bool on);
    ApiStatus ApiSourceMod_GetPskModState(bool& on) const;
    ApiStatus ApiSourceMod_SetPskModSource(TModSourceTypeEnum source);
    ApiStatus ApiSourceMod_GetPskModSource(TModSourceTypeEnum& source) const;
    ApiStatus ApiSourceMod_SetPskModRate(s64 rate);
    ApiStatus ApiSourceMod_GetPskModRate(s64& rate) const;
    ApiStatus ApiSourceMod_SetPskModPhase(s64 phase);
    ApiStatus ApiSourceMod_GetPskModPhase(s64& phase) const;
    ApiStatus ApiSourceMod_SetPskPolarity(TPolarityEnum polarity);
    ApiStatus ApiSourceMod_GetPskPolarity(TPolarityEnum& polarity) const;
    ApiStatus ApiSourceMod_SetPskExtSourPort(s32 port);
    ApiStatus ApiSourceMod_GetPskExtSourPort(s32& port) const;

    ApiStatus ApiSourceMod_SetSumState(bool on);
    ApiStatus ApiSourceMod_GetSumState(bool& on) const;
    ApiStatus ApiSourceMod_SetSumFrequency(s64 frequency);
    ApiStatus ApiSourceMod_GetSumFrequency(s64& frequency) const;
    ApiStatus ApiSourceMod_SetSumScale(s64 scale);
    ApiStatus ApiSourceMod_GetSumScale(s64& scale) const;
    /// API_ERR_INVALID_CONFIG, with nothing stored, unless the source is internal.
    ApiStatus ApiSourceMod_SetSumFunction(TModShapeEnum function);
    ApiStatus ApiSourceMod_GetSumFunction(TModShapeEnum& function) const;
    /// API_ERR_INVALID_CONFIG, with the source stored, for a partner channel that plays DC.
    ApiStatus ApiSourceMod_SetSumSource(TSumSourceEnum source);
    ApiStatus ApiSourceMod_GetSumSource(TSumSourceEnum& source) const;

    /// Nothing to do: the setters keep the modulating and the compensation table up to date.
    ApiStatus ApiSourceMod_GetModWaveData() { return API_OK; }
    ApiStatus ApiSourceMod_SetCompWaveData() { return API_OK; }

    // ---- Sweep ----

    ApiStatus ApiSourceSweep_SetSweepState(bool on);
    ApiStatus ApiSourceSweep_GetSweepState(bool& on) const;
    ApiStatus ApiSourceSweep_SetType(TSweepTypeEnum type);
    ApiStatus ApiSourceSweep_GetType(TSweepTypeEnum& type) const;
    ApiStatus ApiSourceSweep_SetSweepTime(s64 time);
    ApiStatus ApiSourceSweep_GetSweepTime(s64& time) const;
    ApiStatus ApiSourceSweep_SetReturnTime(s64 time);
    ApiStatus ApiSourceSweep_GetReturnTime(s64& time) const;
    ApiStatus ApiSourceSweep_SetStartHold(s64 time);
    ApiStatus ApiSourceSweep_GetStartHold(s64& time) const;
    ApiStatus ApiSourceSweep_SetStopHold(s64 time);
    ApiStatus ApiSourceSweep_GetStopHold(s64& time) const;
    ApiStatus ApiSourceSweep_SetStep(s32 steps);
    ApiStatus ApiSourceSweep_GetStep(s32& steps) const;
    ApiStatus ApiSourceSweep_SetMKrFrequency(s64 frequency);
    ApiStatus ApiSourceSweep_GetMKrFrequency(s64& frequency) const;
    ApiStatus ApiSourceSweep_SetMarkState(bool on);
    ApiStatus ApiSourceSweep_GetMarkState(bool& on) const;
    ApiStatus ApiSourceFrequency_SetStartFrequency(s64 start);
    ApiStatus ApiSourceFrequency_GetStartFrequency(s64& start) const;
    ApiStatus ApiSourceFrequency_SetStopFrequency(s64 stop);
    ApiStatus ApiSourceFrequency_GetStopFrequency(s64& stop) const;
    ApiStatus ApiSourceFrequency_SetCenterFrequency(s64 center);
    ApiStatus ApiSourceFrequency_GetCenterFrequency(s64& center) const;
    ApiStatus ApiSourceFrequency_SetSpanFrequency(s64 span);
    ApiStatus ApiSourceFrequency_GetSpanFrequency(s64& span) const;

    /// The sweep's times, while it is on, and its enable, which stops a running channel for the moment of the write.
    ApiStatus ApiSweep2Drv();
    /// Builds and loads the sweep table and moves the carrier to its centre.
    void ApiSourceSweepWaveGenerate();
    void ApiSourceSweepMarkPara();

    // The frequency at each point of a sweep (into m_au64SweepWaveData) or of FM or FSK (into m_au64FmWaveData).
    void sweepLinearFreqGenerate(s64 start, s64 stop);
    void sweepLogFreqGenerate(s64 start, s64 stop);
    void sweepStepFreqGenerate(s64 start, s64 stop, s32 steps);
    /// Follows the modulating waveform that is built.
    void modFmFreqGenerate(s64 center, s64 deviation);
    void modFskFreqGenerate(s64 firstHalf, s64 secondHalf);

    // ---- Burst and trigger ----

    ApiStatus ApiSourceBurst_SetBurstState(bool on);
    ApiStatus ApiSourceBurst_GetBurstState(bool& on) const;
    ApiStatus ApiSourceBurst_SetType(TBurstTypeEnum type);
    ApiStatus ApiSourceBurst_GetType(TBurstTypeEnum& type) const;
    ApiStatus ApiSourceBurst_SetNCycles(s64 cycles);
    ApiStatus ApiSourceBurst_GetNCycles(s64& cycles) const;
    ApiStatus ApiSourceBurst_SetIntPeriod(s64 period);
    ApiStatus ApiSourceBurst_GetIntPeriod(s64& period) const;
    ApiStatus ApiSourceBurst_SetGatePolarity(TPolarityEnum polarity);
    ApiStatus ApiSourceBurst_GetGatePolarity(TPolarityEnum& polarity) const;
    ApiStatus ApiSourceBurst_SetBurstPhase(s64 phase);
    ApiStatus ApiSourceBurst_GetBurstPhase(s64& phase) const;
    ApiStatus ApiSourceBurst_SetIdle(TBurstIdleEnum idle);
    ApiStatus ApiSourceBurst_GetIdle(TBurstIdleEnum& idle) const;
    ApiStatus ApiSourceBurst_SetIdleUser(s32 point);
    ApiStatus ApiSourceBurst_GetIdleUser(s32& point) const;

    /// The burst's enable and, while it is on, its kind, idle level and cycles; a running channel stops meanwhile.
    ApiStatus ApiBurst2Drv();
    /// The trigger's source and parameters, without initiating. API_ERROR without the trigger service.
    ApiStatus ApiTrigger2Drv();

    // ---- Advanced waveforms: the generators check, store, report and load; there is no follower guard ----

    ApiStatus ApiSourceAdvance_SetState(bool on);
    ApiStatus ApiSourceAdvance_GetState(bool& on) const;
    ApiStatus ApiSourceAdvance_SetType(TApiAdvanceTypeEnum kind);
    ApiStatus ApiSourceAdvance_GetType(TApiAdvanceTypeEnum& kind) const;
    /// Selects the manual trigger; any `code` but -1 also fires it (API_CH_ALL: on all channels).
    ApiStatus ApiSourceAdvance_SetTrigImmidiate(s32 code);

    // ---- Arbitrary playback ----

    ApiStatus ApiSourceAdvance_SetArbState(bool on);
    ApiStatus ApiSourceAdvance_GetArbState(bool& on) const;
    ApiStatus ApiSourceAdvance_SetArbSRate(s64 rate);
    ApiStatus ApiSourceAdvance_GetArbSRate(s64& rate) const;
    ApiStatus ApiSourceAdvance_SetArbFilter(TListFilterEnum filter);
    ApiStatus ApiSourceAdvance_GetArbFilter(TListFilterEnum& filter) const;
    ApiStatus ApiSourceAdvance_SetArbEdge(s64 edge);
    ApiStatus ApiSourceAdvance_GetArbEdge(s64& edge) const;
    ApiStatus ApiSourceAdvance_SetArbDefaultWave();
    ApiStatus ApiSourceAdvance_LoadArbData(const RString& name, StorWaveDataSeparatorEu separator,
                                           StorWaveDataTypeEu dataType);

    /// Loads the selected wave. API_ERROR when a piece of its file could not be read; zeros play in its place.
    ApiStatus ARB2Drv();
    /// Writes only the sample clock.
    ApiStatus ARBBase2Drv();
    /// Loads zeros in place of the selected wave's samples.
    ApiStatus ARBDef2Drv();

    // ---- Multi-pulse: units and limits are CApiMPulse's ----

    ApiStatus ApiSourceAdvance_SetMPulseState(bool on);
    ApiStatus ApiSourceAdvance_GetMPulseState(bool& on) const;
    ApiStatus ApiSourceAdvance_SetMPulseNum(s64 count);
    ApiStatus ApiSourceAdvance_GetMPulseNum(s64& count) const;
    ApiStatus ApiSourceAdvance_SetMPulseDelay(s64 delay);
    ApiStatus ApiSourceAdvance_GetMPulseDelay(s64& delay) const;
    ApiStatus ApiSourceAdvance_SetMPulseTrigSour(MPulseTrigSourEnum source);
    ApiStatus ApiSourceAdvance_GetMPulseTrigSour(MPulseTrigSourEnum& source) const;
    ApiStatus ApiSourceAdvance_SetMPulseHWidth(s64 pulse, s64 width);
    ApiStatus ApiSourceAdvance_GetMPulseHWidth(s64 pulse, s64& width) const;
    ApiStatus ApiSourceAdvance_SetMPulseLWidth(s64 pulse, s64 width);
    ApiStatus ApiSourceAdvance_GetMPulseLWidth(s64 pulse, s64& width) const;
    ApiStatus ApiSourceAdvance_SetMPulseEdge(s64 edge);
    ApiStatus ApiSourceAdvance_GetMPulseEdge(s64& edge) const;
    ApiStatus ApiSourceAdvance_SetMPulseAnalogWaitType(AwgAnalogWaitType level);
    ApiStatus ApiSourceAdvance_GetMPulseAnalogWaitType(AwgAnalogWaitType& level) const;
    ApiStatus ApiSourceAdvance_SetMPulseTriggerTimer(s64 period);
    ApiStatus ApiSourceAdvance_GetMPulseTriggerTimer(s64& period) const;
    ApiStatus ApiSourceAdvance_SetMPulseTriggerType(TriggerTypeEnum edge);
    ApiStatus ApiSourceAdvance_GetMPulseTriggerType(TriggerTypeEnum& edge) const;
    ApiStatus ApiSourceAdvance_MPulseAPPly();

    /// Loads the train, with its clock and trigger.
    ApiStatus ApiMpulse2Drv(const CApiAwgItem& train);
    /// Writes the trigger and the wait level, without stopping the channel.
    ApiStatus ApiMpulseTrigPara2Drv();
    /// Writes the clock, the trigger's times and the wait level, but not the trigger's source.
    ApiStatus ApiMpulseBase2Drv();

    // ---- Multi-tone: units and limits are CApiMTone's ----

    ApiStatus ApiSourceAdvance_SetMToneState(bool on);
    ApiStatus ApiSourceAdvance_GetMToneState(bool& on) const;
    ApiStatus ApiSourceAdvance_SetMToneNum(s32 count);
    ApiStatus ApiSourceAdvance_GetMToneNum(s32& count) const;
    ApiStatus ApiSourceAdvance_SetMToneLowFreq(s64 frequency);
    ApiStatus ApiSourceAdvance_GetMToneLowFreq(s64& frequency) const;
    ApiStatus ApiSourceAdvance_SetMToneSpacingFreq(s64 spacing);
    ApiStatus ApiSourceAdvance_GetMToneSpacingFreq(s64& spacing) const;
    ApiStatus ApiSourceAdvance_GetMToneMaxFreq(s64& frequency) const;
    ApiStatus ApiSourceAdvance_GetMToneRate(s64& rate) const;
    ApiStatus ApiSourceAdvance_SetMToneItemState(bool on, s32 tone);
    ApiStatus ApiSourceAdvance_GetMToneItemState(bool& on, s32 tone) const;
    ApiStatus ApiSourceAdvance_SetMToneItemPower(s32 power, s32 tone);
    ApiStatus ApiSourceAdvance_GetMToneItemPower(s32& power, s32 tone) const;
    ApiStatus ApiSourceAdvance_SetMToneItemPhase(s32 phase, s32 tone);
    ApiStatus ApiSourceAdvance_GetMToneItemPhase(s32& phase, s32 tone) const;
    ApiStatus ApiSourceAdvance_MToneApply();

    /// Loads the sum, and then writes the amplitude again, which depends on the sum's peak.
    ApiStatus ApiMTone2Drv(const CApiAwgItem& sum);

    // ---- IQ modulation: units and limits are CApiIQMod's ----

    ApiStatus ApiSourceAdvance_SetIQState(bool on);
    ApiStatus ApiSourceAdvance_GetIQState(bool& on) const;
    ApiStatus ApiSourceAdvance_SetIQCodeLength(s64 bits);
    ApiStatus ApiSourceAdvance_GetIQCodeLength(s64& bits) const;
    ApiStatus ApiSourceAdvance_SetIQCodeType(IQModCodeTypeEnum bitSource);
    ApiStatus ApiSourceAdvance_GetIQCodeType(IQModCodeTypeEnum& bitSource) const;
    ApiStatus ApiSourceAdvance_SetIQCenter(s64 frequency);
    ApiStatus ApiSourceAdvance_GetIQCenter(s64& frequency) const;
    ApiStatus ApiSourceAdvance_SetIQCodeRate(s64 rate);
    ApiStatus ApiSourceAdvance_GetIQCodeRate(s64& rate) const;
    ApiStatus ApiSourceAdvance_SetIQModType(IQModTypeEnum modulation);
    ApiStatus ApiSourceAdvance_GetIQModType(IQModTypeEnum& modulation) const;
    ApiStatus ApiSourceAdvance_SetIQEncodingType(IQModEncodingTypeEnum encoding);
    ApiStatus ApiSourceAdvance_GetIQEncodingType(IQModEncodingTypeEnum& encoding) const;
    ApiStatus ApiSourceAdvance_SetIQOverSampleRate(s64 samples);
    ApiStatus ApiSourceAdvance_GetIQOverSampleRate(s64& samples) const;
    ApiStatus ApiSourceAdvance_SetIQFilterType(IQModFilterTypeEnum filter);
    ApiStatus ApiSourceAdvance_GetIQFilterType(IQModFilterTypeEnum& filter) const;
    ApiStatus ApiSourceAdvance_SetIQAlpha(s64 rollOff);
    ApiStatus ApiSourceAdvance_GetIQAlpha(s64& rollOff) const;
    ApiStatus ApiSourceAdvance_SetIQPower(s64 power);
    ApiStatus ApiSourceAdvance_GetIQPower(s64& power) const;
    ApiStatus ApiSourceAdvance_SetIQApply();

    /// Loads both outputs of the card and switches its mixer on.
    ApiStatus ApiIQ2Drv(const CApiAwgItem& i, const CApiAwgItem& q);
    /// Gives the Q output the sample clock of this channel's IQ signal again; does nothing unless it leads a pair.
    ApiStatus ApiIQClock2Drv();
    /// Has nothing to write: the centre frequency reaches the driver with the IQ mode.
    ApiStatus Nco2Drv() { return API_OK; }

    // ---- Sequence: the front panel's list is disabled during an edit, unless a saved list is being loaded ----

    ApiStatus ApiSourceAdvance_SetSequenceState(bool on);
    ApiStatus ApiSourceAdvance_GetSequenceState(bool& on) const;
    ApiStatus ApiSourceAdvance_SetSequenceSampleRate(s64 rate);
    ApiStatus ApiSourceAdvance_GetSequenceSampleRate(s64& rate) const;
    ApiStatus ApiSourceAdvance_SetSequenceFilter(TListFilterEnum filter);
    ApiStatus ApiSourceAdvance_GetSequenceFilter(TListFilterEnum& filter) const;
    ApiStatus ApiSourceAdvance_SetSequenceEdge(s64 edge);
    ApiStatus ApiSourceAdvance_GetSequenceEdge(s64& edge) const;
    ApiStatus ApiSourceAdvance_SetSequenceTType(TriggerTypeEnum edge);
    ApiStatus ApiSourceAdvance_GetSequenceTType(TriggerTypeEnum& edge) const;
    ApiStatus ApiSourceAdvance_SetSequenceTimer(s64 period);
    ApiStatus ApiSourceAdvance_GetSequenceTimer(s64& period) const;
    ApiStatus ApiSourceAdvance_SetSequenceWaveMax(s64 samples);
    ApiStatus ApiSourceAdvance_GetSequenceWaveMax(s64& samples) const;
    ApiStatus ApiSourceAdvance_GetSequenceWaveSaveMax(s64& samples) const;
    ApiStatus ApiSourceAdvance_SetSequenceItemCount(s32 count);
    ApiStatus ApiSourceAdvance_GetSequenceItemCount(s32& count) const;
    ApiStatus ApiSourceAdvance_GetSeqHasManualTrig(s32& needed) const;

    /// The first two return API_OK whatever the sequence makes of the item and the value.
    ApiStatus ApiSourceAdvance_SetSequenceLoopNum(s32 item, s32 loops);
    ApiStatus ApiSourceAdvance_SetSequenceWave(s32 item, TBasicWaveTypeEnum wave);
    /// A file item has the length of its file: API_ERR_INVALID_CONFIG, unless a saved list is being loaded.
    ApiStatus ApiSourceAdvance_SetSequenceWaveLen(s32 item, s64 length);
    ApiStatus ApiSourceAdvance_SetSequenceArbPath(s32 item, const RString& path, StorWaveDataSeparatorEu separator,
                                                  StorWaveDataTypeEu dataType);
    ApiStatus ApiSourceAdvance_SetSequenceWait(s32 item, WaitTypeEnum wait);
    ApiStatus ApiSourceAdvance_SetSequenceEvent(s32 item, EventTypeEnum event);
    ApiStatus ApiSourceAdvance_SetSequenceJump(s32 item, JumpTypeEnum jump);
    ApiStatus ApiSourceAdvance_SetSequenceJumpSn(s32 item, s64 target);
    ApiStatus ApiSourceAdvance_SetSequenceGoTo(s32 item, GoToTypeEnum goTo);
    ApiStatus ApiSourceAdvance_SetSequenceGoToSn(s32 item, s64 target);
    ApiStatus ApiSourceAdvance_GetSequenceLoopNum(s32 item, s32& loops) const;
    ApiStatus ApiSourceAdvance_GetSequenceWave(s32 item, TBasicWaveTypeEnum& wave) const;
    ApiStatus ApiSourceAdvance_GetSequenceWaveLen(s32 item, s64& length) const;
    ApiStatus ApiSourceAdvance_GetSequenceArbPath(s32 item, RString& path) const;
    ApiStatus ApiSourceAdvance_GetSequenceWait(s32 item, WaitTypeEnum& wait) const;
    ApiStatus ApiSourceAdvance_GetSequenceEvent(s32 item, EventTypeEnum& event) const;
    ApiStatus ApiSourceAdvance_GetSequenceJump(s32 item, JumpTypeEnum& jump) const;
    ApiStatus ApiSourceAdvance_GetSequenceJumpSn(s32 item, s64& target) const;
    ApiStatus ApiSourceAdvance_GetSequenceGoTo(s32 item, GoToTypeEnum& goTo) const;
    ApiStatus ApiSourceAdvance_GetSequenceGoToSn(s32 item, s64& target) const;
    /// Checks that there are four arguments; the samples are not used.
    ApiStatus ApiSourceAdvance_SetSequenceDAC16Data(const CArgument& arguments);

    ApiStatus ApiSourceAdvanceSequence_AddItem();
    ApiStatus ApiSourceAdvanceSequence_InsertItem(s32 item);
    ApiStatus ApiSourceAdvanceSequence_RemoveItem(s32 item);
    ApiStatus ApiSourceAdvanceSequence_ClearItems();
    ApiStatus ApiSourceAdvanceSequence_ApplyItems();
    ApiStatus ApiSourceAdvanceSequence_ApplyItemsQuery(s32& applied) const;
    ApiStatus ApiSourceAdvanceSequence_SyncItemAll();
    ApiStatus ApiSourceAdvanceSequence_ConfigLoadSeq(bool loading);

    /// Loads the applied list. API_ERROR when a piece of its file could not be read; zeros play in its place.
    ApiStatus ApiSequence2Drv();
    /// Writes only the sample clock.
    ApiStatus ApiSequenceBase2Drv();
    /// Writes the trigger's edge and timer, which takes a second.
    ApiStatus ApiSequenceTrigPara2Drv();

    // ---- Pattern: what may read a file runs under the front panel's busy sign ----

    ApiStatus ApiSourceAdvance_SetPatternState(bool on);
    ApiStatus ApiSourceAdvance_GetPatternState(bool& on) const;
    ApiStatus ApiSourceAdvance_SetPatternVoltageType(PatternVoltageTypeEnum preset);
    ApiStatus ApiSourceAdvance_GetPatternVoltageType(PatternVoltageTypeEnum& preset) const;
    ApiStatus ApiSourceAdvance_SetPatternBaud(s64 rate);
    ApiStatus ApiSourceAdvance_GetPatternBaud(s64& rate) const;
    ApiStatus ApiSourceAdvance_SetPatternEncodeType(PatternEncodeTypeEnum lineCode);
    ApiStatus ApiSourceAdvance_GetPatternEncodeType(PatternEncodeTypeEnum& lineCode) const;
    ApiStatus ApiSourceAdvance_SetPatternDataType(PatternDataTypeEnum notation);
    ApiStatus ApiSourceAdvance_GetPatternDataType(PatternDataTypeEnum& notation) const;
    ApiStatus ApiSourceAdvance_SetPatternData(std::string_view text);
    ApiStatus ApiSourceAdvance_GetPatternData(RString& text) const;
    ApiStatus ApiSourceAdvance_SetPatternDataInputType(PatternDataInputTypeEnum input);
    ApiStatus ApiSourceAdvance_GetPatternDataInputType(PatternDataInputTypeEnum& input) const;
    ApiStatus ApiSourceAdvance_SetPatternB4B5En(bool on);
    ApiStatus ApiSourceAdvance_GetPatternB4B5En(bool& on) const;
    ApiStatus ApiSourceAdvance_SetPatternB8B10En(bool on);
    ApiStatus ApiSourceAdvance_GetPatternB8B10En(bool& on) const;
    ApiStatus ApiSourceAdvance_SetPatternB8B10Disparity(Pattern8B10BDisparityEnum start);
    ApiStatus ApiSourceAdvance_GetPatternB8B10Disparity(Pattern8B10BDisparityEnum& start) const;
    ApiStatus ApiSourceAdvance_SetPatternFilePath(std::string_view path);
    ApiStatus ApiSourceAdvance_GetPatternFilePath(RString& path) const;
    ApiStatus ApiSourceAdvance_GetPatternFileDataType(FileDataTypeEnum& kind) const;
    ApiStatus ApiSourceAdvance_SetPartternApply();

    /// Loads the applied pattern. API_ERROR when a piece of its file could not be read; zeros play in its place.
    ApiStatus Pattern2Drv();

    // ---- PRBS ----

    ApiStatus ApiSourceAdvance_SetPRBSState(bool on);
    ApiStatus ApiSourceAdvance_GetPRBSState(bool& on) const;
    ApiStatus ApiSourceAdvance_SetPRBSRate(s64 rate);
    ApiStatus ApiSourceAdvance_GetPRBSRate(s64& rate) const;
    ApiStatus ApiSourceAdvance_SetPRBSType(PRBSTypeEnum type);
    ApiStatus ApiSourceAdvance_GetPRBSType(PRBSTypeEnum& type) const;
    ApiStatus ApiSourceAdvance_SetPRBSEdge(s64 edge);
    ApiStatus ApiSourceAdvance_GetPRBSEdge(s64& edge) const;

    /// Loads the base segment and switches the card's bit generator on.
    ApiStatus ApiPrbsInitDrv();
    /// Writes only the clock and the bit generator.
    ApiStatus ApiPrbs2Drv();

    // ---- State ----

    const ApiChan em_ApiChanId;
    const s32 m_s32IviChan; ///< the card's output, 0 or 1
    const s32 m_s32ViCard;  ///< the card as the driver numbers it, 0 to 3

    TApiSysModeEnum m_s32Mode = API_MODE_CONT;
    TApiSysModeEnum m_s32BackMode = API_MODE_CONT;

    // The model's limits as its setup record gives them, in µHz.
    s64 m_s64SinFreqMax = 1'000 * MEGAHERTZ;
    s64 m_s64SquareFreqMax = 300 * MEGAHERTZ;
    s64 m_s64RampFreqMax = 5 * MEGAHERTZ;
    s64 m_s64PulseFreqMax = 120 * MEGAHERTZ;
    s64 m_s64ArbFreqMax = 100 * MEGAHERTZ;
    s64 m_s64HarmFreqMax = 250 * MEGAHERTZ;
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
    void renewCoupling();

    // The entries of the modes; the switch has paused generation.
    void continueMode(CApiOutput& output);
    void modulationMode(CApiOutput& output);
    void sweepMode(CApiOutput& output);
    void burstMode(CApiOutput& output);
    void sequenceMode();
    ApiStatus refuseMode(TApiSysModeEnum mode, int warning, CApiOutput& output);
};
