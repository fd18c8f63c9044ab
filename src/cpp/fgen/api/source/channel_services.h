// Finding the services of a channel, and its place on the cards.
#pragma once

#include "include/type/api_types.h"

class CApiCalibration;
class CApiOutput;
class CApiSource;
class CApiSyncTrack;
class CApiTrigger;

/// Null for a channel that does not exist, and during start-up for a service that is not created yet.
CApiSource* findSource(int channel);
CApiOutput* findOutput(int channel);
CApiTrigger* findTrigger(int channel);
CApiCalibration* findCalibration(int channel);
CApiSyncTrack* findSyncTrack(int channel);

/// Both outputs of every card position count, whatever the output type.
int lastChannel();

/// Which output of its card the channel drives.
TDrvChanEnum cardOutputOf(int channel);

/// The channel on the other output of the same card.
ApiChan cardPartnerOf(int channel);
