/*
 * Holds the rules that tie modes, waveforms and burst idling together. modeConflict searches a
 * constant table, while the other functions look at the channel's current mode, modulation and
 * burst settings. Only avoidIdleAtFirstPoint changes a setting, and it does so through the burst's
 * own setter.
 */
#include "fgen/api/source/mode_rules.h"

#include "fgen/api/source/burst/burst.h"
#include "fgen/api/source/modulation/modulation.h"
#include "fgen/api/source/source.h"
#include "io/client/sync_ui.h"
#include "io/client/ui_ids.h"

namespace {

// A forbidden pair and its warning. A pair without a row is allowed, as with a burst of noise, so
// a new restriction needs a new row.
struct Conflict {
    TApiSysModeEnum mode;
    TBasicWaveTypeEnum wave;
    UiText warning;
};

// clang-format off
constexpr Conflict CONFLICTS[] = {
    {API_MODE_MOD,   BASIC_WAVE_NOISE, WARN_NO_MODULATION_OF_NOISE},
    {API_MODE_MOD,   BASIC_WAVE_HARM,  WARN_NO_MODULATION_OF_HARMONIC},
    {API_MODE_MOD,   BASIC_WAVE_DC,    WARN_NO_MODULATION_OF_DC},
    {API_MODE_SWEEP, BASIC_WAVE_PULSE, WARN_NO_SWEEP_OF_PULSE},
    {API_MODE_SWEEP, BASIC_WAVE_NOISE, WARN_NO_SWEEP_OF_NOISE},
    {API_MODE_SWEEP, BASIC_WAVE_HARM,  WARN_NO_SWEEP_OF_HARMONIC},
    {API_MODE_SWEEP, BASIC_WAVE_DC,    WARN_NO_SWEEP_OF_DC},
    {API_MODE_BURST, BASIC_WAVE_HARM,  WARN_NO_BURST_OF_HARMONIC},
    {API_MODE_BURST, BASIC_WAVE_DC,    WARN_NO_BURST_OF_DC},
};
// clang-format on

} // namespace

std::optional<UiText> modeConflict(TApiSysModeEnum mode, TBasicWaveTypeEnum wave) {
    for (const Conflict& conflict : CONFLICTS) {
        if (conflict.mode == mode && conflict.wave == wave)
            return conflict.warning;
    }
    return std::nullopt;
}

bool triggerLogicIsTaken(const CApiSource& source) {
    const CApiMod& mod = *source.m_mod;
    // The modulation type stays stored in other modes, so it counts only while the mode is
    // modulation.
    return source.m_s32Mode == API_MODE_ADVANCE ||
           (source.m_s32Mode == API_MODE_MOD && mod.keysFromRear(mod.m_euModType));
}

bool idlesAsNoiseMust(const CApiSource& source) {
    // Both parts are needed: the level has no bearing unless the user level is the one selected.
    return source.m_burst->m_burstIdle == IDLE_USER && source.m_burst->m_s32Idle == CApiBurst::IDLE_POINT_CENTER;
}

void notifyNoiseIdle(const CApiSource& source) {
    const int channel = source.em_ApiChanId;
    SyncUI_ParmLimit(SIGN_UI_PARMLIMIT, SERV_ID_OUTPUT + channel, UI_IDLE_LEVEL, LIMIT_NOISE_IDLE_LEVEL,
                     CApiBurst::IDLE_POINT_CENTER);
}

void avoidIdleAtFirstPoint(CApiSource& source) {
    // Any other idle setting is left as it is.
    if (source.m_burst->m_burstIdle == IDLE_FIRST)
        source.ApiSourceBurst_SetIdle(IDLE_CENTER);
}
