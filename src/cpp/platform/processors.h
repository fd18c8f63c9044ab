// The processors that the service may compute on.
#pragma once

namespace platform {

/// The processors in the calling thread's affinity mask, which `taskset`, cpusets and the processors that are online
/// narrow: at least 1. Read anew on each call, since a board may take processors off line for heat or power, so a
/// caller that splits one job asks once and keeps the answer for all of it.
unsigned usableProcessors();

/// A count that stands in for the mask, for tests. It is called on whichever thread asks, so it keeps any state of its
/// own in atomics.
using ProcessorCounter = unsigned (*)();

/// usableProcessors() returns what `counter` returns from now on, or again reads the mask for nullptr. Returns the
/// counter that was in place.
ProcessorCounter replaceProcessorCounter(ProcessorCounter counter);

} // namespace platform
