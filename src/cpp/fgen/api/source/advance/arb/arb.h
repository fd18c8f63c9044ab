#pragma once

#include "fgen/api/source/advance/advance_common.h"
#include "fgen/api/source/advance/awg_format.h"
#include "fgen/api/source/advance/playback_clock.h"
#include "include/type/rstring.h"

/// Arbitrary playback: one user file or built-in shape, played sample by sample in a loop.
class CApiArb : public AwgFileWave {
public:
    /// Both restore only the state, the sample rate and the wave type.
    void init();
    void rst() { init(); }

    void SetArbState(bool on) { m_bArbEnState = on; }
    ApiStatus SetArbSRate(s64 rate, ApiChan channel) { return clock(channel).setRate(rate); }
    ApiStatus SetArbFilter(TListFilterEnum filter, ApiChan channel) { return clock(channel).setFilter(filter); }
    ApiStatus SetArbEdge(s64 edge, ApiChan channel) { return clock(channel).setEdge(edge); }
    void ArbEdgeCheck(ApiChan channel) { clock(channel).checkEdge(); }

    bool GetArbState() const { return m_bArbEnState; }
    s64 GetArbSRate() const { return m_s64SRate; }
    TListFilterEnum GetArbFilter() const { return m_euFilter; }
    s64 GetArbEdge() const { return m_s64Edge; }
    StorWaveDataSeparatorEu GetArbSeparator() const { return m_emSeparator; }
    StorWaveDataTypeEu GetArbDataType() const { return m_emDataType; }
    f32 GetArbDataMax() const { return m_f32Max; }

    /// Selects and loads a wave by its name, in any case, or a user file by its path. A failure keeps the selection,
    /// and the card the wave that it plays: API_ERR_INVALID_CONFIG (kind or content of the file),
    /// API_ERR_FILE_NOT_FOUND, API_ERR_LIMIT (number of points), API_ERROR (the samples could not be produced or read
    /// back).
    ApiStatus LoadArbData(ApiChan channel, const RString& name, StorWaveDataSeparatorEu separator,
                          StorWaveDataTypeEu dataType);

    /// Loads the selected wave again: a sine when there is none or its file is gone, zeros when it cannot be loaded.
    ApiStatus SetArbDefaultWave(ApiChan channel);

    bool m_bArbEnState = false;
    s64 m_s64SRate = DEFAULT_SAMPLE_RATE;
    s64 m_s64Edge = AWG_EDGE_RANGE.min;
    TBasicWaveTypeEnum m_emWaveType = BASIC_WAVE_SIN; ///< BASIC_ARB_DDRII for a user file
    RString m_filePath;                               ///< the wave's name or the file's path, as the user gave it
    TListFilterEnum m_euFilter = FILTER_NORNAL;

    // How the user file is read.
    StorWaveDataSeparatorEu m_emSeparator = STOR_WAVE_DATA_SEP_ENTER;
    StorWaveDataTypeEu m_emDataType = STOR_WAVE_DATA_TYPE_VOL;
    f32 m_f32Max = 0;

private:
    /// How a load went, and what the front panel is to be told.
    struct Outcome {
        ApiStatus status;
        std::optional<int> warning{};
        std::optional<PointLimit> limit{};
    };

    PlaybackClock clock(ApiChan channel);

    /// LoadArbData(); without `handsBack`, a hand-off that fails leaves the card to the caller.
    ApiStatus load(ApiChan channel, const RString& name, StorWaveDataSeparatorEu separator, StorWaveDataTypeEu dataType,
                   bool handsBack);

    // These prepare the members for the hand-off. After a failure the caller restores them.
    Outcome buildBuiltInArbFile(TBasicWaveTypeEnum shape, const RString& name, ApiChan channel);
    Outcome selectFile(const RString& name, StorWaveDataSeparatorEu separator, StorWaveDataTypeEu dataType,
                       ApiChan channel);
    Outcome playFromCopy(std::string_view stem, std::span<const s16> samples, ApiChan channel);

    /// The zeros that play when no wave can.
    void playSilence(ApiChan channel);

    /// After a load that failed on its way to the card, which then holds part of the refused wave: gives the card the
    /// wave that the members describe again, in a hand-off of its own. Its samples are read from where they were read
    /// before, unless that is one of `refusedFiles`, which the failed load has read or replaced: a built-in shape is
    /// then made anew, and a user's wave, which is now nowhere, gives way to silence. Nothing when nothing played
    /// before.
    void handBackToCard(ApiChan channel, std::span<const std::string> refusedFiles);
};
