// The utility settings that reach the main board and the cards.

#include "fgen/api/calibration/calibration.h"
#include "fgen/api/multichannel/sync_track.h"
#include "fgen/api/output/output.h"
#include "fgen/api/source/channel_services.h"
#include "fgen/ivifgen/ivifgen.h"
#include "include/type/numeric.h"
#include "io/client/ui_report.h"
#include "platform/files.h"
#include "platform/host.h"
#include "utility/config_file.h"
#include "utility/utility.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int MAIN_BOARD = DEV_CARDX;

// The trigger threshold's DAC. Its nominal line gives the default level the code that the boards come up with.
constexpr int TRIGGER_CODE_MAX = 0x3FFF;
constexpr s32 NOMINAL_ZERO_CODE = 0x2000;
constexpr f64 NOMINAL_CODES_PER_VOLT = 445;

ConfigFile outputTypeFile(int& type) {
    return {platform::dataFile("output_type.ini"), {{"Output Type", &type}}};
}

std::vector<CApiOutput*> allOutputs() {
    std::vector<CApiOutput*> outputs;
    for (int channel = API_CH1; channel <= lastChannel(); ++channel) {
        if (CApiOutput* output = findOutput(channel))
            outputs.push_back(output);
    }
    return outputs;
}

/// Returns whether one was on.
bool switchOutputsOff() {
    bool anyWasOn = false;
    for (CApiOutput* output : allOutputs()) {
        if (output->m_bOnOff) {
            anyWasOn = true;
            output->ApiOutput_SetStatus(false);
        }
    }
    return anyWasOn;
}

RString versionText(u32 word0, u32 word1) {
    return formatText("%08X.%08X", word0, word1);
}

RString healthText(void (*query)(int card, f64& coreVolts, f64& celsius), int card) {
    f64 coreVolts = 0;
    f64 celsius = 0;
    query(card, coreVolts, celsius);
    return formatText("%.3f,%.1f", coreVolts, celsius);
}

} // namespace

std::vector<int> CApiUtility::presentCards() const {
    std::vector<int> cards;
    for (int card = 0; card < MAX_CARDS; ++card) {
        if ((m_s32SubCard & cardBit(card)) != 0)
            cards.push_back(card);
    }
    return cards;
}

void CApiUtility::loadOutputType() {
    int type = OUTPUT_TYPE_SINGLE;
    outputTypeFile(type).loadOrCreate();
    const bool known = type >= OUTPUT_TYPE_SINGLE && type <= OUTPUT_TYPE_AMP;
    m_euOutputType = known ? static_cast<TOutputTypeEnum>(type) : OUTPUT_TYPE_SINGLE;
}

void CApiUtility::programOutputPaths() const {
    for (CApiOutput* output : allOutputs()) {
        output->m_bDiffState = m_euOutputType == OUTPUT_TYPE_HBW;
        IviFgen_ConfigureOutputDiffEnable(output->m_s32ViCard, output->m_s32IviChannel, output->m_bDiffState);
        IviFgen_ConfigureOutputAmpDiffEnable(output->m_s32ViCard, output->m_s32IviChannel,
                                             m_euOutputType == OUTPUT_TYPE_AMP);
    }
}

ApiStatus CApiUtility::ApiUtility_SetOutputType(TOutputTypeEnum type, bool reset) {
    int stored = type;
    if (const ApiStatus status = outputTypeFile(stored).save(); status != API_OK)
        return status;

    switchOutputsOff();
    storeAndShow(m_euOutputType, type, getId(), UI_OUTPUT_TYPE);
    programOutputPaths();
    if (m_euChannelCurrent > CApiSyncTrack::channelCount())
        ApiUtility_SetChannelCurrent(API_CH1);
    if (reset)
        resetInstrument();
    return API_OK;
}

ApiStatus CApiUtility::ApiUtility_SetRefClock(int s32Clock) {
    if (s32Clock == m_nRefClock)
        return API_OK;
    storeAndShow(m_nRefClock, s32Clock, getId(), UI_REFERENCE_CLOCK);
    if (switchOutputsOff())
        showWarning(WARN_OUTPUTS_OFF_FOR_CLOCK);
    platform::host().selectReferenceClock(s32Clock != REF_CLOCK_INTERNAL);
    restartClocking();
    return API_OK;
}

/// Every PLL loses lock at the switch, and with it the timing of the links and the cards' alignment.
void CApiUtility::restartClocking() const {
    for (const int card : presentCards())
        IviFgen_ConfigureCalibrationPpu(card);
    IviFgen_MainBoardInit_Callback(m_s32SubCard);
    IviFgen_SetPllUnlockClear();
    if (CApiSyncTrack* syncTrack = findSyncTrack(API_CH1))
        syncTrack->ApiSyncTrack_PhaseSyncCalDataConfig();
}

ApiStatus CApiUtility::ApiUtility_SetTriggerLevel(s64 level) {
    m_s64TriggerLevel = std::clamp(level, -TRIGGER_LEVEL_MAX, TRIGGER_LEVEL_MAX);
    showValue(getId(), UI_TRIGGER_LEVEL, {m_s64TriggerLevel, VOLT_RATIO});
    programTriggerLevel();
    return API_OK;
}

void CApiUtility::programTriggerLevel() const {
    f64 codesPerVolt = 0;
    s32 zeroCode = 0;
    const CApiCalibration* calibration = findCalibration(API_CH1);
    if (!calibration || calibration->ApiCalibration_LoadExtDacValues(codesPerVolt, zeroCode) != API_OK) {
        codesPerVolt = NOMINAL_CODES_PER_VOLT;
        zeroCode = NOMINAL_ZERO_CODE;
    }
    const f64 volts = static_cast<f64>(m_s64TriggerLevel) / VOLT_RATIO;
    const int code = toInteger<int>(std::round(codesPerVolt * volts + zeroCode));
    IviFgen_ConfigureTriggerLevel(std::clamp(code, 0, TRIGGER_CODE_MAX));
}

ApiStatus CApiUtility::ApiUtility_GetHardVer(RString& text) const {
    return copyOut(text, formatText("%08X", IviFgen_QueryMbuHwVersion(MAIN_BOARD)));
}

ApiStatus CApiUtility::ApiUtility_GetFPGAVer(RString& text) const {
    text = versionText(IviFgen_QueryMbuFPGAVersion0(MAIN_BOARD), IviFgen_QueryMbuFPGAVersion1(MAIN_BOARD));
    for (const int card : presentCards())
        text += "," + versionText(IviFgen_QuerySubFPGAVersion0(card), IviFgen_QuerySubFPGAVersion1(card));
    return API_OK;
}

ApiStatus CApiUtility::ApiUtility_GetTempVolt(RString& text) const {
    text = healthText(IviFgen_QueryMbuFPGAVintTemp, MAIN_BOARD);
    for (const int card : presentCards())
        text += "," + healthText(IviFgen_QuerySubFPGAVintTemp, card);
    return API_OK;
}
