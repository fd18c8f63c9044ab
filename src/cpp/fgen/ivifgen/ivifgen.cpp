/*
 * Registers and releases a card for the families of the attribute cache, and pauses and resumes
 * generation. IviFgen_Init() has to come before a cached setting is made, since a family has no
 * record of the card until then. The table FAMILIES drives both registration and release, so a new
 * family needs its entry there. GenerationPause is built on the two functions that read and write
 * the generation enable.
 */
#include "fgen/ivifgen/ivifgen.h"

#include "fgen/ivifgen/callbacks.h"
#include "fgen/ivifgen/storage.h"
#include "platform/log.h"

namespace {

struct FamilyCallbacks {
    void (*init)(int card);
    int (*destroy)(int card);
    const char* name;
};

// clang-format off
constexpr FamilyCallbacks FAMILIES[] = {
    {IviFgen_AttrStandardWaveform_InitCallback,  IviFgen_BasicDestoryCallback,        "Basic"},
    {IviFgen_AttrOutput_InitCallback,            IviFgen_OutputDestoryCallback,       "Output"},
    {IviFgen_AttrLoadWaveform_InitCallback,      IviFgen_LoadWaveformDestoryCallback, "Waveform load"},
    {IviFgen_AttrModulation_InitCallback,        IviFgen_ModulationDestoryCallback,   "Modulation"},
    {IviFgen_AttrBurst_InitCallback,             IviFgen_BurstDestoryCallback,        "Burst"},
    {IviFgen_AttrSweep_InitCallback,             IviFgen_SweepDestoryCallback,        "Sweep"},
    {IviFgen_AttrTrigger_InitCallback,           IviFgen_TriggerDestoryCallback,      "Trigger"},
    {IviFgen_AttrAwg_InitCallback,               IviFgen_AwgDestoryCallback,          "Awg"},
    {IviFgen_AttrCal_InitCallback,               IviFgen_CalDestoryCallback,          "Calibration"},
    {IviFgen_AttrAdv_InitCallback,               IviFgen_AdvDestoryCallback,          "Advance Ext Modulation"},
};
// clang-format on

/// Records only which cards are registered.
struct SystemRecord : DrvChannel {};

Family<SystemRecord> m_IviSysStorage;

} // namespace

int IviFgen_Init(int card) {
    if (!isSubCard(card))
        return DRV_FAILED;
    // A repeated call still gives DRV_OK, as add() leaves a card that is present alone.
    m_IviSysStorage.add(card);
    for (const FamilyCallbacks& family : FAMILIES)
        family.init(card);
    return DRV_OK;
}

int IviFgen_Destory(int card) {
    // This record goes first and decides the result: for a card that is not registered, no family
    // is touched.
    if (m_IviSysStorage.remove(card) != DRV_OK)
        return DRV_FAILED;
    for (const FamilyCallbacks& family : FAMILIES) {
        // A family that fails is logged and the loop goes on, so the others still release the card
        // and the result stays DRV_OK.
        if (family.destroy(card) != DRV_OK)
            platform::logPlain("%s malloc free is failure!\n", family.name);
    }
    return DRV_OK;
}

void IviFgen_AbortGeneration(int card, int channel, bool run) {
    IviFgen_AttrDDSStatus_WriteCallback(card, channel, run);
}

int IviFgen_GetAbortGeneration(int card, int channel) {
    return IviFgen_AttrDDSStatus_ReadCallback(card, channel);
}

int IviFgen_ConfigureOutputWorkMode(int card, int channel, int workMode) {
    IviFgen_ConfigureWorkMode(card, channel, workMode);
    return DRV_OK;
}

// DRV_FAILED is -1 and thus counts as not running. Of two nested pauses on a running channel, the
// inner one reads 0 and resumes nothing; the outer one resumes.
GenerationPause::GenerationPause(int card, int channel)
    : m_card(card), m_channel(channel), m_wasRunning(IviFgen_GetAbortGeneration(card, channel) > 0) {
    if (m_wasRunning)
        IviFgen_AbortGeneration(m_card, m_channel, false);
}

GenerationPause::~GenerationPause() {
    if (m_wasRunning)
        IviFgen_AbortGeneration(m_card, m_channel, true);
}
