#include "fgen/api/multichannel/coupled_limits.h"

#include "fgen/api/multichannel/sync_track.h"
#include "fgen/api/source/frequency/frequency.h"
#include "fgen/api/source/phase/phase.h"
#include "fgen/api/source/source.h"
#include "fgen/api/source/voltage/voltage.h"

namespace {

/// Where a quantity keeps the reference values that all coupled channels can follow.
struct SharedBounds {
    s64& min;
    s64& max;

    ValueRange get() const { return {min, max}; }
    void set(ValueRange range) const {
        min = range.min;
        max = range.max;
    }
};

/// The amplitude's bounds are first cut to the reference's present limits, in a copy, since those come and go with
/// its offset.
SharedBounds referenceBounds(Coupled quantity, const CApiVoltage& reference) {
    if (quantity == Coupled::Frequency)
        return {CApiFrequency::m_s64BasicChanFreqMin, CApiFrequency::m_s64BasicChanFreqMax};
    if (quantity == Coupled::Phase)
        return {CApiPhase::m_s64BasicChanPhaseMin, CApiPhase::m_s64BasicChanPhaseMax};
    const SharedBounds copy{CApiVoltage::m_s64BasicChanVoltMinNew, CApiVoltage::m_s64BasicChanVoltMaxNew};
    const ValueRange published{CApiVoltage::m_s64BasicChanVoltMin, CApiVoltage::m_s64BasicChanVoltMax};
    copy.set(published.intersect({reference.m_s64AmplMin, reference.m_s64AmplMax}));
    return copy;
}

ValueRange narrowed(Coupled quantity, ApiChan channel, ValueRange own) {
    const CApiSyncTrack* sync = findSyncTrack(channel);
    const CApiSource* reference = findSource(CApiSyncTrack::m_euReferenceChan);
    if (!sync || !reference || !sync->m_bChannelSync)
        return own;
    if (const Coupling coupling = sync->coupling(quantity); coupling.on)
        return coupling.reach(own, referenceBounds(quantity, *reference->m_vol).get());
    if (!sync->isReference() || !CApiSyncTrack::anyMemberCouples(quantity))
        return own;
    const SharedBounds bounds = referenceBounds(quantity, *reference->m_vol);
    bounds.set(bounds.get().intersect(own));
    return bounds.get();
}

} // namespace

CheckedValue checkCoupleValue(Coupled quantity, ApiChan channel, s64 value, ValueRange own) {
    const CheckedValue coupled = checkValue(value, narrowed(quantity, channel, own));
    // A coupling that has become impossible must not push the value out of the channel's own limits.
    return {checkValue(coupled.value, own).value, own, coupled.status};
}
