/*
 * Caches the trigger settings of each output and sends the changed ones to the card. The source
 * cell steers the rest: IviFgen_ConfigureTriggerPara() reads it to decide whether the period and
 * the edge apply, so the source has to be set first. Initiating and manual firing are events, not
 * values, and go to their adapters directly, past the cells.
 */
#include "fgen/ivifgen/Trigger/drvconfiguretrigger.h"

#include "fgen/ivifgen/Dev2Drv/dev2drv.h"
#include "fgen/ivifgen/callbacks.h"
#include "fgen/ivifgen/storage.h"

namespace {

// Equal to none of the sources 0..2, so the first request for one of them differs from the cache
// and is written.
constexpr int NO_SOURCE = -1;
constexpr s64 INITIAL_PERIOD = 64; ///< 1e-10 s, one tick of the timer

struct TriggerRecord : DrvChannel {
    TDrvstruGenericData<int, IviFgen_AttrTriggerSource_WriteDevice> source{*this, NO_SOURCE};
    TDrvstruGenericData<bool, IviFgen_AttrTriggerPolarity_WriteDevice> negativeEdge{*this};
    TDrvstruGenericData<s64, IviFgen_AttrTriggerDelay_WriteDevice> delay{*this};
    TDrvstruGenericData<bool, IviFgen_AttrTriggerAbort_WriteDevice> abort{*this};
    TDrvstruGenericData<s64, IviFgen_AttrTriggerIntPeriod_WriteDevice> period{*this, INITIAL_PERIOD};
    TDrvstruGenericData<int, IviFgen_AttrTriggerCount_WriteDevice> count{*this, 1};
    TDrvstruGenericData<bool, IviFgen_AttrTriggerContInit_WriteDevice> continuous{*this};
    bool idleInitiate = true; ///< the request that does not initiate
};

Family<TriggerRecord> m_TriggerStorage;

} // namespace

void IviFgen_AttrTrigger_InitCallback(int card) {
    m_TriggerStorage.add(card);
}

int IviFgen_TriggerDestoryCallback(int card) {
    return m_TriggerStorage.remove(card);
}

int IviFgen_ConfigureTrigInit(int card, int channel, bool initiate) {
    return m_TriggerStorage.with(card, channel, [=](TriggerRecord& trigger) {
        // The flag starts true and drops to false at the first initiation, for as long as the
        // record lives. The requests true, false, false, true thus initiate at the second and the
        // fourth.
        if (initiate != trigger.idleInitiate) {
            IviFgen_AttrTriggerInit_WriteDevice(card, channel);
            trigger.idleInitiate = false;
        }
    });
}

int IviFgen_ConfigureTrigAbort(int card, int channel, bool abort) {
    return m_TriggerStorage.with(card, channel, [=](TriggerRecord& trigger) { trigger.abort.update(abort); });
}

int IviFgen_ConfigureTrigSource(int card, int channel, int source, int manualCode) {
    return m_TriggerStorage.with(card, channel, [=](TriggerRecord& trigger) {
        trigger.source.update(source);
        if (source == DEV_TRIG_MAN && manualCode != DRV_MANUAL_NONE)
            IviFgen_AttrTriggerMannualEn_WriteDevice(card, channel, manualCode);
    });
}

int IviFgen_ConfigureTriggerPara(int card, int channel, bool continuous, int count, s64 internalPeriod, s64 delay,
                                 bool negativeEdge) {
    return m_TriggerStorage.with(card, channel, [=](TriggerRecord& trigger) {
        trigger.continuous.update(continuous);
        if (!continuous)
            trigger.count.update(count);
        // A period passed under another source is dropped, not kept for later: after a change to
        // the internal source it has to be passed again.
        if (trigger.source.value() == DEV_TRIG_INT)
            trigger.period.update(internalPeriod);
        trigger.delay.update(delay);
        if (trigger.source.value() == DEV_TRIG_EXT)
            trigger.negativeEdge.update(negativeEdge);
    });
}
