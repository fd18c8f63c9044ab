// PHASe: the carrier's start phase.
#include "scpi/scpifunc/scpi2ApiPhase/phase.h"

#include "fgen/api/source/source.h"
#include "include/type/units.h"

s32 SCPISrcPhaseCarrierPhaseSet(const Command& command) {
    return setNumber<&CApiSource::ApiSourcePhase_SetPhase>(command, scaledNumber<PHASE_RATIO>, START_PHASES);
}

s32 SCPISrcPhaseCarrierPhaseQuery(const Command& command) {
    return queryNumber<&CApiSource::ApiSourcePhase_GetPhase>(command, asFixed<PHASE_RATIO>, START_PHASES);
}
