// The channel source's way to the advanced mode switch and to arbitrary playback.
#include "fgen/api/source/advance/advance.h"
#include "fgen/api/source/source.h"
#include "fgen/dev/dev_enum.h"
#include "fgen/ivifgen/ivifgen.h"

ApiStatus CApiSource::ApiSourceAdvance_SetState(bool on) {
    m_advance->ApiAdvance_SetState(on);
    return API_OK;
}

ApiStatus CApiSource::ApiSourceAdvance_GetState(bool& on) const {
    on = m_advance->ApiAdvance_GetState();
    return API_OK;
}

ApiStatus CApiSource::ApiSourceAdvance_SetType(TApiAdvanceTypeEnum kind) {
    return m_advance->ApiAdvance_SetType(kind, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetType(TApiAdvanceTypeEnum& kind) const {
    kind = m_advance->ApiAdvance_GetType();
    return API_OK;
}

ApiStatus CApiSource::ApiSourceAdvance_SetTrigImmidiate(s32 code) {
    IviFgen_ConfigureTrigSource(m_s32ViCard, m_s32IviChan, DEV_TRIG_MAN, code);
    return API_OK;
}

ApiStatus CApiSource::ApiSourceAdvance_SetArbState(bool on) {
    return m_advance->ApiAdvance_SetArbState(on, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetArbState(bool& on) const {
    on = m_advance->ApiAdvance_GetArbState();
    return API_OK;
}

ApiStatus CApiSource::ApiSourceAdvance_SetArbSRate(s64 rate) {
    return m_advance->ApiAdvance_SetArbSRate(rate, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetArbSRate(s64& rate) const {
    rate = m_advance->ApiAdvance_GetArbSRate();
    return API_OK;
}

ApiStatus CApiSource::ApiSourceAdvance_SetArbFilter(TListFilterEnum filter) {
    return m_advance->ApiAdvance_SetArbFilter(filter, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetArbFilter(TListFilterEnum& filter) const {
    filter = m_advance->ApiAdvance_GetArbFilter();
    return API_OK;
}

ApiStatus CApiSource::ApiSourceAdvance_SetArbEdge(s64 edge) {
    return m_advance->ApiAdvance_SetArbEdge(edge, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetArbEdge(s64& edge) const {
    edge = m_advance->ApiAdvance_GetArbEdge();
    return API_OK;
}

ApiStatus CApiSource::ApiSourceAdvance_SetArbDefaultWave() {
    return m_advance->ApiAdvance_SetArbDefaultWave(em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_LoadArbData(const RString& name, StorWaveDataSeparatorEu separator,
                                                   StorWaveDataTypeEu dataType) {
    return m_advance->ApiAdvance_LoadArbData(em_ApiChanId, name, separator, dataType);
}
