// A channel's modulation: the eight types, the modulating waveform, and their way to the driver.
#pragma once

#include "fgen/api/source/modulation/analog.h"
#include "fgen/api/source/modulation/keying.h"
#include "fgen/api/source/modulation/pwm.h"
#include "fgen/api/source/modulation/sum.h"
#include "include/type/wave_types.h"

#include <array>
#include <memory>
#include <span>

/// The order in which the other types are switched off when one is selected.
inline constexpr TModTypeEnum MOD_SWITCHING_ORDER[] = {MOD_AM,  MOD_FM,  MOD_PM,  MOD_PWM,
                                                       MOD_ASK, MOD_FSK, MOD_PSK, MOD_SUM};

/// A type can be on in any mode, but it reaches the hardware only while the channel is in modulation mode.
class CApiMod {
public:
    static constexpr s32 WAVE_POINTS = 4096;

    /// `card` is the slot number, 1..4.
    CApiMod(ApiChan channel, int card);

    /// Switches the type on and all others off. MOD_NONE is stored as given and switches AM on.
    ApiStatus ApiSourceMod_SetType(TModTypeEnum type, ApiChan channel);
    ApiStatus ApiSourceMod_GetType(TModTypeEnum& type) const { return copyOut(type, m_euModType); }
    void ApiSourceMod_SetDefState(bool isDefault);
    /// Fits the one parameter of the type that depends on the carrier into its present limits.
    void verifyModTypeChange(TModTypeEnum type, ApiChan channel);

    /// Builds the modulating waveform and, in modulation mode, loads it.
    ApiStatus ApiSourceMod_SetModWaveData(TModShapeEnum shape, ApiChan channel);
    /// Modulates with a wave of the built-in library. A type that names no such wave is refused; one that cannot be
    /// read is recorded but not loaded. Returns 0 or the result of readLibraryWave.
    int ApiSourceMod_SetArbType(TBasicWaveTypeEnum type, ApiChan channel);
    /// Decimates library samples, which are unsigned around 32767, into a signed table.
    static void moduAmWaveDistill(std::span<s16> table, std::span<const u16> samples);

    // Each setter stores through the type's object and then runs the type's hand-off.
    ApiStatus ApiSourceModAm_SetAmModState(bool on, ApiChan channel);
    ApiStatus ApiSourceModAm_SetAmModSource(TModSourceTypeEnum source, ApiChan channel);
    ApiStatus ApiSourceModAm_SetAmModFreq(s64 frequency, ApiChan channel);
    ApiStatus ApiSourceModAm_SetAmModShape(TModShapeEnum shape, ApiChan channel);
    ApiStatus ApiSourceModAm_SetAmDepth(s64 depth, ApiChan channel);
    ApiStatus ApiSourceModAm_SetAmDssc(bool on, ApiChan channel);
    ApiStatus ApiSourceModAm_GetAmModState(bool& out) const { return m_am->GetAmModState(out); }
    ApiStatus ApiSourceModAm_GetAmModSource(TModSourceTypeEnum& out) const { return m_am->GetAmModSource(out); }
    ApiStatus ApiSourceModAm_GetAmModFreq(s64& out) const { return m_am->GetAmModFreq(out); }
    ApiStatus ApiSourceModAm_GetAmModShape(TModShapeEnum& out) const { return m_am->GetAmModShape(out); }
    ApiStatus ApiSourceModAm_GetAmDepth(s64& out) const { return m_am->GetAmDepth(out); }
    ApiStatus ApiSourceModAm_GetAmDssc(bool& out) const { return m_am->GetAmDssc(out); }

    ApiStatus ApiSourceModFm_SetFmModState(bool on, ApiChan channel);
    ApiStatus ApiSourceModFm_SetFmModSource(TModSourceTypeEnum source, ApiChan channel);
    ApiStatus ApiSourceModFm_SetFmModFreq(s64 frequency, ApiChan channel);
    ApiStatus ApiSourceModFm_SetFmModShape(TModShapeEnum shape, ApiChan channel);
    ApiStatus ApiSourceModFm_SetFmFreqDeviation(s64 deviation, ApiChan channel);
    ApiStatus ApiSourceModFm_GetFmModState(bool& out) const { return m_fm->GetFmModState(out); }
    ApiStatus ApiSourceModFm_GetFmModSource(TModSourceTypeEnum& out) const { return m_fm->GetFmModSource(out); }
    ApiStatus ApiSourceModFm_GetFmModFreq(s64& out) const { return m_fm->GetFmModFreq(out); }
    ApiStatus ApiSourceModFm_GetFmModShape(TModShapeEnum& out) const { return m_fm->GetFmModShape(out); }
    ApiStatus ApiSourceModFm_GetFmFreqDeviation(s64& out) const { return m_fm->GetFmFreqDeviation(out); }

