// The factory procedure, as far as it acts on the channel and the hardware. Its data is the subject of cal_items.cpp.
#include "fgen/api/calibration/calibration.h"

#include "fgen/api/calibration/cal_items.h"
#include "fgen/api/source/source.h"
#include "fgen/ivifgen/ivifgen.h"
#include "include/type/numeric.h"
#include "io/client/ui_report.h"

#include <algorithm>

namespace {

// The range items that set the analog gains directly: start is the coarse step, end the fine one, the id the trim.
constexpr s32 RANGE_GAINS = 13;
constexpr s32 RANGE_DIFF_GAINS = 16;

// The stimulus items that are measured through the NCO.
constexpr s32 STIMULUS_NCO_AMPLITUDE = 21;
constexpr s32 STIMULUS_NCO_FLATNESS = 22;
constexpr s32 STIMULUS_NCO_OFFSET = 24;

constexpr s64 NCO_AMPLITUDE_CARRIER = 505 * MEGAHERTZ;
constexpr s64 NCO_FLATNESS_AMPLITUDE = 800 * MILLIVOLT;

/// The two points of an offset range, as codes of the front end's offset register.
constexpr int FIRST_OFFSET_CODE = 20'000;
constexpr int SECOND_OFFSET_CODE = 60'000;

/// What a set value stands for.
enum class Setting {
    ReferenceCode,
    Frequency,
    Offset,
    Amplitude,
    // These amplitudes are remembered for the measurement.
    GainAmplitude,
    SquareAmplitude, ///< a bound of a range: moved just inside it
    // The same for one of two paths, so the channel gets twice the value.
    PathAmplitude,
    NcoAmplitude,
    OffsetPoint,
};

struct ValueItem {
    s32 item;
    Setting setting;
    bool CApiCalibration::*isFirstPoint = nullptr;
};

// clang-format off
constexpr ValueItem VALUE_ITEMS[] = {
    { 0, Setting::ReferenceCode},
    { 1, Setting::Offset},
    { 2, Setting::GainAmplitude},
    { 3, Setting::Frequency},
    { 4, Setting::Frequency},
    { 5, Setting::Amplitude},
    { 7, Setting::SquareAmplitude, &CApiCalibration::bFirstSquAmplSet},
    { 8, Setting::Frequency},
    {10, Setting::Amplitude},
    {11, Setting::GainAmplitude},
    {12, Setting::SquareAmplitude, &CApiCalibration::bFirstSquAmplSet},
    {15, Setting::PathAmplitude},
    {17, Setting::Frequency},
    {18, Setting::Frequency},
    {21, Setting::NcoAmplitude,    &CApiCalibration::bFirstHbwAmplSet},
    {22, Setting::Frequency},
    {23, Setting::OffsetPoint,     &CApiCalibration::bFirstDiffOffsetSet},
    {24, Setting::OffsetPoint,     &CApiCalibration::bFirstHbwOffsetSet},
    {25, Setting::Frequency},
};
// clang-format on

void apply(const calitem::Stimulus& stimulus, CApiSource& source) {
    source.ApiSourceFunction_SetType(stimulus.wave);
    if (stimulus.frequency)
        source.ApiSourceFrequency_SetFrequency(*stimulus.frequency);
    if (stimulus.amplitude)
        source.ApiSourceVoltage_SetVoltage(*stimulus.amplitude);
    if (stimulus.offset)
        source.ApiSourceVoltage_SetOffset(*stimulus.offset);
}

} // namespace

ApiStatus CApiCalibration::ApiCalibration_SetItemRange(s32 item, s32 rangeId, f64 start, f64 end,
                                                       TCalIncludeSeekType seek, CalKeys keys) {
    if (item != RANGE_GAINS && item != RANGE_DIFF_GAINS) {
        calitem::defineRange(*this, item, rangeId, start, end, seek, keys);
        return API_OK;
    }
    IviFgen_ConfigureCalibrationHighAttr(m_s32ViCard, m_s32IVIChannelId, toInteger<int>(start),
                                         keys.vpeak != VPEAK_BELOW_2);
    if (CApiSource* source = findSource(m_s32ChannelId); source && item == RANGE_GAINS && keys.vpeak == VPEAK_ABOVE_2)
        source->ApiSourceVoltage_SetOffset(cal::DIRECT_PEAK_MAX);
    IviFgen_ConfigureCalibrationShiftAttr(m_s32ViCard, m_s32IVIChannelId, toInteger<int>(end), true);
    IviFgen_ConfigureCalibrationKavelAmplCofe(m_s32ViCard, m_s32IVIChannelId, rangeId);
    return API_OK;
}

bool CApiCalibration::beginNcoCalibration() {
    if (m_bNcoCalState)
        return false;
    ApiCalibration_SetNcoState(true);
    return true;
}

