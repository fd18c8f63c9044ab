// The pattern's signal settings, and the apply.
#include "fgen/api/source/advance/pattern/pattern.h"

#include "fgen/api/source/advance/advance_common.h"
#include "fgen/api/source/advance/pattern/pattern_files.h"
#include "fgen/api/source/advance/playback_clock.h"
#include "fgen/api/source/source.h"
#include "fgen/api/source/voltage/logic_family.h"
#include "include/type/units.h"
#include "io/client/ui_report.h"

namespace {

constexpr s64 MAX_PATTERN_SAMPLES = 0x8000000;
constexpr s64 MAX_SAMPLES_PER_LEVEL = 1000;

/// In the order that keeps the high level above the low one at every step.
void setLevels(CApiSource& source, const LogicFamily& family) {
    s64 high = 0;
    source.ApiSourceVoltage_GetLevelH(high);
    if (high > family.low) {
        source.ApiSourceVoltage_SetLevelL(family.low);
        source.ApiSourceVoltage_SetLevelH(family.high);
    } else {
        source.ApiSourceVoltage_SetLevelH(family.high);
        source.ApiSourceVoltage_SetLevelL(family.low);
    }
}

/// As many as the fastest sample clock and the memory allow; 0 when the levels do not fit at all.
s64 samplesPerLevel(f64 bitRate, s64 levels, PatternEncodeTypeEnum lineCode) {
    const s64 fastestClock = SAMPLE_RATE_RANGE.max / FREQ_RATIO / levelsPerBit(lineCode);
    return std::min({toInteger<s64>(static_cast<f64>(fastestClock) / bitRate), MAX_SAMPLES_PER_LEVEL,
                     MAX_PATTERN_SAMPLES / levels});
}

} // namespace

void CApiPattern::init() {
    CApiPattern defaults;
    static_cast<AwgFileWave&>(defaults) = *this;
    *this = std::move(defaults);
}

void CApiPattern::SetIsApply(ApiChan channel, bool pending) {
    if (std::exchange(m_bIsApply, pending) != pending)
        enableItem(channel, UI_PATTERN_APPLY_PENDING, pending);
}

ApiStatus CApiPattern::SetPatternVoltageType(PatternVoltageTypeEnum preset, ApiChan channel) {
    m_EmPatternVoltageType = preset;
    SetIsApply(channel, true);
    const auto* family = std::ranges::find(LOGIC_FAMILIES, preset, &LogicFamily::type);
    if (CApiSource* source = findSource(channel); source && family != std::end(LOGIC_FAMILIES))
        setLevels(*source, *family);
    showValue(channel, UI_PATTERN_LEVEL_TYPE, preset);
    return API_OK;
}

ApiStatus CApiPattern::SetPatternBaud(s64 rate, ApiChan channel) {
    SetIsApply(channel, true);
    const PanelParam param{channel, UI_PATTERN_RATE, FREQ_RATIO};
    m_s64PatternBaud = param.clamp(rate, BIT_RATE_RANGE, {LIMIT_PATTERN_RATE_LOW, LIMIT_PATTERN_RATE_HIGH});
    param.report(m_s64PatternBaud);
    return API_OK;
}

ApiStatus CApiPattern::SetPatternEncodeType(PatternEncodeTypeEnum lineCode, ApiChan channel) {
    m_EmPatternEncodeType = lineCode;
    SetIsApply(channel, true);
    showValue(channel, UI_PATTERN_LINE_CODE, lineCode);
    return API_OK;
}

s64 CApiPattern::GetPatternConfigBaud() const {
    return toInteger<s64>(static_cast<f64>(levelsPerBit(m_EmPatternEncodeType)) * m_f64SampleRateTruth * FREQ_RATIO);
}

ApiStatus CApiPattern::SetPartternApply(ApiChan channel) {
    const std::string bitFileName = bitFileOf(channel);
    s64 samples = 0;
    if (getPatternCode(bitFileName, channel) != API_OK ||
        SignalCoding(bitFileName, sampleFileOf(channel), samples) != API_OK)
        return API_ERROR;
    BuildPartternApplyData(samples, channel);
    const ApiStatus loaded = callSource(channel, &CApiSource::Pattern2Drv);
    SetIsApply(channel, loaded != API_OK); // a failed load has replaced what was applied before
    if (loaded == API_OK)
        showWarning(WARN_PATTERN_APPLIED);
    return loaded;
}

ApiStatus CApiPattern::getPatternCode(const std::string& bitFileName, ApiChan channel) const {
    if (m_EmPatternDataInputType == INPUT_PATTERN) {
        if (m_strPatternDataBinEncoded.empty())
            return warnAndReturn(WARN_PATTERN_NO_BITS, API_ERROR);
        return writeBitFile(bitFileName, m_strPatternDataBinEncoded) ? API_OK : API_ERROR;
    }
    const std::string importFileName = importFileOf(channel);
    if (!namesFile() || isFileEmpty(m_strPatternPathInt) || isFileEmpty(importFileName)) {
        emptyImportFile(channel);
        return warnAndReturn(WARN_PATTERN_FILE_UNUSABLE, API_ERROR);
    }
    const bool copied = copyToBitFile(bitFileName, platform::InputFile(importFileName));
    return copied ? API_OK : warnAndReturn(WARN_PATTERN_FILE_UNUSABLE, API_ERROR);
}

ApiStatus CApiPattern::SignalCoding(const std::string& bitFileName, const std::string& sampleFileName, s64& samples) {
    const platform::InputFile bitFile(bitFileName);
    if (!bitFile)
        return warnAndReturn(WARN_PATTERN_FILE_UNUSABLE, API_ERROR);
    const s64 levels = (static_cast<s64>(bitFile.size()) - 1) * levelsPerBit(m_EmPatternEncodeType);
    const f64 bitRate = static_cast<f64>(m_s64PatternBaud) / FREQ_RATIO;
    const s64 repeats = levels > 0 ? samplesPerLevel(bitRate, levels, m_EmPatternEncodeType) : 0;
    if (repeats <= 0 || !writeSampleFile(sampleFileName, bitFile, m_EmPatternEncodeType, repeats))
        return API_ERROR;
    m_f64SampleRateTruth = static_cast<f64>(repeats) * bitRate;
    samples = repeats * levels;
    return API_OK;
}

void CApiPattern::BuildPartternApplyData(s64 samples, ApiChan channel) {
    setLoop(sampleFileOf(channel), samples, cardOutputOf(channel));
}
