// The unit's identity and limits: one line of comma-separated fields, stored enciphered.
#include "fgen/api/memory/memory.h"
#include "fgen/api/source/source.h"
#include "misc/leading_number.h"
#include "platform/files.h"
#include "platform/log.h"
#include "utility/utility.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::string_view SETUP_FILE = "setup.stp";
constexpr size_t MAX_SETUP_SIZE = 4096;
constexpr size_t MAX_FIELD_LENGTH = 63;

/// The defaults hold while there is no sound record. Frequencies are in µHz.
struct INSTRUMENT_INFO_STRU {
    RString as8Manufacturer = CApiUtility::DEFAULT_VENDOR;
    RString as8InstrModel = CApiUtility::DEFAULT_MODEL;
    RString as8InstrSN = CApiUtility::DEFAULT_SERIAL;
    RString as8CalDate = CApiUtility::DEFAULT_CAL_DATE;
    RString as8SinFreqMax = "500000000000000";
    RString as8SquareFreqMax = "300000000000000";
    RString as8RampFreqMax = "5000000000000";
    RString as8PulseFreqMax = "120000000000000";
    RString as8ArbFreqMax = "100000000000000";
    RString as8HarmFreqMax = "175000000000000";
    RString as8FreqMin = "1";
    RString as8HarmFreqMin = "1000";
    RString carried; ///< not interpreted, but kept in every rewrite
    RString as8SourceChanNumMax = "2";
    RString as8SystemSampleRateMax = "1250000000000000";
    RString as8SquareScheme = "false";
    RString as8SkewMax = "2000";
    RString as8SkewMin = "-2000";

    /// In the order of the file.
    std::array<RString*, 18> fields() {
        return {&as8Manufacturer,  &as8InstrModel,  &as8InstrSN,      &as8CalDate,          &as8SinFreqMax,
                &as8SquareFreqMax, &as8RampFreqMax, &as8PulseFreqMax, &as8ArbFreqMax,       &as8HarmFreqMax,
                &as8FreqMin,       &as8HarmFreqMin, &carried,         &as8SourceChanNumMax, &as8SystemSampleRateMax,
                &as8SquareScheme,  &as8SkewMax,     &as8SkewMin};
    }

    int cardPositions() const { return leadingInteger<int>(as8SourceChanNumMax).value_or(0); }
};

INSTRUMENT_INFO_STRU stInstrSetupInfo;
int m_s32ChanMaxNum = 2;
RString m_strModel;

/// Keeps the record from casual editing and guards nothing. Each byte is mirrored within 1..255 about a point that
/// moves with its position, so the cipher is its own inverse, gives no NUL, and any prefix can be read alone.
std::string cipher(std::string text) {
    constexpr size_t SYMBOLS = 255, START = 91, STEP = 37;
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = static_cast<char>((START + STEP * i + SYMBOLS - static_cast<u8>(text[i])) % SYMBOLS + 1);
    return text;
}

/// Appends the pieces between separators, the empty ones too.
void StrSplitAtChar(std::string_view str, std::string_view splits, std::vector<RString>& res) {
    for (size_t start = 0; !str.empty() && start <= str.size();) {
        const size_t end = std::min(str.find(splits, start), str.size());
        res.emplace_back(str.substr(start, end - start));
        start = end + splits.size();
    }
}

std::optional<INSTRUMENT_INFO_STRU> parseRecord(std::string_view line) {
    if (!line.ends_with('\n'))
        return std::nullopt;
    std::vector<RString> texts;
    StrSplitAtChar(line.substr(0, line.size() - 1), ",", texts);

    INSTRUMENT_INFO_STRU record;
    auto text = texts.begin();
    for (RString* field : record.fields()) {
        if (text == texts.end() || !CApiMemory::fitsSetupRecord(*text))
            return std::nullopt;
        *field = *text++;
    }
    // N sizes every per-channel structure: a count of no card, or of more than the instrument has, gives way to the
    // built-in one alone.
    if (const int positions = record.cardPositions(); positions < 1 || positions > MAX_CARDS) {
        record.as8SourceChanNumMax = INSTRUMENT_INFO_STRU().as8SourceChanNumMax;
        LOG("The setup record names %d card positions: the built-in %s hold\n", positions,
            record.as8SourceChanNumMax.c_str());
    }
    return record;
}

INSTRUMENT_INFO_STRU readRecord() {
    const auto stored = platform::readFile(platform::dataFile(SETUP_FILE), MAX_SETUP_SIZE);
    const auto record = stored ? parseRecord(cipher(*stored)) : std::nullopt;
    if (stored && !record)
        LOG("The setup record is damaged: the defaults hold\n");
    return record.value_or(INSTRUMENT_INFO_STRU());
}

template <class Service>
RString decimal(const Service& service, ApiStatus (Service::*getter)(s64&) const) {
    s64 value = 0;
    (service.*getter)(value);
    return std::to_string(value);
}

