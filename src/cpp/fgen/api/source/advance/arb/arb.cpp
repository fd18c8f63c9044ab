#include "fgen/api/source/advance/arb/arb.h"

#include "fgen/api/mmemory/mmemory.h"
#include "fgen/api/source/advance/advance_common.h"
#include "fgen/api/source/advance/list_wave.h"
#include "fgen/api/source/source.h"
#include "io/client/ui_report.h"

#include <algorithm>

namespace {

/// The sequencer cannot loop over fewer samples; a shorter file is played from a copy that repeats it.
constexpr s64 MIN_LOOP_POINTS = 240;
constexpr s64 SILENCE_POINTS = 2400;

void clockToDriver(ApiChan channel) {
    if (mayProgramChannel(API_ADVANCETYPE_ARB, channel))
        callSource(channel, &CApiSource::ARBBase2Drv);
}

constexpr PlaybackClock::Owner CLOCK_OWNER{
    .toDriver = clockToDriver,
    .rateId = UI_ARB_SAMPLE_RATE,
    .rateNotices = {LIMIT_ARB_SAMPLE_RATE_LOW, LIMIT_ARB_SAMPLE_RATE_HIGH},
    .filterId = UI_ARB_FILTER,
    .edgeId = UI_ARB_EDGE,
};

std::optional<PointLimit> violatedLimit(WaveFileKind kind, s64 points, ApiChan channel) {
    if (const auto limit = exceededTextLimit(kind, points))
        return limit;
    s64 memory = 0;
    if (const CApiSource* source = findSource(channel))
        source->ApiSourceAdvance_GetSequenceWaveMax(memory);
    if (kind == WaveFileKind::Arb && points > memory)
        return PointLimit{memory, LIMIT_ARB_POINTS_HIGH};
    if (points < MIN_WAVE_POINTS)
        return PointLimit{MIN_WAVE_POINTS, LIMIT_ARB_POINTS_LOW};
    return std::nullopt;
}

/// The file's points, repeated until they are more than MIN_LOOP_POINTS. Empty when they cannot be read.
std::vector<s16> MuiltWaveToLowerLimit(const WaveFile& file, s64 points) {
    std::vector<s16> period(static_cast<size_t>(points));
    u64 position = 0;
    if (getS16WaveByPieceFromFile(file, position, period) != 0)
        return {};
    std::vector<s16> samples;
    while (std::ssize(samples) <= MIN_LOOP_POINTS)
        samples.insert(samples.end(), period.begin(), period.end());
    return samples;
}

} // namespace

void CApiArb::init() {
    m_bArbEnState = false;
    m_s64SRate = DEFAULT_SAMPLE_RATE;
    m_emWaveType = BASIC_WAVE_SIN;
}

PlaybackClock CApiArb::clock(ApiChan channel) {
    return {CLOCK_OWNER, channel, m_s64SRate, m_euFilter, m_s64Edge};
}

ApiStatus CApiArb::LoadArbData(ApiChan channel, const RString& name, StorWaveDataSeparatorEu separator,
                               StorWaveDataTypeEu dataType) {
    return load(channel, name, separator, dataType, true);
}

ApiStatus CApiArb::load(ApiChan channel, const RString& name, StorWaveDataSeparatorEu separator,
                        StorWaveDataTypeEu dataType, bool handsBack) {
    showLoading(channel, true);
    const CApiArb previous = *this;
    const std::optional<TBasicWaveTypeEnum> shape = CmdConvertToListWave(upperCase(name));
    Outcome outcome =
        shape ? buildBuiltInArbFile(*shape, name, channel) : selectFile(name, separator, dataType, channel);
    if (outcome.status == API_OK && callSource(channel, &CApiSource::ARB2Drv) != API_OK) {
        outcome = {API_ERROR, WARN_FILE_FORMAT};
        const std::string refused[] = {strFormatFileToDrv, shape ? std::string() : std::string(userFilePath(name))};
        *this = previous;
        // What the card is given back is what the members describe from now on.
        if (handsBack)
            handBackToCard(channel, refused);
    } else if (outcome.status != API_OK) {
        *this = previous;
    }
    showLoading(channel, false);

    if (outcome.limit)
        notifyCount(channel, UI_ARB_POINTS, outcome.limit->notice, outcome.limit->points);
    if (outcome.status == API_OK)
        showValue(channel, UI_ARB_FILE, shape ? UiValue(*shape) : UiValue(m_filePath));
    else
        showForced(channel, UI_ARB_FILE, m_filePath);
    if (outcome.warning)
        showWarning(*outcome.warning);
    return outcome.status;
}

