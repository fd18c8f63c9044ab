// What the advanced generators have in common: the way to their channel source, and lines for the front panel.
#pragma once

#include "fgen/api/source/advance/wave_file.h"
#include "include/type/api_types.h"
#include "io/client/ui_report.h"

class CApiSource;

/// Runs a hand-off of the channel's source. API_ERROR when there is no such channel.
ApiStatus callSource(ApiChan channel, ApiStatus (CApiSource::*handOff)());

/// Whether a setter of the generator `kind` may program the channel. All seven share the channel's sequencer and clock,
/// and its trigger also with sweep and burst, so outside the continuous mode only the one that plays may.
bool mayProgramChannel(TApiAdvanceTypeEnum kind, ApiChan channel);

/// Runs `work` under the busy sign and returns its result.
template <class Work>
ApiStatus whileLoading(ApiChan channel, Work&& work) {
    showLoading(channel, true);
    const ApiStatus status = work();
    showLoading(channel, false);
    return status;
}

/// A limit notice for a number of samples, items or loops. The front panel takes these as real numbers.
void notifyCount(ApiChan channel, UiParam param, int notice, s64 count);

/// A limit on the points of a user file, with the notice that names it.
struct PointLimit {
    s64 points;
    int notice;
};

/// The limit of its kind that a text file of `points` exceeds.
std::optional<PointLimit> exceededTextLimit(WaveFileKind kind, s64 points);
