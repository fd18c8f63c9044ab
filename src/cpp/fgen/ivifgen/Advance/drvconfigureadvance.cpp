/*
 * Keeps a record for each channel of a card, from the init callback until the destroy callback,
 * and passes a requested external modulation port to the attribute in that record, which is tied
 * to its device-writing function.
 */
#include "fgen/ivifgen/Advance/drvconfigureadvance.h"

#include "fgen/ivifgen/Dev2Drv/dev2drv.h"
#include "fgen/ivifgen/callbacks.h"
#include "fgen/ivifgen/storage.h"

namespace {

struct AdvanceRecord : DrvChannel {
    TDrvstruGenericData<int, IviFgen_AdvanceExtModulationMode_WriteDevice> extModulationPort{*this};
};

Family<AdvanceRecord> m_AdvStorage;

} // namespace

void IviFgen_AttrAdv_InitCallback(int card) {
    m_AdvStorage.add(card);
}

int IviFgen_AdvDestoryCallback(int card) {
    return m_AdvStorage.remove(card);
}

int IviFgen_ConfigureAdvExtModulationMode(int card, int channel, int port) {
    return m_AdvStorage.with(card, channel, [=](AdvanceRecord& advance) { advance.extModulationPort.update(port); });
}
