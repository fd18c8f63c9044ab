#include "utility/display/display.h"

#include "fgen/api/multichannel/sync_track.h"
#include "fgen/api/source/channel_services.h"
#include "fgen/api/source/source.h"
#include "io/client/ui_report.h"
#include "platform/host.h"
#include "utility/utility.h"

#include <algorithm>

namespace {

ApiChan focus() {
    ApiChan channel = API_CH1;
    if (const auto* utility = CApiBase::findService<CApiUtility>(SERV_ID_UTILITY))
        utility->ApiUtility_GetChannelCurrent(channel);
    return channel;
}

size_t entryOf(ApiChan channel) {
    return static_cast<size_t>(channel - API_CH1);
}

/// The front panel files a unit under the channel's source.
template <class Unit>
ApiStatus setUnit(std::array<Unit, MAX_CHANNELS>& units, Unit unit, int mid) {
    return storeAndShow(units[entryOf(focus())], unit, focus(), mid);
}

} // namespace

CApiDisplay::CApiDisplay(const RString& name, int eId) : CApiCore(name, eId) {
    CApiDisplay::rst();
}

void CApiDisplay::init() {
    m_euDispFormat = DISPLAY_FORMAT_PNG;
    m_rateUnit.fill(DISPLAY_FREQUENCY);
    m_voltUnit.fill(AMPL_OFFSET);
    m_pulseUnit.fill(DISPLAY_DUTY);
    m_sweepUnit.fill(START_STOP);
    m_bState = true;
    m_s32Brightness = BRIGHTNESS_DEFAULT;
    m_strText.clear();
    m_euView = VIEW_AUTO;
}

void CApiDisplay::rst() {
    CApiDisplay::init();
    driveBacklight();
}

void CApiDisplay::driveBacklight() const {
    platform::host().setBacklight(m_bState ? m_s32Brightness : 0);
}

ApiStatus CApiDisplay::ApiDisplay_SetState(bool on) {
    if (on != m_bState) {
        storeAndShow(m_bState, on, getId(), UI_DISPLAY_STATE);
        driveBacklight();
    }
    return API_OK;
}

ApiStatus CApiDisplay::ApiDisplay_SetBrightness(int percent) {
    storeAndShow(m_s32Brightness, std::clamp(percent, BRIGHTNESS_MIN, BRIGHTNESS_MAX), getId(), UI_BRIGHTNESS);
    driveBacklight();
    return API_OK;
}

ApiStatus CApiDisplay::ApiDisplay_SetText(const RString& text) {
    return storeAndShow(m_strText, text, getId(), UI_DISPLAY_TEXT);
}

ApiStatus CApiDisplay::ApiDisplay_SetView(TDisplayViewEnum view) {
    const int channels = CApiSyncTrack::channelCount();
    if ((view == VIEW_FOUR && channels < API_CH4) || (view == VIEW_EIGHT && channels <= API_CH4))
        return API_ERR_LIMIT;
    return storeAndShow(m_euView, view, getId(), UI_DISPLAY_VIEW);
}

ApiStatus CApiDisplay::ApiDisplay_SetFormat(TDisplayFormatEnum euFormat) {
    return storeAndShow(m_euDispFormat, euFormat, getId(), UI_SCREEN_DUMP_FORMAT);
}

ApiStatus CApiDisplay::ApiDisplay_SetFocus(ApiChan channel) {
    return channel == focus() ? API_OK : send(SERV_ID_UTILITY, UI_CURRENT_CHANNEL, {int{channel}});
}

ApiStatus CApiDisplay::ApiDisplay_SetFreqUnit(TPeriodDisplayEnum euUnit) {
    return setUnit(m_rateUnit, euUnit, UI_RATE_UNIT);
}

ApiStatus CApiDisplay::ApiDisplay_SetVoltUnit(TVoltDisplayEnum euUnit) {
    return setUnit(m_voltUnit, euUnit, UI_VOLTAGE_UNIT);
}

ApiStatus CApiDisplay::ApiDisplay_SetSweepUnit(TSweepDisplayEnum euUnit) {
    return setUnit(m_sweepUnit, euUnit, UI_SWEEP_UNIT);
}

ApiStatus CApiDisplay::ApiDisplay_SetPulseUnit(TPulseDisplayEnum euUnit) {
    CApiSource* source = findSource(focus());
    if (!source)
        return API_ERROR;
    m_pulseUnit[entryOf(focus())] = euUnit;
    return source->ApiSourceFunction_SetPulseHold(euUnit == DISPLAY_WIDTH); // which reports for both
}

ApiStatus CApiDisplay::ApiDisplay_GetFreqUnit(TPeriodDisplayEnum& euUnit) const {
    return ApiDisplay_GetFreqUnit(euUnit, focus());
}

ApiStatus CApiDisplay::ApiDisplay_GetFreqUnit(TPeriodDisplayEnum& euUnit, ApiChan euChannel) const {
    return entryOf(euChannel) < m_rateUnit.size() ? copyOut(euUnit, m_rateUnit[entryOf(euChannel)]) : API_ERROR;
}

ApiStatus CApiDisplay::ApiDisplay_GetVoltUnit(TVoltDisplayEnum& euUnit) const {
    return copyOut(euUnit, m_voltUnit[entryOf(focus())]);
}

ApiStatus CApiDisplay::ApiDisplay_GetSweepUnit(TSweepDisplayEnum& euUnit) const {
    return copyOut(euUnit, m_sweepUnit[entryOf(focus())]);
}

ApiStatus CApiDisplay::ApiDisplay_GetPulseUnit(TPulseDisplayEnum& euUnit) const {
    return copyOut(euUnit, m_pulseUnit[entryOf(focus())]);
}