    ApiStatus ApiSourceModPm_SetPmModState(bool on, ApiChan channel);
    ApiStatus ApiSourceModPm_SetPmModSource(TModSourceTypeEnum source, ApiChan channel);
    ApiStatus ApiSourceModPm_SetPmModFreq(s64 frequency, ApiChan channel);
    ApiStatus ApiSourceModPm_SetPmModShape(TModShapeEnum shape, ApiChan channel);
    ApiStatus ApiSourceModPm_SetPmPhaseDeviation(s64 deviation, ApiChan channel);
    ApiStatus ApiSourceModPm_GetPmModState(bool& out) const { return m_pm->GetPmModState(out); }
    ApiStatus ApiSourceModPm_GetPmModSource(TModSourceTypeEnum& out) const { return m_pm->GetPmModSource(out); }
    ApiStatus ApiSourceModPm_GetPmModFreq(s64& out) const { return m_pm->GetPmModFreq(out); }
    ApiStatus ApiSourceModPm_GetPmModShape(TModShapeEnum& out) const { return m_pm->GetPmModShape(out); }
    ApiStatus ApiSourceModPm_GetPmPhaseDeviation(s64& out) const { return m_pm->GetPmPhaseDeviation(out); }

    ApiStatus ApiSourceModPwm_SetPwmModState(bool on, ApiChan channel);
    ApiStatus ApiSourceModPwm_SetPwmModSource(TModSourceTypeEnum source, ApiChan channel);
    ApiStatus ApiSourceModPwm_SetPwmModFreq(s64 frequency, ApiChan channel);
    ApiStatus ApiSourceModPwm_SetPwmModShape(TModShapeEnum shape, ApiChan channel);
    ApiStatus ApiSourceModPwm_SetPwmDevWidth(s64 width, ApiChan channel);
    ApiStatus ApiSourceModPwm_SetPwmDutyDev(s64 duty, ApiChan channel);
    ApiStatus ApiSourceModPwm_GetPwmModState(bool& out) const { return m_pwm->GetPwmModState(out); }
    ApiStatus ApiSourceModPwm_GetPwmModSource(TModSourceTypeEnum& out) const { return m_pwm->GetPwmModSource(out); }
    ApiStatus ApiSourceModPwm_GetPwmModFreq(s64& out) const { return m_pwm->GetPwmModFreq(out); }
    ApiStatus ApiSourceModPwm_GetPwmModShape(TModShapeEnum& out) const { return m_pwm->GetPwmModShape(out); }
    ApiStatus ApiSourceModPwm_GetPwmDevWidth(s64& out) const { return m_pwm->GetPwmDevWidth(out); }
    ApiStatus ApiSourceModPwm_GetPwmDutyDev(s64& out) const { return m_pwm->GetPwmDutyDev(out); }

    ApiStatus ApiSourceModAsk_SetAskModState(bool on, ApiChan channel);
    ApiStatus ApiSourceModAsk_SetAskModSource(TModSourceTypeEnum source, ApiChan channel);
    ApiStatus ApiSourceModAsk_SetAskModRate(s64 rate, ApiChan channel);
    ApiStatus ApiSourceModAsk_SetAskModVoltage(s64 voltage, ApiChan channel);
    ApiStatus ApiSourceModAsk_SetAskPolarity(TPolarityEnum polarity, ApiChan channel);
    ApiStatus ApiSourceModAsk_SetAskExtSourPort(s32 port, ApiChan channel);
    ApiStatus ApiSourceModAsk_GetAskModState(bool& out) const { return m_ask->GetAskModState(out); }
    ApiStatus ApiSourceModAsk_GetAskModSource(TModSourceTypeEnum& out) const { return m_ask->GetAskModSource(out); }
    ApiStatus ApiSourceModAsk_GetAskModRate(s64& out) const { return m_ask->GetAskModRate(out); }
    ApiStatus ApiSourceModAsk_GetAskModVoltage(s64& out) const { return m_ask->GetAskModVoltage(out); }
    ApiStatus ApiSourceModAsk_GetAskPolarity(TPolarityEnum& out) const { return m_ask->GetAskPolarity(out); }
    ApiStatus ApiSourceModAsk_GetAskExtSourPort(s32& out) const { return m_ask->GetAskExtSourPort(out); }

