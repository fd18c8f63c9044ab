// The common commands that reach the services.
#include "scpi/scpifunc/scpiParseCom/common_commands.h"

#include "fgen/api/memory/memory.h"
#include "fgen/api/multichannel/sync_track.h"
#include "fgen/api/output/output.h"
#include "fgen/api/source/channel_services.h"
#include "fgen/api/source/source.h"
#include "fgen/api/trigger/trigger.h"
#include "io/client/ui_report.h"
#include "platform/log.h"
#include "scpi/scp_api.h"
#include "utility/utility.h"

namespace {

/// The last two fields of "00.01.00.00.00", which only engineering mode shows.
constexpr size_t BUILD_NUMBER_LENGTH = 6;

void useStateSlot(s32 slot, ApiStatus (CApiMemory::*operation)(int), SCP_ERR_DEF_EN failure) {
    auto* memory = CApiBase::findService<CApiMemory>(SERV_ID_MEMORY);
    if (slot < 0 || slot >= CApiMemory::SLOT_COUNT)
        SCP_RaiseError(E222_DATA_OUT_OF_RANGE, SCP_EVT_EXECUTION_ERROR);
    else if (!memory || (memory->*operation)(slot) != API_OK)
        SCP_RaiseError(failure, SCP_EVT_EXECUTION_ERROR);
}

struct TriggerReadiness {
    bool isOn = false;
    bool isAdvanced = false;
    bool waitsForTrigger = false;
};

bool generatorWaitsForManualTrigger(const CApiSource& source) {
    TApiAdvanceTypeEnum generator{};
    MPulseTrigSourEnum pulseTrigger{};
    s32 sequenceWaits = 0;
    source.ApiSourceAdvance_GetType(generator);
    source.ApiSourceAdvance_GetMPulseTrigSour(pulseTrigger);
    source.ApiSourceAdvance_GetSeqHasManualTrig(sequenceWaits);
    return (generator == API_ADVANCETYPE_MPULSE && pulseTrigger == MPulseTrigSourEnum::MANUAL) ||
           (generator == API_ADVANCETYPE_SEQ && sequenceWaits == 1);
}

/// Nothing when one of the channel's services is missing.
std::optional<TriggerReadiness> readinessOf(int channel) {
    const CApiOutput* output = findOutput(channel);
    const CApiSource* source = findSource(channel);
    const CApiTrigger* trigger = findTrigger(channel);
    if (!output || !source || !trigger)
        return std::nullopt;

    TriggerReadiness state;
    TApiSysModeEnum mode{};
    TTrigSourceEnum triggerSource{};
    output->ApiOutput_GetStatus(state.isOn);
    source->ApiSourceBase_GetSystemMode(mode);
    trigger->ApiTrigger_GetTrigSource(triggerSource);
    state.isAdvanced = mode == API_MODE_ADVANCE;
    state.waitsForTrigger =
        triggerSource == TRIG_SOURCE_BUS || (state.isAdvanced && generatorWaitsForManualTrigger(*source));
    return state;
}

/// The trigger goes out through the reference channel, whichever channel waits for it.
void fireTrigger(bool advanced) {
    ApiChan reference = API_CH1;
    if (const CApiSyncTrack* syncTrack = findSyncTrack(API_CH1))
        syncTrack->ApiSyncTrack_GetSyncReferenceChan(reference);
    CApiSource* source = findSource(reference);
    CApiTrigger* trigger = findTrigger(reference);
    if (!source || !trigger)
        return;
    if (advanced)
        source->ApiSourceAdvance_SetTrigImmidiate(API_CH_ALL);
    else
        trigger->ApiTrigger_SetTrigImm(API_CH_ALL);
    showWarning(WARN_TRIGGERED);
}

} // namespace

void IEEE488_IDN_Query_Excu() {
    const auto* utility = CApiBase::findService<CApiUtility>(SERV_ID_UTILITY);
    if (!utility)
        return;
    RString vendor, model, serial, version;
    bool engineeringMode = false;
    utility->ApiUtility_GetVendor(vendor);
    utility->ApiUtility_GetModel(model);
    utility->ApiUtility_GetSerial(serial);
    utility->ApiUtility_GetSoftVer(version);
    utility->ApiUtility_GetEngineeringModeState(engineeringMode);
    if (!engineeringMode && version.size() > BUILD_NUMBER_LENGTH)
        version.resize(version.size() - BUILD_NUMBER_LENGTH);
    g_stSCPIIO.pfunRspFormatter("%s,%s,%s,%s", vendor.c_str(), model.c_str(), serial.c_str(), version.c_str());
}

void IEEE488_RST_Excu() { resetInstrument(); }

void IEEE488_TRG_Excu() {
    bool anyOutputOn = false;
    std::optional<TriggerReadiness> firstWaiting;
    for (int channel = API_CH1; channel <= lastChannel(); ++channel) {
        const auto state = readinessOf(channel);
        if (!state)
            return;
        anyOutputOn = anyOutputOn || state->isOn;
        if (!firstWaiting && state->isOn && state->waitsForTrigger)
            firstWaiting = state;
    }
    if (!anyOutputOn)
        showWarning(WARN_TRIGGER_NEEDS_OUTPUT);
    else if (firstWaiting)
        fireTrigger(firstWaiting->isAdvanced);
}

void IEEE488_SAV_Excu(s32 s32Para) {
    LOG("IEEE488_SAV_Excu: %d\n", s32Para);
    useStateSlot(s32Para, &CApiMemory::ApiMemory_SaveSysConfig, E250_MASS_STORAGE_ERROR);
}

void IEEE488_RCL_Excu(s32 s32Para) {
    useStateSlot(s32Para, &CApiMemory::ApiMemory_LoadMemConfig, E200_EXECUTION_ERROR);
}

s32 DevFunction(std::string_view text) {
    LOG("%.*s\n", static_cast<int>(text.size()), text.data());
    return 0;
}
