// The channel source's way to the PRBS settings, and their hand-offs to the driver.
#include "fgen/api/source/advance/advance.h"
#include "fgen/api/source/advance/awg_handoff.h"
#include "fgen/api/source/source.h"
#include "fgen/ivifgen/ivifgen.h"

namespace {

// Shared by both PRBS hand-offs, so that a first load and a later update set the clock in the same
// way.
void writeClock(const AwgOutput& output, const CApiPrbs& prbs) {
    output.setClock({FILTER_EDGE_ADJUST, prbs.GetPRBSRate(), driverEdgeTime(prbs.GetPRBSEdge())});
    output.setArbFlag(false);
}

// Takes on as an argument instead of reading the stored state, because ApiPrbsInitDrv needs the
// generator on regardless. Rate and edge come from the same getters as in writeClock, which keeps
// the two in agreement.
void writeBitGenerator(const AwgOutput& output, const CApiPrbs& prbs, bool on) {
    IviFgen_ConfigurePrbs(output.card, output.channel, on, driverEdgeTime(prbs.GetPRBSEdge()), prbs.GetPRBSRate(),
                          prbs.GetPRBSType());
}

} // namespace

ApiStatus CApiSource::ApiSourceAdvance_SetPRBSState(bool on) {
    return m_advance->ApiAdvance_SetPRBSState(on, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetPRBSState(bool& on) const {
    return copyOut(on, m_advance->ApiAdvance_GetPRBSState());
}

ApiStatus CApiSource::ApiSourceAdvance_SetPRBSRate(s64 rate) {
    return m_advance->ApiAdvance_SetPRBSRate(rate, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetPRBSRate(s64& rate) const {
    return copyOut(rate, m_advance->ApiAdvance_GetPRBSRate());
}

ApiStatus CApiSource::ApiSourceAdvance_SetPRBSType(PRBSTypeEnum type) {
    return m_advance->ApiAdvance_SetPRBSType(type, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetPRBSType(PRBSTypeEnum& type) const {
    return copyOut(type, m_advance->ApiAdvance_GetPRBSType());
}

// The edge goes down in the caller's unit; driverEdgeTime converts it only when the driver is
// written.
ApiStatus CApiSource::ApiSourceAdvance_SetPRBSEdge(s64 edge) {
    return m_advance->ApiAdvance_SetPRBSEdge(edge, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetPRBSEdge(s64& edge) const {
    return copyOut(edge, m_advance->ApiAdvance_GetPRBSEdge());
}

ApiStatus CApiSource::ApiPrbsInitDrv() {
    const CApiPrbs& prbs = *m_advance->m_Prbs;
    // The base wave is made before the hand-off starts, so only driver writes happen inside it.
    const CApiAwgItem base = m_advance->ApiAdvance_GenratePRBSBaseSeqWave(em_ApiChanId);
    AwgHandOff({m_s32ViCard, m_s32IviChan}).write([&](const AwgOutput& output) {
        writeClock(output, prbs);
        output.setWaitLevel();
        output.load(base);
        // Passes true even if GetPRBSState is false; ApiPrbs2Drv is the one that follows the
        // stored state.
        writeBitGenerator(output, prbs, true);
    });
    return API_OK;
}

// Updates the clock and the bit generator without loading a wave or setting the wait level, so it
// relies on what ApiPrbsInitDrv put there. With the state off, the clock is still written.
ApiStatus CApiSource::ApiPrbs2Drv() {
    const CApiPrbs& prbs = *m_advance->m_Prbs;
    AwgHandOff({m_s32ViCard, m_s32IviChan}).write([&](const AwgOutput& output) {
        writeClock(output, prbs);
        writeBitGenerator(output, prbs, prbs.GetPRBSState());
    });
    return API_OK;
}