    ApiStatus ApiSourceModFsk_SetFskModState(bool on, ApiChan channel);
    ApiStatus ApiSourceModFsk_SetFskModSource(TModSourceTypeEnum source, ApiChan channel);
    ApiStatus ApiSourceModFsk_SetFskModRate(s64 rate, ApiChan channel);
    ApiStatus ApiSourceModFsk_SetFskHopFreq(s64 hop, ApiChan channel);
    ApiStatus ApiSourceModFsk_SetFskPolarity(TPolarityEnum polarity, ApiChan channel);
    ApiStatus ApiSourceModFsk_SetFskExtSourPort(s32 port, ApiChan channel);
    ApiStatus ApiSourceModFsk_GetFskModState(bool& out) const { return m_fsk->GetFskModState(out); }
    ApiStatus ApiSourceModFsk_GetFskModSource(TModSourceTypeEnum& out) const { return m_fsk->GetFskModSource(out); }
    ApiStatus ApiSourceModFsk_GetFskModRate(s64& out) const { return m_fsk->GetFskModRate(out); }
    ApiStatus ApiSourceModFsk_GetFskHopFreq(s64& out) const { return m_fsk->GetFskHopFreq(out); }
    ApiStatus ApiSourceModFsk_GetFskPolarity(TPolarityEnum& out) const { return m_fsk->GetFskPolarity(out); }
    ApiStatus ApiSourceModFsk_GetFskExtSourPort(s32& out) const { return m_fsk->GetFskExtSourPort(out); }

    ApiStatus ApiSourceModPsk_SetPskModState(bool on, ApiChan channel);
    ApiStatus ApiSourceModPsk_SetPskModSource(TModSourceTypeEnum source, ApiChan channel);
    ApiStatus ApiSourceModPsk_SetPskModRate(s64 rate, ApiChan channel);
    ApiStatus ApiSourceModPsk_SetPskModPhase(s64 phase, ApiChan channel);
    ApiStatus ApiSourceModPsk_SetPskPolarity(TPolarityEnum polarity, ApiChan channel);
    ApiStatus ApiSourceModPsk_SetPskExtSourPort(s32 port, ApiChan channel);
    ApiStatus ApiSourceModPsk_GetPskModState(bool& out) const { return m_psk->GetPskModState(out); }
    ApiStatus ApiSourceModPsk_GetPskModSource(TModSourceTypeEnum& out) const { return m_psk->GetPskModSource(out); }
    ApiStatus ApiSourceModPsk_GetPskModRate(s64& out) const { return m_psk->GetPskModRate(out); }
    ApiStatus ApiSourceModPsk_GetPskModPhase(s64& out) const { return m_psk->GetPskModPhase(out); }
    ApiStatus ApiSourceModPsk_GetPskPolarity(TPolarityEnum& out) const { return m_psk->GetPskPolarity(out); }
    ApiStatus ApiSourceModPsk_GetPskExtSourPort(s32& out) const { return m_psk->GetPskExtSourPort(out); }

    ApiStatus ApiSourceModSum_SetSumState(bool on, ApiChan channel);
    ApiStatus ApiSourceModSum_SetSumFrequency(s64 frequency, ApiChan channel);
    ApiStatus ApiSourceModSum_SetSumScale(s64 scale, ApiChan channel);
    ApiStatus ApiSourceModSum_SetSumFunction(TModShapeEnum function, ApiChan channel);
    ApiStatus ApiSourceModSum_SetSumSource(TSumSourceEnum source, ApiChan channel);
    ApiStatus ApiSourceModSum_GetSumState(bool& out) const { return m_sum->GetSumState(out); }
    ApiStatus ApiSourceModSum_GetSumFrequency(s64& out) const { return m_sum->GetSumFrequency(out); }
    ApiStatus ApiSourceModSum_GetSumScale(s64& out) const { return m_sum->GetSumScale(out); }
    ApiStatus ApiSourceModSum_GetSumFunction(TModShapeEnum& out) const { return m_sum->GetSumFunction(out); }
    ApiStatus ApiSourceModSum_GetSumSource(TSumSourceEnum& out) const { return m_sum->GetSumSource(out); }

