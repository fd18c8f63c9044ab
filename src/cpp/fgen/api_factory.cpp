/*
 * Builds the instrument's services at start-up in a fixed order and leaves them alive until the
 * process ends. Api_Create() starts the CFEMThread, probes the slots over SPI and gathers the
 * cards that answered into a bit mask. The channel services are then created from getMaxChanNum(),
 * not from that mask, so a channel can exist without a card behind it. The mask goes on to the
 * main board and the utility service, and decides whether the power-on state is recalled.
 */
#include "fgen/api_factory.h"

#include "fgen/api/calibration/calibration.h"
#include "fgen/api/fem/threads.h"
#include "fgen/api/memory/memory.h"
#include "fgen/api/mmemory/mmemory.h"
#include "fgen/api/multichannel/sync_track.h"
#include "fgen/api/output/output.h"
#include "fgen/api/source/source.h"
#include "fgen/api/trigger/trigger.h"
#include "fgen/ivifgen/ivifgen.h"
#include "misc/subcard_spi.h"
#include "platform/instrument_lock.h"
#include "platform/log.h"
#include "platform/pause.h"
#include "utility/display/display.h"
#include "utility/io/io.h"
#include "utility/utility.h"

namespace {

constexpr int IDLE_WAIT_MS = 2'000'000;
constexpr s64 BUS_SETTLE_US = 500 * platform::MILLISECOND;
constexpr s64 CARD_SETTLE_US = 10;

/// A service registers itself and lives until the process ends.
template <class Service, class... Arguments>
Service& create(const RString& name, int id, Arguments... arguments) {
    return *new Service(name, id, arguments...);
}

/// Brings up the cards that answer, and returns their cardBit()s.
int probeCards(platform::SpiBus& bus) {
    int subCard = 0;
    for (int slot = 1; slot <= MAX_CARDS; ++slot) {
        if (!slotHoldsCard(bus, slot))
            continue;
        // Slots count from 1 and the driver's cards from 0, so slot 4 is card 3.
        const int card = slot - 1;
        IviFgen_Attr_InitWriteDevice(card);
        platform::pauseMicroseconds(CARD_SETTLE_US);
        IviFgen_Init(card);
        subCard |= cardBit(card);
        platform::logPlain("SubCard is Found!The SubCard Num is %d\n", card);
    }
    return subCard;
}

/// One kind of service for both outputs of the card in `slot`.
template <class Service>
void createPair(const char* name, int baseId, int slot) {
    const int pairs = CApiMemory::getMaxChanNum();
    // With 4 slots and 2 pairs, slot 4 gives first = 2 and the ids baseId + 2 and baseId + 4,
    // while slot 3 gives baseId + 1 and baseId + 3. The two outputs of a card are thus `pairs` ids
    // apart.
    const int first = slot - (MAX_CARDS - pairs);
    for (const int id : {baseId + first, baseId + first + pairs})
        create<Service>(name + std::to_string(id), id, slot);
}

/// The channels fill the slots from the last one down, whether or not a card answered there.
void createChannels() {
    for (int slot = MAX_CARDS; slot > MAX_CARDS - CApiMemory::getMaxChanNum(); --slot) {
        platform::logPlain("SubCard is %d\n", slot);
        createPair<CApiCalibration>("Calibration", SERV_ID_CALIBRATION, slot);
        createPair<CApiSource>("Chan", SERV_ID_SOURCE, slot);
        createPair<CApiOutput>("Output", SERV_ID_OUTPUT, slot);
        createPair<CApiTrigger>("Trigger", SERV_ID_TRIGGER, slot);
        createPair<CApiSyncTrack>("SyncTrack", SERV_ID_SYNCTRACK, slot);
    }
}

} // namespace

ApiStatus CApiFactory::Api_Create() {
    auto& memory = create<CApiMemory>("Memory", SERV_ID_MEMORY);
    static CFEMThread& apiFEMThread = *new CFEMThread;
    apiFEMThread.start();
    CApiCore::waitIdle(IDLE_WAIT_MS);

    // The power-on recall starts the auto-save thread, which must not see the instrument half built.
    const InstrumentLock lock;
    const auto bus = platform::openSpiBus();
    if (!bus)
        return API_ERROR;
    platform::pauseMicroseconds(BUS_SETTLE_US);
    const int subCard = probeCards(*bus);

    createChannels();
    IviFgen_MainBoardInit_Callback(subCard);
    create<CApiDisplay>("DISPLAY", SERV_ID_DISPLAY);
    create<CApiUtility>("Utility", SERV_ID_UTILITY, subCard);
    create<CApiMMemory>("MMemory", SERV_ID_MMEMORY);
    // Without a card nothing is recalled. The check of the configuration state below runs on
    // either path.
    if (subCard != 0)
        memory.ApiMemory_LoadMemConfig(CApiMemory::POWER_ON_STATE);
    else
        memory.prepareStart();
    // Created after the recall, which therefore cannot count on this service being there.
    create<CApiIO>("IO", SERV_ID_IO);

    bool configured = false;
    memory.ApiMemory_GetConfigState(configured);
    if (!configured)
        LOG("The power-on state was not applied completely\n");

    if (auto* syncTrack = findSyncTrack(API_CH1))
        syncTrack->ApiSyncTrack_PhaseSyncCalDataConfig();
    return API_OK;
}
