#include "fgen/api/multichannel/coupling.h"

#include <cmath>

namespace {

f64 ratioStep(Coupled quantity) {
    return 1.0 / static_cast<f64>(unitRatio(quantity));
}

} // namespace

f64 Coupling::factor() const {
    return static_cast<f64>(ratio) * ratioStep(quantity);
}

s64 Coupling::follow(s64 reference) const {
    if (mode == OFFSET)
        return saturatingAdd(reference, deviation);
    return toInteger<s64>(static_cast<f64>(saturatingMultiply(reference, ratio)) * ratioStep(quantity));
}

s64 Coupling::implied(s64 own) const {
    return mode == OFFSET ? saturatingSubtract(own, deviation) : toInteger<s64>(static_cast<f64>(own) / factor());
}

ValueRange Coupling::reach(ValueRange own, ValueRange reference) const {
    const auto reached = [this](s64 bound) {
        if (mode == OFFSET)
            return follow(bound);
        const f64 scaled = static_cast<f64>(bound) * factor();
        return toInteger<s64>(quantity == Coupled::Phase ? std::round(scaled) : scaled);
    };
    return own.intersect({reached(reference.min), reached(reference.max)});
}

bool Coupling::feasible(ValueRange own, s64 referenceMax) const {
    // A phase has no smallest value above 0, and its offset is judged against the whole turn.
    const bool phase = quantity == Coupled::Phase;
    if (mode == OFFSET)
        return ValueRange{own.min - (phase ? own.max : referenceMax), own.max - own.min}.contains(deviation);
    const f64 smallest = phase ? 1.0 : static_cast<f64>(own.min);
    return factor() >= smallest / static_cast<f64>(referenceMax) && factor() <= static_cast<f64>(own.max) / smallest;
}
