#include "fgen/api/source/advance/advance_common.h"

#include "fgen/api/source/source.h"
#include "io/client/ui_ids.h"
#include "io/client/ui_warnings.h"

ApiStatus callSource(ApiChan channel, ApiStatus (CApiSource::*handOff)()) {
    CApiSource* source = findSource(channel);
    return source ? (source->*handOff)() : API_ERROR;
}

bool mayProgramChannel(TApiAdvanceTypeEnum kind, ApiChan channel) {
    const CApiSource* source = findSource(channel);
    return source && (source->m_s32Mode == API_MODE_CONT || source->playsAdvanced(kind));
}

void notifyCount(ApiChan channel, UiParam param, int notice, s64 count) {
    SyncUI_ParmLimit(SIGN_UI_PARMLIMIT, channel, param, notice, static_cast<f64>(count));
}

std::optional<PointLimit> exceededTextLimit(WaveFileKind kind, s64 points) {
    if (kind == WaveFileKind::Txt && points > MAX_TXT_POINTS)
        return PointLimit{MAX_TXT_POINTS, LIMIT_TXT_POINTS};
    if (kind == WaveFileKind::Csv && points > MAX_CSV_POINTS)
        return PointLimit{MAX_CSV_POINTS, LIMIT_CSV_POINTS};
    return std::nullopt;
}
