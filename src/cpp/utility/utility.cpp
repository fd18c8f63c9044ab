#include "utility/utility.h"

#include "fgen/api/fem/message_entry.h"
#include "fgen/api/memory/memory.h"
#include "fgen/api/mmemory/mmemory.h"
#include "fgen/api/multichannel/sync_track.h"
#include "io/client/ui_report.h"
#include "misc/leading_number.h"
#include "platform/host.h"
#include "platform/settings.h"

namespace {

ApiStatus readInto(s64& value, const RString& text) {
    return copyOut(value, leadingDigits(text).value_or(value));
}

} // namespace

CApiUtility::CApiUtility(const RString& name, int eId, int subCard) : CApiCore(name, eId), m_s32SubCard(subCard) {
    CApiUtility::init();
    CApiUtility::config();
    CApiUtility::start();
}

MessageTable CApiUtility::getCmdEntry() const {
    static constexpr stMessageEntry _cmdEntry[] = {
        onSync<&CApiUtility::init>(CMD_SERVICE_INIT),
        onSync<&CApiUtility::config>(CMD_SERVICE_CONFIG),
        onSync<&CApiUtility::start>(CMD_SERVICE_START),
        onSet<&CApiUtility::ApiUtility_SetChannelCurrent>(UI_CURRENT_CHANNEL),
    };
    return _cmdEntry;
}

void CApiUtility::init() {
    loadOutputType();
    loadMac();
}

ApiStatus CApiUtility::config() {
    if (m_euOutputType != OUTPUT_TYPE_SINGLE) // the cards come up single-ended
        programOutputPaths();
    programTriggerLevel();
    return API_OK;
}

ApiStatus CApiUtility::start() {
    if (m_bBeeper)
        m_beeperLink.open();
    return API_OK;
}

ApiStatus CApiUtility::storeIdentity(RString& field, const RString& text) {
    return CApiMemory::fitsSetupRecord(text) ? copyOut(field, text) : API_ERR_INVALID_CONFIG;
}

ApiStatus CApiUtility::ApiUtility_SetCalTimeScpi(const RString& text) {
    const RString before = strStaticCalTime;
    if (const ApiStatus status = ApiUtility_SetCalTime(text); status != API_OK)
        return status;
    auto* memory = findService<CApiMemory>(SERV_ID_MEMORY);
    const ApiStatus status = memory ? memory->ApiMemory_UpdateSetupFile() : API_ERROR;
    // A date that the record does not hold would be lost at the next start: it is not kept. Where the new record stayed
    // on the storage, as the old one could not be put back, the date is the one that the next start reads.
    if (status != API_OK && !(memory && memory->recordedCalDate() == strStaticCalTime))
        strStaticCalTime = before;
    return status;
}

ApiStatus CApiUtility::ApiUtility_SquareSchemeSet(const RString& text) {
    if (text == "true" || text == "false")
        m_bSquareScheme = text == "true";
    return API_OK;
}

ApiStatus CApiUtility::ApiUtility_SystemSampleRateSet(const RString& text) {
    return readInto(m_s64SystemSampleRateMax, text);
}

ApiStatus CApiUtility::ApiUtility_SkewMaxSet(const RString& text) {
    return readInto(m_s64SkewMax, text);
}

ApiStatus CApiUtility::ApiUtility_SkewMinSet(const RString& text) {
    return readInto(m_s64SkewMin, text);
}

ApiStatus CApiUtility::ApiUtility_SetChannelCurrent(int channel) {
    if (channel < API_CH1 || channel > CApiSyncTrack::channelCount())
        return API_ERR_LIMIT;
    return storeAndShow(m_euChannelCurrent, static_cast<ApiChan>(channel), getId(), UI_CURRENT_CHANNEL);
}

ApiStatus CApiUtility::ApiUtility_GetChannelNumber(int& count) const {
    return copyOut(count, CApiSyncTrack::channelCount());
}

ApiStatus CApiUtility::ApiUtility_SetLanguage(SystemLanguage language) {
    API_SetLanguage(language);
    showValue(getId(), UI_LANGUAGE, language);
    return API_OK;
}

ApiStatus CApiUtility::ApiUtility_SetBeeperState(bool bBeeper) {
    if (bBeeper)
        m_beeperLink.open();
    else
        m_beeperLink.close();
    return storeAndShow(m_bBeeper, bBeeper, getId(), UI_BEEPER);
}

ApiStatus CApiUtility::ApiUtility_Beep(u8 mode) {
    m_beeperLink.beep(mode);
    if (!m_bBeeper)
        m_beeperLink.close();
    return API_OK;
}

ApiStatus CApiUtility::ApiUtility_SetTouchState(bool on) {
    API_SetTouchEnable(on);
    platform::host().enableTouch(on);
    showValue(getId(), UI_TOUCH, on);
    return API_OK;
}

ApiStatus CApiUtility::ApiUtility_SetKeyLock(bool locked) {
    if (ApiUtilityGetRemoteStatus() == REMOTE_STATUS_REMOTE)
        return API_OK;
    platform::host().lockKeys(locked);
    return storeAndShow(m_bKeyLock, locked, getId(), UI_KEY_LOCK);
}

ApiStatus CApiUtility::ApiUtility_SetKey(int code) {
    m_lastKey = code;
    platform::host().pressKey(code);
    return API_OK;
}

std::optional<std::string> CApiUtility::getScreenData(TDisplayFormatEnum format) {
    return platform::host().captureScreen(format == DISPLAY_FORMAT_BMP   ? "bmp"
                                          : format == DISPLAY_FORMAT_JPG ? "jpg"
                                                                         : "png");
}

ApiStatus CApiUtility::ApiUtility_SetEngineeringModeState(bool on) {
    return storeAndShow(m_bEngineeringMode, on, getId(), UI_ENGINEERING_MODE);
}

ApiStatus CApiUtility::ApiUtility_CheckFactoryPassword(std::string_view password) {
    m_bFactoryMode = platform::settings().factoryPassword == password;
    return API_OK;
}

ApiStatus CApiUtility::ApiUtility_ExitFactoryMode() {
    m_bFactoryMode = false;
    showValue(getId(), UI_FACTORY_EXIT, 1);
    return API_OK;
}

void resetInstrument() {
    if (auto* memory = CApiBase::findService<CApiMemory>(SERV_ID_MEMORY))
        memory->ApiMemory_LoadMemConfig(CApiMemory::DEFAULT_STATE);
    if (auto* files = CApiBase::findService<CApiMMemory>(SERV_ID_MMEMORY))
        files->ApiMMemory_SetDefDir("INT:/");
}