ApiStatus CApiCalibration::ApiCalibration_SetWaveform(s32 item, CalKeys keys) {
    CApiSource* source = findSource(m_s32ChannelId);
    if (!source)
        return API_ERROR;

    switch (item) {
    case STIMULUS_NCO_AMPLITUDE:
        source->ApiSourceFrequency_SetFrequency(KILOHERTZ);
        source->ApiSourceFunction_SetType(BASIC_WAVE_SIN);
        source->ApiSourceVoltage_SetOffset(0);
        source->ApiSourceFrequency_SetFrequency(NCO_AMPLITUDE_CARRIER);
        beginNcoCalibration();
        break;
    case STIMULUS_NCO_FLATNESS:
        source->ApiSourceFunction_SetType(BASIC_WAVE_SIN);
        source->ApiSourceVoltage_SetOffset(0);
        if (beginNcoCalibration())
            source->ApiSourceVoltage_SetVoltage(NCO_FLATNESS_AMPLITUDE);
        break;
    case STIMULUS_NCO_OFFSET:
        source->ApiSourceFrequency_SetFrequency(KILOHERTZ);
        source->ApiSourceFunction_SetType(BASIC_WAVE_SIN);
        if (beginNcoCalibration())
            source->ApiSourceVoltage_SetVoltage(calitem::AMPLITUDE_0_DBM);
        break;
    default:
        if (const calitem::Stimulus* stimulus = calitem::stimulusOf(item, keys))
            apply(*stimulus, *source);
    }
    return API_OK;
}

ApiStatus CApiCalibration::ApiCalibration_SetValue(s32 item, s32 rangeId, f64 value) {
    const ValueItem* row = std::ranges::find(VALUE_ITEMS, item, &ValueItem::item);
    if (row == std::end(VALUE_ITEMS))
        return API_OK;
    CApiSource* source = findSource(m_s32ChannelId);
    if (!source)
        return API_ERROR;

    const s64 voltage = toInteger<s64>(value * VOLT_RATIO);
    const s64 bothPaths = saturatingMultiply<s64>(voltage, 2);
    const bool isFirstPoint = rangeId % 2 == 0;
    if (row->isFirstPoint)
        this->*row->isFirstPoint = isFirstPoint;
    const auto setAndRemember = [&](s64 amplitude) {
        m_s64ACValSet = voltage;
        source->ApiSourceVoltage_SetVoltage(amplitude);
    };

    switch (row->setting) {
    case Setting::ReferenceCode:
        ApiCalibration_SetAdcValue(toInteger<s32>(value));
        break;
    case Setting::Frequency:
        source->ApiSourceFrequency_SetFrequency(toInteger<s64>(value * FREQ_RATIO));
        break;
    case Setting::Offset:
        source->ApiSourceVoltage_SetOffset(voltage);
        break;
    case Setting::Amplitude:
        source->ApiSourceVoltage_SetVoltage(voltage);
        break;
    case Setting::GainAmplitude:
        setAndRemember(voltage);
        break;
    case Setting::SquareAmplitude:
        setAndRemember(saturatingAdd<s64>(voltage, isFirstPoint ? 1 : -1));
        break;
    case Setting::PathAmplitude:
        setAndRemember(bothPaths);
        break;
    case Setting::NcoAmplitude:
        setAndRemember(bothPaths);
        IviFgen_ConfigureNcoFreq(m_s32ViCard, NCO_CAL_FREQUENCY);
        break;
    case Setting::OffsetPoint:
        setAndRemember(bothPaths);
        IviFgen_AttrKavelOffset_WriteDevice(m_s32ViCard, m_s32IVIChannelId,
                                            isFirstPoint ? FIRST_OFFSET_CODE : SECOND_OFFSET_CODE);
        break;
    }
    return API_OK;
}

ApiStatus CApiCalibration::ApiCalibration_SetMeasVal(s32 item, s32 rangeId, f64 a, f64 b, CalKeys keys) {
    return statusOf(calitem::storeMeasurement(*this, item, {rangeId, a, b, keys, m_s64ACValSet}));
}

ApiStatus CApiCalibration::ApiCalibration_SetDataSave(s32 item) {
    const CalFile* file = calitem::savedBy(item);
    if (!file)
        return API_OK;
    if (file == &calfile::SQU_GEAR || file == &calfile::SQU_DIFF_GEAR)
        return saveAndProgram(*file);

    const bool saved = save(*file);
    if (file == &calfile::HBW_AMPL || file == &calfile::HBW_FLAT || file == &calfile::HBW_OFFSET)
        ApiCalibration_SetNcoState(false);
    return statusOf(saved);
}

ApiStatus CApiCalibration::ApiCalibration_SetCalDataClear(s32 item) {
    const bool isComplete = item == calitem::CLEAR_CHANNEL || item == calitem::CLEAR_EVERYTHING;
    if (isComplete || item == calitem::CLEAR_FRONT_END_CHIP)
        programFrontEnd({});
    if (!calitem::clear(*this, item))
        return API_ERROR;
    if (isComplete)
        showWarning(WARN_CALIBRATION_CLEARED);
    return API_OK;
}
