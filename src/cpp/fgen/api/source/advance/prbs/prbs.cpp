/*
 * Keeps the settings of the pseudo-random bit generator and converts its type names. Each setter
 * stores its value before applySetting, because the driver call is given only the channel, and
 * tells the panel last. While the channel may not be programmed, the value is just stored for a
 * later PRBSApply.
 */
#include "fgen/api/source/advance/prbs/prbs.h"

#include "fgen/api/source/advance/advance_common.h"
#include "fgen/api/source/function/wavegenerate/wavegenerate.h"
#include "fgen/api/source/source.h"
#include "include/type/units.h"
#include "io/client/ui_report.h"

ApiStatus CApiPrbs::SetPRBSRate(s64 rate, ApiChan channel) {
    const PanelParam param{channel, UI_PRBS_RATE, FREQ_RATIO};
    m_s64Rate = param.clamp(rate, BIT_RATE_RANGE, {LIMIT_PRBS_RATE_LOW, LIMIT_PRBS_RATE_HIGH});
    applySetting(channel);
    param.report(m_s64Rate);
    return API_OK;
}

ApiStatus CApiPrbs::SetPRBSType(PRBSTypeEnum type, ApiChan channel) {
    m_euPRBSType = type;
    applySetting(channel);
    showValue(channel, UI_PRBS_TYPE, type);
    return API_OK;
}

// The limits follow the stored bit rate, so a new rate has to be set before its edge. Even at 300
// Mbit/s 26.7 units fit, so the lower limit stays at 20 here.
ApiStatus CApiPrbs::SetPRBSEdge(s64 edge, ApiChan channel) {
    const PanelParam param{channel, UI_PRBS_EDGE, TIME_RATIO};
    m_s64Edge = param.clamp(edge, edgeRangeAt(m_s64Rate), {LIMIT_PRBS_EDGE_LOW, LIMIT_PRBS_EDGE_HIGH});
    applySetting(channel);
    param.report(m_s64Edge);
    return API_OK;
}

void CApiPrbs::applySetting(ApiChan channel) {
    if (mayProgramChannel(API_ADVANCETYPE_PRBS, channel))
        PRBSApply(channel);
}

ApiStatus CApiPrbs::PRBSBaseInit(ApiChan channel) {
    return callSource(channel, &CApiSource::ApiPrbsInitDrv);
}

ApiStatus CApiPrbs::PRBSApply(ApiChan channel) {
    return callSource(channel, &CApiSource::ApiPrbs2Drv);
}

CApiAwgItem CApiPrbs::GenratePRBSBaseSeqWave(ApiChan channel) const {
    constexpr s64 BASE_POINTS = 16'384;
    // Built in offset binary, because the signed sine rounds differently and never reaches -32768.
    std::vector<u16> codes(BASE_POINTS);
    modSineWaveGenerate(codes);
    shiftWaveDatau32(codes);
    // The conversion to s16 keeps the 16 bits: 0x8000 becomes -32768.
    const std::vector<s16> samples(codes.begin(), codes.end());
    // Unlike every other segment, this one plays its padding too.
    return buildAwgItem({.startAddress = awgAddress(cardOutputOf(channel)), .length = awgPaddedLength(BASE_POINTS)},
                        samples, 1);
}

// Compares with the text of each type in turn, so both directions share one spelling; "PRBS07"
// finds nothing.
std::optional<PRBSTypeEnum> CmdConvertToPRBSTypeEu(std::string_view name) {
    for (int stages = PRBS3; stages <= PRBS32; ++stages) {
        const auto type = static_cast<PRBSTypeEnum>(stages);
        if (PRBSTypeEuConvertCmd(type) == name)
            return type;
    }
    return std::nullopt;
}

// The number in the name is the enumerator's own value.
std::optional<std::string> PRBSTypeEuConvertCmd(PRBSTypeEnum type) {
    if (type < PRBS3 || type > PRBS32)
        return std::nullopt;
    return "PRBS" + std::to_string(type);
}
