/*
 * Keeps the sweep attributes of each output and writes them to the card through the adapters named
 * in the cells. A card has to be registered by the init callback first; without a record the
 * setters give DRV_FAILED and the status reads false. The times and the enable are set
 * independently and go through update(), so an unchanged value causes no write, except that
 * switching on sends the sweep time again.
 */
#include "fgen/ivifgen/Sweep/drvconfiguresweep.h"

#include "fgen/ivifgen/Dev2Drv/dev2drv.h"
#include "fgen/ivifgen/callbacks.h"
#include "fgen/ivifgen/storage.h"

namespace {

constexpr s64 INITIAL_SWEEP_TIME = 50; ///< 1e-4 s

struct SweepRecord : DrvChannel {
    TDrvstruGenericData<bool, IviFgen_AttrSweepEnableStatus_WriteDevice> enabled{*this};
    TDrvstruGenericData<s64, IviFgen_AttrSweepStartHoldTime_WriteDevice> startHold{*this};
    TDrvstruGenericData<s64, IviFgen_AttrSweepTime_WriteDevice> time{*this, INITIAL_SWEEP_TIME};
    TDrvstruGenericData<s64, IviFgen_AttrSweepStopHoldTime_WriteDevice> stopHold{*this};
    TDrvstruGenericData<s64, IviFgen_AttrSweepReturnTime_WriteDevice> returnTime{*this};
};

Family<SweepRecord> m_SweepStorage;

} // namespace

void IviFgen_AttrSweep_InitCallback(int card) {
    m_SweepStorage.add(card);
}

int IviFgen_SweepDestoryCallback(int card) {
    return m_SweepStorage.remove(card);
}

bool IviFgen_AttrSweepEnableStatus_ReadCallback(int card, int channel) {
    const SweepRecord* sweep = m_SweepStorage.find(card, channel);
    return sweep && sweep->enabled.value();
}

// The time goes out before the enable. With 50 cached, switching on writes 50 and then true; a
// second true request writes nothing.
int IviFgen_ConfigureSweepEnable(int card, int channel, bool enable) {
    return m_SweepStorage.with(card, channel, [=](SweepRecord& sweep) {
        // The sweep time shares its register with the modulation rate.
        if (enable && !sweep.enabled.value())
            sweep.time.write(sweep.time.value());
        sweep.enabled.update(enable);
    });
}

int IviFgen_ConfigureSweepTime(int card, int channel, s64 startHold, s64 sweepTime, s64 stopHold, s64 returnTime) {
    return m_SweepStorage.with(card, channel, [=](SweepRecord& sweep) {
        sweep.startHold.update(startHold);
        sweep.time.update(sweepTime);
        sweep.stopHold.update(stopHold);
        sweep.returnTime.update(returnTime);
    });
}
