// The calibration service of a channel: run-time correction, the factory procedure and the hardware's own trims.
#pragma once

#include "fgen/api/calibration/cal_store.h"
#include "fgen/api/fem/api_core.h"
#include "include/type/rstring.h"

#include <optional>
#include <string_view>

/// Service 600+k. Amplitudes are in 1e-7 Vpp, offsets in 1e-7 V, frequencies in µHz and phases in 0.01°, except where
/// the factory procedure says volts and hertz. An operation that writes a file gives API_ERROR when it could not.
class CApiCalibration : public CApiCore, public CCalStore {
public:
    /// `card` is the sub-card slot, 1..4. Loads the files of this card and output, creates those that must exist and
    /// programs what they hold.
    CApiCalibration(const RString& name, int eId, int card);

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

    /// The coefficient of the standard waveform; at most cal::FULL_SCALE_COEFFICIENT.
    f64 calibration_AmplAdjust(s64 frequency, s64 amplitude, s64 offset) const {
        return amplitudeCurve(amplitude, offset).exactAt(frequency);
    }
    /// The offset to program for `offset`.
    f64 calibration_OffsetAdjust(s64 amplitude, s64 offset) const;
    /// The code of the front end's offset register with the output type HBW: up to 500 MHz, and above.
    f64 calibration_DiffOffsetAdjust(s64 amplitude, s64 offset) const;
    f64 calibration_HbwOffsetAdjust(s64 amplitude, s64 offset) const;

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
    ApiStatus ApiCalibration_SetKavelDataSave() { return statusOf(save(calfile::KAVEL)); }
    ApiStatus ApiCalibration_SetDiffKavelDataSave() { return statusOf(save(calfile::DIFF_KAVEL)); }
    /// The zero offset of attenuation range 0..4, which applies when the output is next switched.
    ApiStatus ApiCalibration_SetKavelZero(s32 range, s64 value);

    // Each of these writes its table and, when that succeeded, programs it.
    ApiStatus ApiCalibration_SetKavelPaSave() { return saveAndProgram(calfile::PA); }
    ApiStatus ApiCalibration_SetLinkKavelPaSave() { return saveAndProgram(calfile::LINK_PA); }
    ApiStatus ApiCalibration_SetSquGearSave() { return saveAndProgram(calfile::SQU_GEAR); }
    ApiStatus ApiCalibration_SetSquDiffGearSave() { return saveAndProgram(calfile::SQU_DIFF_GEAR); }

    // Trial values: programmed and not kept. Duties are in percent.

    ApiStatus ApiCalibration_SetOtPwm(f32 duty);
    ApiStatus ApiCalibration_SetXadcPwmDuty(f32 duty);
    ApiStatus ApiCalibration_SetAdcValue(s32 code); ///< the reference-frequency code
    /// These two act only on a continuous square. API_ERROR when the source, output or memory service is missing.
    ApiStatus ApiCalibration_SetSquEdgeValue(f64 edge);
    ApiStatus ApiCalibration_SetSquOffsetValue(f64 offset);

    // Duties that are kept for the peripheral file. One that is not finite gives API_ERROR.

    ApiStatus ApiCalibration_SetOTData(f32 duty);
    ApiStatus ApiCalibration_GetOTData(f32& duty) const { return copyOut(duty, stPeriCal.f32OTDuty); }
    ApiStatus ApiCalibration_SetExtModData(f32 duty);
    ApiStatus ApiCalibration_GetExtModData(f32& duty) const { return copyOut(duty, stPeriCal.f32ExtModDuty); }

    // Readings

    ApiStatus ApiCalibration_GetXadcData(s32& reading) const; ///< the external-modulation converter
    ApiStatus ApiCalibration_GetOxpState(bool& overTemperature, bool& overVoltage) const;
    /// Searches the DAC code at which the external-trigger comparator switches; 0 when it never does. Takes up to
    /// 17 s and leaves the trigger level at the last code tried.
    ApiStatus ApiCalibration_GetExtDacData(u32& code) const;

    // The card

    /// The frequency at which the NCO runs for its calibration.
    static constexpr s64 NCO_CAL_FREQUENCY = KILOHERTZ;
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
    ApiStatus ApiCalibration_SetDDRDataSave() { return statusOf(save(calfile::DDR)); }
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

private:
    /// Where nothing is programmed, the hardware keeps its own defaults.
    enum class IfMissing { SKIP, CREATE, CREATE_AND_PROGRAM };
    void loadAndProgram(const CalFile& file, IfMissing ifMissing);

    // clang-format off
    void ApiCalibration_GetPeripheralCalData() { loadAndProgram(calfile::PERIPHERAL,    IfMissing::CREATE); }
    void ApiCalibration_GetKavelCalData()      { loadAndProgram(calfile::KAVEL,         IfMissing::CREATE); }
    void ApiCalibration_GetKavelDiffCalData()  { loadAndProgram(calfile::DIFF_KAVEL,    IfMissing::CREATE); }
    void ApiCalibration_GetKavelPaData()       { loadAndProgram(calfile::PA,            IfMissing::SKIP); }
    void ApiCalibration_GetLinkKavelPaData()   { loadAndProgram(calfile::LINK_PA,       IfMissing::SKIP); }
    void ApiCalibration_GetDDRCalData()        { loadAndProgram(calfile::DDR,           IfMissing::CREATE_AND_PROGRAM); }
    void ApiCalibration_GetFreqCalData()       { loadAndProgram(calfile::FREQUENCY,     IfMissing::CREATE_AND_PROGRAM); }
    void squGearRead()                         { loadAndProgram(calfile::SQU_GEAR,      IfMissing::SKIP); }
    void squDiffGearRead()                     { loadAndProgram(calfile::SQU_DIFF_GEAR, IfMissing::SKIP); }
    // clang-format on

    /// Gives the hardware the record that belongs to `file`, if it takes one.
    void program(const CalFile& file) const;
    void programFrontEnd(const calKavelStru& registers) const;
    ApiStatus saveAndProgram(const CalFile& file);

    /// False when the NCO calibration state was on already.
    bool beginNcoCalibration();

    /// A DC level is calibrated like the offset of the smallest signal.
    s64 amplitudeForOffset(s64 amplitude) const;
    /// Programs a continuous square with a trial value for its edge or for its offset trim.
    ApiStatus trySquare(std::optional<f64> edge, f64 offsetTrim);
};
