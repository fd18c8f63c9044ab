// The calibration service of a channel: run-time correction, the factory procedure and the hardware's own trims.
#pragma once

#include "fgen/api/calibration/cal_store.h"
#include "fgen/api/fem/api_core.h"
#include "include/type/rstring.h"

#include <string_view>

class CApiOutput;
class CApiSource;

/// Service 600+k. Amplitudes are in 1e-7 Vpp, offsets in 1e-7 V, frequencies in µHz and phases in 0.01°, except where
/// the factory procedure says volts and hertz. An operation that writes a file gives API_ERROR when it could not.
class CApiCalibration : public CApiCore, public CCalStore {
public:
    /// `card` is the sub-card slot, 1..4. Loads the files of this card and output, creates those that must exist and
    /// programs what they hold.
    CApiCalibration(RString name, int eId, int card);

    // Run-time correction

    /// Corrects the channel's basic settings and hands them to the driver, entering or leaving the NCO path as the
    /// frequency requires. API_ERROR when the source, output or memory service is missing.
    ApiStatus ApiCalibration_ParamAdjust(s64 frequency, s64 amplitude, s64 offset, s64 phase);

    /// The amplitude coefficient over frequency for the channel's present waveform and load. For many frequencies
    /// take the curve once: its at() neither allocates nor looks a service up.
    CAmplitudeCurve amplitudeCurve(s64 amplitude, s64 offset = 0) const;
    s64 ApiCalibration_GetFlatCalAmpCoef(s64 frequency, s64 amplitude) const {
        return amplitudeCurve(amplitude).at(frequency);
    }

    // The factory procedure. Each step numbers its items in its own way (cal_items.cpp); an unknown item does nothing.

    /// Defines a range of an item; the bounds are in volts or hertz.
    ApiStatus ApiCalibration_SetItemRange(s32 item, s32 rangeId, f64 start, f64 end, TCalIncludeSeekType seek,
                                          CalKeys keys);
    /// Sets the channel up with the item's stimulus.
    ApiStatus ApiCalibration_SetWaveform(s32 item, CalKeys keys);
    /// Applies the set value of a range, in volts or hertz.
    ApiStatus ApiCalibration_SetValue(s32 item, s32 rangeId, f64 value);
    /// Turns the meter's readings into K and B of the range. API_ERROR, and no change, when they give no finite ones.
    ApiStatus ApiCalibration_SetMeasVal(s32 item, s32 rangeId, f64 a, f64 b, CalKeys keys);
    ApiStatus ApiCalibration_SetDataSave(s32 item);
    ApiStatus ApiCalibration_SetCalDataClear(s32 item);

    // The front end

    /// Stores and programs a register set of the normal or the differential path.
    ApiStatus ApiCalibration_SetKavelCalValue(const calKavelStru::Words& words);
    ApiStatus ApiCalibration_SetDiffKavelCalValue(const calKavelStru::Words& words);
    ApiStatus ApiCalibration_SetKavelDataSave();
    ApiStatus ApiCalibration_SetDiffKavelDataSave();
    /// The zero offset of attenuation range 0..4, which applies when the output is next switched.
    ApiStatus ApiCalibration_SetKavelZero(s32 range, s64 value);

    // Each of these writes its table and, when that succeeded, programs it.
    ApiStatus ApiCalibration_SetKavelPaSave();
    ApiStatus ApiCalibration_SetLinkKavelPaSave();
    ApiStatus ApiCalibration_SetSquGearSave();
    ApiStatus ApiCalibration_SetSquDiffGearSave();

    // Trial values: programmed and not kept. Duties are in percent.

    ApiStatus ApiCalibration_SetOtPwm(f32 duty);
    ApiStatus ApiCalibration_SetXadcPwmDuty(f32 duty);
    ApiStatus ApiCalibration_SetAdcValue(s32 code); ///< the reference-frequency code
    /// These two act only on a continuous square. API_ERROR when the source, output or memory service is missing.
    ApiStatus ApiCalibration_SetSquEdgeValue(f64 edge);
    ApiStatus ApiCalibration_SetSquOffsetValue(f64 offset);

    // Duties that are kept for the peripheral file. One that is not finite gives API_ERROR.

    ApiStatus ApiCalibration_SetOTData(f32 duty);
    ApiStatus ApiCalibration_GetOTData(f32& duty) const;
    ApiStatus ApiCalibration_SetExtModData(f32 duty);
    ApiStatus ApiCalibration_GetExtModData(f32& duty) const;

    // Readings

    ApiStatus ApiCalibration_GetXadcData(s32& reading) const; ///< the external-modulation converter
    ApiStatus ApiCalibration_GetOxpState(bool& overTemperature, bool& overVoltage) const;
    /// Searches the DAC code at which the external-trigger comparator switches; 0 when it never does. Takes up to
    /// 17 s and leaves the trigger level at the last code tried.
    ApiStatus ApiCalibration_GetExtDacData(u32& code) const;

    // The card

    /// While it is on, the NCO path is used at every frequency.
    ApiStatus ApiCalibration_SetNcoState(bool on);
    ApiStatus ApiCalibration_SetPpuCal();
    /// Measures the fine delays of the cards, which the next ApiCalibration_SetPhaseDelayData() adds.
    ApiStatus ApiCalibration_GetPhaseFineDelayData();
    /// Applies the delays of card positions 2 to 4 and keeps them for the phase file.
    ApiStatus ApiCalibration_SetPhaseDelayData(s32 delay2, s32 delay3, s32 delay4);

    // Work through the maintenance programs. It blocks for many seconds, and gives API_ERROR when a program fails.

    ApiStatus ApiCalibration_SetCalMode(bool on);
    /// Measures this card's DDR taps into stDDRCal, which a failure leaves as it is. Numbers 1..8 select slots 1..4
    /// in pairs; any other does nothing.
    ApiStatus ApiCalibration_SetDDRData(s32 cardNumber);
    ApiStatus ApiCalibration_SetDDRDataSave();
    /// Writes the identity to the card in slot 4, whatever this service's card. API_ERR_INVALID_CONFIG, and nothing
    /// runs, unless it is 1 to 22 letters and digits.
    ApiStatus ApiCalibration_SetCardDna(std::string_view identity);
    /// The identity of the only card, or else of this service's. `identity` keeps its value when that card is absent.
    ApiStatus ApiCalibration_GetCardDna(RString& identity) const;

    const s32 m_s32ChannelId;
    bool m_bCalMode = false;
    bool m_bNcoCalState = false;
    bool m_bNco = false; ///< the card's NCO path is in use

    f64 m_f64SquEdge = 0; ///< as last programmed for a fast square
    s32 m_s32SquOffset = 0;
    std::array<u32, MAX_CARDS> m_u32PhaseFineDelay{};

    s64 m_s64ACValSet = 0; ///< the procedure's last set value, 1e-7 V
    // Whether that was the first of a range's two points.
    bool bFirstSquAmplSet = true;
    bool bFirstHbwAmplSet = true;
    bool bFirstDiffOffsetSet = true;
    bool bFirstHbwOffsetSet = true;
};