    /// Gives the driver all settings of the type when it plays, and otherwise only its disable.
    void handOff(TModTypeEnum type);
    /// Disables the type in the driver, whatever its state, and gives back what it held if it was playing.
    void stop(TModTypeEnum type);
    void ApiModAmState2Drv() { handOff(MOD_AM); }
    void ApiModFmState2Drv() { handOff(MOD_FM); }
    void ApiModPmState2Drv() { handOff(MOD_PM); }
    void ApiModPwmState2Drv() { handOff(MOD_PWM); }
    void ApiModAskState2Drv() { handOff(MOD_ASK); }
    void ApiModFskState2Drv() { handOff(MOD_FSK); }
    void ApiModPskState2Drv() { handOff(MOD_PSK); }
    void ApiModSumState2Drv() { handOff(MOD_SUM); }

    bool isOn(TModTypeEnum type) const { return settingsOf(type).on; }
    /// The shape of the type's modulating waveform; the keying types always use the keying square.
    TModShapeEnum shapeOf(TModTypeEnum type) const { return settingsOf(type).shape; }
    /// Whether the type is keyed from the rear connector, which is the trigger input.
    bool keysFromRear(TModTypeEnum type) const;
    /// A TModSourceTypeEnum, for SUM a TSumSourceEnum.
    int sourceOf(TModTypeEnum type) const { return settingsOf(type).source; }

    TModTypeEnum m_euModType = MOD_AM;
    std::unique_ptr<CApiAM> m_am = std::make_unique<CApiAM>();
    std::unique_ptr<CApiFM> m_fm = std::make_unique<CApiFM>();
    std::unique_ptr<CApiPM> m_pm = std::make_unique<CApiPM>();
    std::unique_ptr<CApiASK> m_ask = std::make_unique<CApiASK>();
    std::unique_ptr<CApiFSK> m_fsk = std::make_unique<CApiFSK>();
    std::unique_ptr<CApiPSK> m_psk = std::make_unique<CApiPSK>();
    std::unique_ptr<CApiPWM> m_pwm = std::make_unique<CApiPWM>();
    std::unique_ptr<CApiSUM> m_sum = std::make_unique<CApiSUM>();
    bool m_bDefState = true;
    int m_vi;        ///< the driver's card index
    int m_euIviChan; ///< the output on that card
    int m_euChan;    ///< the channel, counted from 0
    std::array<s16, WAVE_POINTS> m_as16ModeWave{};

    // The library wave that each type uses while its shape is MOD_WAVE_ARB.
    TBasicWaveTypeEnum m_amFuncArb = BASIC_ARB_SINC;
    TBasicWaveTypeEnum m_fmFuncArb = BASIC_ARB_SINC;
    TBasicWaveTypeEnum m_pmFuncArb = BASIC_ARB_SINC;
    TBasicWaveTypeEnum m_pwmFuncArb = BASIC_ARB_SINC;
    TBasicWaveTypeEnum m_sumFuncArb = BASIC_ARB_SINC;

private:
    struct CommonSettings {
        bool on;
        int source; ///< a TModSourceTypeEnum, for SUM a TSumSourceEnum
        TModShapeEnum shape;
        s32 port = KEY_PORT_FRONT;
    };

    CommonSettings settingsOf(TModTypeEnum type) const;
    ApiChan channel() const { return static_cast<ApiChan>(m_euChan + 1); }
    /// The channel's source service while it is in modulation mode, else null.
    const CApiSource* modulatingSource() const;

    // The two endings of a setter. The first is for those that can change the modulating waveform.
    ApiStatus applyWithWave(TModTypeEnum type);
    ApiStatus apply(TModTypeEnum type);

    void play(TModTypeEnum type, const CApiSource& source);
    void configureWave(TModTypeEnum type, TModShapeEnum shape, const CApiSource& source) const;
    void configureKey(TModTypeEnum type, const CApiSource& source) const;
    void correctAmplitude(TModTypeEnum type, const CApiSource& source) const;

    TModTypeEnum m_euPlayingType = MOD_NONE; ///< the type that was last enabled in the driver
    bool m_bNoisePlaying = false;
};