ApiStatus CApiArb::SetArbDefaultWave(ApiChan channel) {
    const bool available = CmdConvertToListWave(upperCase(m_filePath)) ||
                           (!m_filePath.empty() && CApiMMemory::isExist(userFilePath(m_filePath)));
    const RString name = available ? m_filePath : "SIN";
    // A failure ends in silence, which the previous wave handed back first would only delay.
    if (load(channel, name, m_emSeparator, m_emDataType, false) == API_OK)
        showForced(channel, UI_ARB_FILE, name);
    else
        playSilence(channel);
    return API_OK;
}

void CApiArb::playSilence(ApiChan channel) {
    setLoop("", SILENCE_POINTS, cardOutputOf(channel));
    callSource(channel, &CApiSource::ARBDef2Drv);
}

void CApiArb::handBackToCard(ApiChan channel, std::span<const std::string> refusedFiles) {
    if (u32WaveSizeFromFile == 0)
        return;
    if (strFormatFileToDrv.empty()) {
        playSilence(channel);
        return;
    }
    bool readable = std::ranges::find(refusedFiles, strFormatFileToDrv) == refusedFiles.end();
    if (!readable && m_emWaveType != BASIC_ARB_DDRII)
        readable = buildBuiltInArbFile(m_emWaveType, m_filePath, channel).status == API_OK;
    if (readable)
        callSource(channel, &CApiSource::ARB2Drv);
    else
        playSilence(channel);
}

CApiArb::Outcome CApiArb::buildBuiltInArbFile(TBasicWaveTypeEnum shape, const RString& name, ApiChan channel) {
    std::vector<s16> samples(LIBRARY_WAVE_POINTS);
    // Most built-in waves come from the wave library, which may be missing or cut short.
    if (!seqWaveGenerateWithLen(shape, samples))
        return {API_ERROR,
                CApiMMemory::isExist(std::string(WAVE_LIBRARY_PATH)) ? WARN_FILE_FORMAT : WARN_FILE_NOT_FOUND};
    m_emWaveType = shape;
    m_filePath = name;
    return playFromCopy("TarvoArb", samples, channel);
}

CApiArb::Outcome CApiArb::selectFile(const RString& name, StorWaveDataSeparatorEu separator,
                                     StorWaveDataTypeEu dataType, ApiChan channel) {
    const std::optional<WaveFileKind> kind = waveFileKind(name);
    if (!kind)
        return {API_ERR_INVALID_CONFIG, WARN_FILE_FORMAT};
    const std::string path = userFilePath(name);
    if (!CApiMMemory::isExist(path))
        return {API_ERR_FILE_NOT_FOUND, WARN_FILE_NOT_FOUND};
    const WaveFileSize size = getWaveSizeFromFile(path, separator);
    if (const auto limit = violatedLimit(*kind, size.points, channel))
        return {.status = API_ERR_LIMIT, .limit = limit};
    if (size.result != 0)
        return {API_ERR_INVALID_CONFIG, WARN_FILE_FORMAT};

    m_emWaveType = BASIC_ARB_DDRII;
    m_filePath = CApiMMemory::convertFilePath(name);
    m_emSeparator = separator;
    m_emDataType = dataType;
    m_f32Max = size.largest;
    if (size.points >= MIN_LOOP_POINTS) {
        setLoop(path, size.points, cardOutputOf(channel));
        return {API_OK, WARN_ARB_LOADED};
    }
    const std::vector<s16> stretched = MuiltWaveToLowerLimit({path, separator, dataType, size.largest}, size.points);
    if (stretched.empty())
        return {API_ERR_INVALID_CONFIG, WARN_FILE_FORMAT};
    return playFromCopy("TarvoArb_Limit", stretched, channel);
}

CApiArb::Outcome CApiArb::playFromCopy(std::string_view stem, std::span<const s16> samples, ApiChan channel) {
    const std::string path = prepareSampleFile(stem, channel);
    if (!WriteSeqWaveDataToFile(path, samples))
        return {API_ERROR, WARN_STORAGE_FULL};
    setLoop(path, std::ssize(samples), cardOutputOf(channel));
    return {API_OK, WARN_ARB_LOADED};
}
