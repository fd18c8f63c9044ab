/*
 * Caches each channel's burst settings and sends a setting to the hardware only when it differs
 * from the cached one. The init callback registers a card's records, the configure functions look
 * them up and update them, and the destroy callback removes them.
 */
#include "fgen/ivifgen/Burst/drvconfigureBurst.h"

#include "fgen/ivifgen/Dev2Drv/dev2drv.h"
#include "fgen/ivifgen/callbacks.h"
#include "fgen/ivifgen/storage.h"

namespace {

struct BurstRecord : DrvChannel {
    TDrvstruGenericData<bool, IviFgen_AttrBurstEnableStatus_WriteDevice> enabled{*this};
    TDrvstruGenericData<int, IviFgen_AttrBurstModeType_WriteDevice> mode{*this};
    TDrvstruGenericData<s64, IviFgen_AttrBurstIdleData_WriteDevice> idleCode{*this};
    TDrvstruGenericData<s64, IviFgen_AttrBurstNcycles_WriteDevice> cycles{*this};
};

Family<BurstRecord> m_BurstStorage;

} // namespace

void IviFgen_AttrBurst_InitCallback(int card) {
    m_BurstStorage.add(card);
}

int IviFgen_BurstDestoryCallback(int card) {
    return m_BurstStorage.remove(card);
}

int IviFgen_ConfigureBurstEnable(int card, int channel, bool enable) {
    return m_BurstStorage.with(card, channel, [=](BurstRecord& burst) { burst.enabled.update(enable); });
}

int IviFgen_ConfigureBurstNcycles(int card, int channel, s64 cycles) {
    return m_BurstStorage.with(card, channel, [=](BurstRecord& burst) { burst.cycles.update(cycles); });
}

int IviFgen_ConfigureBurstPara(int card, int channel, int mode, s64 idleCode) {
    return m_BurstStorage.with(card, channel, [=](BurstRecord& burst) {
        // Mode and idle code are compared separately, so changing one does not send the other
        // again. When both change, the mode goes out first.
        burst.mode.update(mode);
        burst.idleCode.update(idleCode);
    });
}
