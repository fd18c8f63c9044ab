// The frequency limits of the instrument's model. One setup record serves all three output types.
#include "fgen/api/source/source.h"
#include "include/type/units.h"
#include "utility/utility.h"

#include <sstream>

namespace {

/// The sine maximum that marks the faster of the two models.
constexpr s64 FAST_MODEL_SINE_MAX = 1000 * MEGAHERTZ;

/// The highest sine of the paths other than the high-bandwidth one.
s64 standardSineMax(s64 modelSineMax) {
    return (modelSineMax == FAST_MODEL_SINE_MAX ? 500 : 350) * MEGAHERTZ;
}

s64 squareMax(TOutputTypeEnum type) {
    return (type == OUTPUT_TYPE_HBW ? 300 : type == OUTPUT_TYPE_AMP ? 120 : 170) * MEGAHERTZ;
}

/// The range checks add the limits and divide by them, so a damaged record must not make one zero or huge.
ApiStatus storeLimit(s64& limit, const RString& text) {
    constexpr s64 BEYOND_ANY_MODEL = 10'000 * MEGAHERTZ;
    std::istringstream input(text);
    s64 value = 0;
    char surplus = 0;
    if (input >> value && value > 0 && value <= BEYOND_ANY_MODEL && !(input >> surplus))
        limit = value;
    return API_OK;
}

} // namespace

ApiStatus CApiSource::ApiSourceModel_SetstrSinFreqMax(const RString& text) {
    return storeLimit(m_s64SinFreqMax, text);
}

ApiStatus CApiSource::ApiSourceModel_SetstrSquareFreqMax(const RString& text) {
    return storeLimit(m_s64SquareFreqMax, text);
}

ApiStatus CApiSource::ApiSourceModel_SetstrRampFreqMax(const RString& text) {
    return storeLimit(m_s64RampFreqMax, text);
}

ApiStatus CApiSource::ApiSourceModel_SetstrPulseFreqMax(const RString& text) {
    return storeLimit(m_s64PulseFreqMax, text);
}

ApiStatus CApiSource::ApiSourceModel_SetstrArbFreqMax(const RString& text) {
    return storeLimit(m_s64ArbFreqMax, text);
}

ApiStatus CApiSource::ApiSourceModel_SetstrHarmFreqMax(const RString& text) {
    return storeLimit(m_s64HarmFreqMax, text);
}

ApiStatus CApiSource::ApiSourceModel_SetstrFreqMin(const RString& text) {
    return storeLimit(m_s64FreqMin, text);
}

ApiStatus CApiSource::ApiSourceModel_SetstrHarmFreqMin(const RString& text) {
    return storeLimit(m_s64HarmFreqMin, text);
}

ApiStatus CApiSource::ApiSourceModel_Gets64SinFreqMax(s64& limit) const {
    return copyOut(limit, isHighBandwidth() ? m_s64SinFreqMax : standardSineMax(m_s64SinFreqMax));
}

ApiStatus CApiSource::ApiSourceModel_Gets64SquareFreqMax(s64& limit) const {
    return copyOut(limit, squareMax(CApiUtility::getOutputType()));
}

ApiStatus CApiSource::ApiSourceModel_Gets64HarmFreqMax(s64& limit) const {
    return copyOut(limit, standardSineMax(m_s64SinFreqMax) / 2);
}
