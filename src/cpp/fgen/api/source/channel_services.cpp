#include "fgen/api/source/channel_services.h"

#include "fgen/api/calibration/calibration.h"
#include "fgen/api/memory/memory.h"
#include "fgen/api/multichannel/sync_track.h"
#include "fgen/api/output/output.h"
#include "fgen/api/source/source.h"
#include "fgen/api/trigger/trigger.h"

namespace {

template <class Service>
Service* findOfChannel(TServiceIdEnum base, int channel) {
    return channel >= API_CH1 && channel <= MAX_CHANNELS ? CApiBase::findQuietly<Service>(base + channel) : nullptr;
}

} // namespace

CApiSource* findSource(int channel) {
    return findOfChannel<CApiSource>(SERV_ID_SOURCE, channel);
}

CApiOutput* findOutput(int channel) {
    return findOfChannel<CApiOutput>(SERV_ID_OUTPUT, channel);
}

CApiTrigger* findTrigger(int channel) {
    return findOfChannel<CApiTrigger>(SERV_ID_TRIGGER, channel);
}

CApiCalibration* findCalibration(int channel) {
    return findOfChannel<CApiCalibration>(SERV_ID_CALIBRATION, channel);
}

CApiSyncTrack* findSyncTrack(int channel) {
    return findOfChannel<CApiSyncTrack>(SERV_ID_SYNCTRACK, channel);
}

int lastChannel() {
    return 2 * CApiMemory::getMaxChanNum();
}

TDrvChanEnum cardOutputOf(int channel) {
    return channel > CApiMemory::getMaxChanNum() ? DRV_CH2 : DRV_CH1;
}

ApiChan cardPartnerOf(int channel) {
    const int cards = CApiMemory::getMaxChanNum();
    return static_cast<ApiChan>(channel > cards ? channel - cards : channel + cards);
}