INSTRUMENT_INFO_STRU presentRecord(const CApiUtility& utility, const CApiSource& source) {
    INSTRUMENT_INFO_STRU record = stInstrSetupInfo;
    utility.ApiUtility_GetVendor(record.as8Manufacturer);
    utility.ApiUtility_GetModel(record.as8InstrModel);
    utility.ApiUtility_GetSerial(record.as8InstrSN);
    utility.ApiUtility_GetCalTime(record.as8CalDate);
    record.as8SinFreqMax = std::to_string(source.m_s64SinFreqMax);
    record.as8SquareFreqMax = std::to_string(source.m_s64SquareFreqMax);
    record.as8RampFreqMax = decimal(source, &CApiSource::ApiSourceModel_Gets64RampFreqMax);
    record.as8PulseFreqMax = decimal(source, &CApiSource::ApiSourceModel_Gets64PulseFreqMax);
    record.as8ArbFreqMax = decimal(source, &CApiSource::ApiSourceModel_Gets64ArbFreqMax);
    record.as8HarmFreqMax = decimal(source, &CApiSource::ApiSourceModel_Gets64HarmFreqMax);
    record.as8FreqMin = decimal(source, &CApiSource::ApiSourceModel_Gets64FreqMin);
    record.as8HarmFreqMin = decimal(source, &CApiSource::ApiSourceModel_Gets64HarmFreqMin);
    record.as8SourceChanNumMax = std::to_string(m_s32ChanMaxNum);
    record.as8SystemSampleRateMax = decimal(utility, &CApiUtility::ApiUtility_SystemSampleRateQuery);
    bool squareScheme = false;
    utility.ApiUtility_SquareSchemeQuery(squareScheme);
    record.as8SquareScheme = squareScheme ? "true" : "false";
    record.as8SkewMax = decimal(utility, &CApiUtility::ApiUtility_SkewMaxQuery);
    record.as8SkewMin = decimal(utility, &CApiUtility::ApiUtility_SkewMinQuery);
    return record;
}

void applyLimits(const INSTRUMENT_INFO_STRU& record, CApiSource& source) {
    source.ApiSourceModel_SetstrSinFreqMax(record.as8SinFreqMax);
    source.ApiSourceModel_SetstrSquareFreqMax(record.as8SquareFreqMax);
    source.ApiSourceModel_SetstrPulseFreqMax(record.as8PulseFreqMax);
    source.ApiSourceModel_SetstrRampFreqMax(record.as8RampFreqMax);
    source.ApiSourceModel_SetstrHarmFreqMax(record.as8HarmFreqMax);
    source.ApiSourceModel_SetstrArbFreqMax(record.as8ArbFreqMax);
    source.ApiSourceModel_SetstrFreqMin(record.as8FreqMin);
    source.ApiSourceModel_SetstrHarmFreqMin(record.as8HarmFreqMin);
}

void applyIdentity(const INSTRUMENT_INFO_STRU& record, CApiUtility& utility) {
    utility.ApiUtility_SetCalTime(record.as8CalDate);
    utility.ApiUtility_SetModel(record.as8InstrModel);
    utility.ApiUtility_SetSerial(record.as8InstrSN);
    utility.ApiUtility_SetVendor(record.as8Manufacturer);
    utility.ApiUtility_SquareSchemeSet(record.as8SquareScheme);
    utility.ApiUtility_SystemSampleRateSet(record.as8SystemSampleRateMax);
    utility.ApiUtility_SkewMaxSet(record.as8SkewMax);
    utility.ApiUtility_SkewMinSet(record.as8SkewMin);
}

} // namespace

int CApiMemory::getMaxChanNum() {
    return m_s32ChanMaxNum;
}

RString CApiMemory::getModel() {
    return m_strModel;
}

bool CApiMemory::fitsSetupRecord(std::string_view text) {
    return text.size() <= MAX_FIELD_LENGTH &&
           std::ranges::none_of(text, [](char c) { return c == ',' || c == '\n' || c == '\0'; });
}

/// The file is read once, here: N sizes every per-channel structure, so it must not change afterwards.
void CApiMemory::LoadFileGetChanNum() {
    stInstrSetupInfo = readRecord();
    m_s32ChanMaxNum = stInstrSetupInfo.cardPositions();
}

void CApiMemory::LoadFileGetModel() {
    m_strModel = stInstrSetupInfo.as8InstrModel;
}

int CApiMemory::LoadSetupFile() {
    auto* utility = findService<CApiUtility>(SERV_ID_UTILITY);
    if (utility == nullptr)
        return 0;
    for (int channel = API_CH1; channel <= lastChannel(); ++channel) {
        if (auto* source = findSource(channel))
            applyLimits(stInstrSetupInfo, *source);
    }
    applyIdentity(stInstrSetupInfo, *utility);
    return 0;
}

RString CApiMemory::recordedCalDate() const {
    return stInstrSetupInfo.as8CalDate;
}

ApiStatus CApiMemory::ApiMemory_UpdateSetupFile(int /*unused*/) {
    const auto* utility = findService<CApiUtility>(SERV_ID_UTILITY);
    const auto* source = findSource(API_CH1);
    if (utility == nullptr || source == nullptr)
        return API_ERROR;

    INSTRUMENT_INFO_STRU record = presentRecord(*utility, *source);
    std::string line;
    for (const RString* field : record.fields())
        line += *field + ',';
    line.back() = '\n';
    // A write that fails leaves the record as it was, even where the new one was already in place, as when the folder
    // that holds it could not be synced after the rename.
    platform::RevocableReplacement file(platform::dataFile(SETUP_FILE), cipher(line));
    if (file.stored()) {
        stInstrSetupInfo = record;
        return API_OK;
    }
    LOG("Cannot write the setup record\n");
    if (!file.revoke()) {
        // The new record stays where the next start reads it, so the service answers by it too.
        LOG("Cannot put back the setup record: the change stays made, although the command reports that it failed\n");
        stInstrSetupInfo = record;
    }
    return API_ERR_FILE_SAVE_FAIL;
}
