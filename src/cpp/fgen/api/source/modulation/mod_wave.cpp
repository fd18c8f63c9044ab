// The modulating waveform. It shares its memory in the FPGA with the sweep table, so it is loaded only in modulation
// mode; entering that mode builds it again.
#include "fgen/api/source/modulation/modulation.h"

#include "fgen/api/multichannel/sync_track.h"
#include "fgen/api/source/function/wave_library.h"
#include "fgen/api/source/function/wavegenerate/wavegenerate.h"
#include "fgen/ivifgen/ivifgen.h"
#include "io/client/ui_report.h"

namespace {

// Pairs a type with the CApiMod member that holds its library wave and the id under which the
// display shows it. A pointer to member lets one constant table serve the objects of all channels.
struct LibraryChoice {
    TModTypeEnum type;
    TBasicWaveTypeEnum CApiMod::*wave;
    SourceParamId id;
};

// The keying types are absent because settingsOf gives them a fixed square. The order decides
// which type activeChoice picks if several are on.
constexpr LibraryChoice LIBRARY_CHOICES[] = {
    {MOD_AM, &CApiMod::m_amFuncArb, UI_AM_ARB_SHAPE},    {MOD_FM, &CApiMod::m_fmFuncArb, UI_FM_ARB_SHAPE},
    {MOD_PM, &CApiMod::m_pmFuncArb, UI_PM_ARB_SHAPE},    {MOD_PWM, &CApiMod::m_pwmFuncArb, UI_PWM_ARB_SHAPE},
    {MOD_SUM, &CApiMod::m_sumFuncArb, UI_SUM_ARB_SHAPE},
};

/// That of the first type that is on; null when none of those that can use the library is.
const LibraryChoice* activeChoice(const CApiMod& mod) {
    for (const LibraryChoice& choice : LIBRARY_CHOICES)
        if (mod.isOn(choice.type))
            return &choice;
    return nullptr;
}

void generateShape(SampleTable table, TModShapeEnum shape) {
    switch (shape) {
    case MOD_WAVE_SINE:
        return sineWaveGenerate(table);
    case MOD_WAVE_SQUARE:
        return squareWaveGenerate(table, 0.5);
    case MOD_WAVE_TRIANGLE:
        return rampWaveGenerate(table, 0.5);
    case MOD_WAVE_UPRAMP:
        return rampWaveGenerate(table, 1.0);
    case MOD_WAVE_DNRAMP:
        return rampWaveGenerate(table, 0.0);
    case MOD_WAVE_NOISE:
        return noiseWaveGenerate(table);
    // MOD_WAVE_SQUARE_SK, the shape of the keying types, lands here.
    default:
        return modSquareSKWaveGenerate(table);
    }
}

/// Leaves the table alone when it fails.
int fillFromLibrary(std::span<s16> table, TBasicWaveTypeEnum wave) {
    if (wave == BASIC_ARB_DUALTONE) {
        dualWaveGenerate(table);
        return 0;
    }
    // Read into a scratch buffer first, so that a failed read cannot leave a half-filled table.
    std::array<u16, LIBRARY_WAVE_POINTS> samples{};
    const int result = readLibraryWave(wave, samples);
    if (result == 0)
        CApiMod::moduAmWaveDistill(table, samples);
    return result;
}

} // namespace

ApiStatus CApiMod::ApiSourceMod_SetModWaveData(TModShapeEnum shape, ApiChan channel) {
    // With MOD_WAVE_ARB and no library type on, nothing is built and the table keeps its earlier
    // contents.
    if (shape != MOD_WAVE_ARB)
        generateShape(m_as16ModeWave, shape);
    else if (const LibraryChoice* choice = activeChoice(*this))
        ApiSourceMod_SetArbType(this->*choice->wave, channel);

    if (modulatingSource() != nullptr) {
        const GenerationPause pause(m_vi, m_euIviChan);
        IviFgen_WaveformLoadModWaveform(m_vi, m_euIviChan, m_as16ModeWave);
    }
    return API_OK;
}

int CApiMod::ApiSourceMod_SetArbType(TBasicWaveTypeEnum type, ApiChan channel) {
    if (refusedAsFollower(channel))
        return 0;
    if (type != BASIC_ARB_DUALTONE && !librarySlot(type))
        return WAVE_READ_INVALID;

    const int result = fillFromLibrary(m_as16ModeWave, type);
    // After a failed read the table still holds the earlier wave, so there is nothing new to load.
    if (result == 0 && modulatingSource() != nullptr)
        IviFgen_WaveformLoadModWaveform(m_vi, m_euIviChan, m_as16ModeWave);
    if (const LibraryChoice* choice = activeChoice(*this)) {
        this->*choice->wave = type;
        showForced(channel, choice->id, type);
    }
    SendSyncTrack_ConfigureModualtionPara(channel);
    return result;
}

void CApiMod::moduAmWaveDistill(std::span<s16> table, std::span<const u16> samples) {
    constexpr f64 LIBRARY_CENTER = 32767.0;
    constexpr f64 TABLE_PEAK = 32766.5;
    // An empty table would make the step a division by zero, and empty samples would make size() -
    // 1 wrap around.
    if (table.empty() || samples.empty())
        return;
    // For example, 8192 samples for 4096 entries give a step of 2, so every second sample is
    // taken.
    const f32 step = static_cast<f32>(samples.size()) / static_cast<f32>(table.size());
    f32 position = 0;
    for (s16& code : table) {
        // The clamp keeps a position that rounding has pushed past the end on the last sample.
        const u16 sample = samples[std::min(toInteger<size_t>(position), samples.size() - 1)];
        // 0 becomes -32766.5, 32767 becomes 0 and 65535 just under 32767.5, so both ends still fit
        // into an s16.
        code = toInteger<s16>((sample / LIBRARY_CENTER - 1.0) * TABLE_PEAK);
        position += step;
    }
}
