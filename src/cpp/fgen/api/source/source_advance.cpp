// The channel source's way to the advanced mode switch and to arbitrary playback.
#include "fgen/api/source/advance/advance.h"
#include "fgen/api/source/source.h"
#include "fgen/ivifgen/ivifgen.h"

ApiStatus CApiSource::ApiSourceAdvance_SetState(bool on) {
    m_advance->ApiAdvance_SetState(on);
    return API_OK;
}

ApiStatus CApiSource::ApiSourceAdvance_GetState(bool& on) const {
    return copyOut(on, m_advance->ApiAdvance_GetState());
}

ApiStatus CApiSource::ApiSourceAdvance_SetType(TApiAdvanceTypeEnum kind) {
    return m_advance->ApiAdvance_SetType(kind, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetType(TApiAdvanceTypeEnum& kind) const {
    return copyOut(kind, m_advance->ApiAdvance_GetType());
}

ApiStatus CApiSource::ApiSourceAdvance_SetTrigImmidiate(s32 code) {
    IviFgen_ConfigureTrigSource(m_s32ViCard, m_s32IviChan, DEV_TRIG_MAN, code);
    return API_OK;
}

ApiStatus CApiSource::ApiSourceAdvance_SetArbState(bool on) {
    return m_advance->ApiAdvance_SetArbState(on, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetArbState(bool& on) const {
    return copyOut(on, m_advance->ApiAdvance_GetArbState());
}

ApiStatus CApiSource::ApiSourceAdvance_SetArbSRate(s64 rate) {
    return m_advance->ApiAdvance_SetArbSRate(rate, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetArbSRate(s64& rate) const {
    return copyOut(rate, m_advance->ApiAdvance_GetArbSRate());
}

ApiStatus CApiSource::ApiSourceAdvance_SetArbFilter(TListFilterEnum filter) {
    return m_advance->ApiAdvance_SetArbFilter(filter, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetArbFilter(TListFilterEnum& filter) const {
    return copyOut(filter, m_advance->ApiAdvance_GetArbFilter());
}

ApiStatus CApiSource::ApiSourceAdvance_SetArbEdge(s64 edge) {
    return m_advance->ApiAdvance_SetArbEdge(edge, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetArbEdge(s64& edge) const {
    return copyOut(edge, m_advance->ApiAdvance_GetArbEdge());
}

ApiStatus CApiSource::ApiSourceAdvance_SetArbDefaultWave() {
    return m_advance->ApiAdvance_SetArbDefaultWave(em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_LoadArbData(const RString& name, StorWaveDataSeparatorEu separator,
                                                   StorWaveDataTypeEu dataType) {
    return m_advance->ApiAdvance_LoadArbData(em_ApiChanId, name, separator, dataType);
}
