// Saving and recalling eight channels with full sequences.
#include "fgen/api/memory/memory.h"
#include "fgen/api/memory/state_file.h"
#include "fgen/api/source/advance/sequence/sequence.h"
#include "fgen/api/source/source.h"
#include "fgen/api_factory.h"
#include "platform/files.h"
#include "platform/instrument_lock.h"
#include "platform/log.h"
#include "report.h"
#include "support/setup_record.h"

namespace {

constexpr int REPEATS = 5;
constexpr int SLOT = 1;
constexpr double MILLISECONDS = 1e3;

void require(bool condition, const char* what) {
    if (!condition)
        platform::failStart("%s failed", what);
}

struct Seconds {
    double snapshot;
    double save;
    double check;
    double recall;
};

Seconds measure(CApiMemory& memory, s32 items) {
    for (int channel = API_CH1; channel <= MAX_CHANNELS; ++channel)
        findSource(channel)->ApiSourceAdvance_SetSequenceItemCount(items);
    std::string text;
    const auto best = [](auto work) { return bench::bestSeconds(REPEATS, work); };
    return {
        .snapshot = best([&] { text = sealState(captureState(StateValues::Running).value()); }),
        .save = best([&] { require(memory.ApiMemory_SaveSysConfig(SLOT) == API_OK, "the save"); }),
        .check = best([&] { require(checkState(text).verdict == StateVerdict::Sound, "the check"); }),
        .recall = best([&] { require(memory.ApiMemory_LoadMemConfig(SLOT) == API_OK, "the recall"); }),
    };
}

} // namespace

int main() {
    const support::TempRoot root;
    root.adopt(0b11110);
    support::writeSetupRecord(root, MAX_CARDS);
    require(CApiFactory::Api_Create() == API_OK, "the start");
    const InstrumentLock lock;
    CApiMemory& memory = *CApiBase::findService<CApiMemory>(SERV_ID_MEMORY);

    constexpr s32 FEWER = 8;
    const Seconds part = measure(memory, CApiSequence::MAX_ITEMS / FEWER);
    const Seconds full = measure(memory, CApiSequence::MAX_ITEMS);
    bench::reportFigure("8 x 512 items: save in ms", full.save * MILLISECONDS);
    bench::reportFigure("8 x 512 items: recall without pauses in ms", full.recall * MILLISECONDS);
    bench::reportAtMost("8 x 512 items: auto-save's hold on the lock in ms", full.snapshot * MILLISECONDS, 20);
    bench::reportAtMost("snapshot: time per item, 512 items / 64 items", full.snapshot / part.snapshot / FEWER, 1.5);
    bench::reportAtMost("check: time per item, 512 items / 64 items", full.check / part.check / FEWER, 1.5);
}
