// The channel source's way to the multi-pulse generator, and that generator's hand-offs to the driver.
#include "fgen/api/source/advance/advance.h"
#include "fgen/api/source/advance/advance_common.h"
#include "fgen/api/source/advance/awg_handoff.h"
#include "fgen/api/source/source.h"
#include "fgen/ivifgen/ivifgen.h"
#include "include/type/units.h"
#include "utility/utility.h"

namespace {

constexpr s64 TRIGGER_LATENCY = 44'000; ///< the part of the delay that passes anyway, in 1e-10 s
constexpr int FIRST_POINT_CODE = -32'440;

/// A train that runs freely never waits.
AwgAnalogWaitType waitLevelOf(const CApiMPulse& pulses) {
    const bool waits = pulses.GetMPulseTrigSour() != MPulseTrigSourEnum::OFF;
    return waits ? pulses.GetMPulseAnalogWaitType() : ANALOG_WAIT_CENTER;
}

void writeFirstPoint(const AwgOutput& output, AwgAnalogWaitType level) {
    if (level == ANALOG_WAIT_FIRST)
        IviFgen_ConfigureWaitFirstValue(output.card, output.channel, FIRST_POINT_CODE);
}

void writeClock(const AwgOutput& output) {
    output.setClock({FILTER_NORNAL, CApiMPulse::SAMPLE_RATE * FREQ_RATIO});
    output.setArbFlag(true);
}

void writeTriggerTimes(const AwgOutput& output, const CApiMPulse& pulses) {
    const s64 delay = std::max<s64>(pulses.GetMPulseDelay() - TRIGGER_LATENCY, 0);
    IviFgen_ConfigureTriggerPara(output.card, output.channel, true, 1, pulses.GetMPulseTriggerTimer(), delay,
                                 pulses.GetMPulseTriggerType() == TRIGGER_TRAILING);
}

void writeTrigger(const AwgOutput& output, const CApiMPulse& pulses) {
    output.setWaitLevel(waitLevelOf(pulses));
    writeTriggerTimes(output, pulses);
    const MPulseTrigSourEnum source = pulses.GetMPulseTrigSour();
    if (source != MPulseTrigSourEnum::TIMER && source != MPulseTrigSourEnum::EXT)
        return;
    IviFgen_ConfigureTrigSource(output.card, output.channel,
                                source == MPulseTrigSourEnum::TIMER ? DEV_TRIG_INT : DEV_TRIG_EXT, 0);
    // The driver writes the period and the edge only once their source is selected.
    writeTriggerTimes(output, pulses);
}

} // namespace

ApiStatus CApiSource::ApiSourceAdvance_SetMPulseState(bool on) {
    return m_advance->ApiAdvance_SetMPulseState(on, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetMPulseState(bool& on) const {
    return copyOut(on, m_advance->ApiAdvance_GetMPulseState());
}

ApiStatus CApiSource::ApiSourceAdvance_SetMPulseNum(s64 count) {
    return m_advance->ApiAdvance_SetMPulseNum(count, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetMPulseNum(s64& count) const {
    return copyOut(count, m_advance->ApiAdvance_GetMPulseNum());
}

ApiStatus CApiSource::ApiSourceAdvance_SetMPulseDelay(s64 delay) {
    return m_advance->ApiAdvance_SetMPulseDelay(delay, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetMPulseDelay(s64& delay) const {
    return copyOut(delay, m_advance->ApiAdvance_GetMPulseDelay());
}

ApiStatus CApiSource::ApiSourceAdvance_SetMPulseTrigSour(MPulseTrigSourEnum source) {
    return m_advance->ApiAdvance_SetMPulseTrigSour(source, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetMPulseTrigSour(MPulseTrigSourEnum& source) const {
    return copyOut(source, m_advance->ApiAdvance_GetMPulseTrigSour());
}

ApiStatus CApiSource::ApiSourceAdvance_SetMPulseHWidth(s64 pulse, s64 width) {
    return m_advance->ApiAdvance_SetMPulseHWidth(pulse, width, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetMPulseHWidth(s64 pulse, s64& width) const {
    return m_advance->ApiAdvance_GetMPulseHWidth(pulse, width);
}

ApiStatus CApiSource::ApiSourceAdvance_SetMPulseLWidth(s64 pulse, s64 width) {
    return m_advance->ApiAdvance_SetMPulseLWidth(pulse, width, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetMPulseLWidth(s64 pulse, s64& width) const {
    return m_advance->ApiAdvance_GetMPulseLWidth(pulse, width);
}

ApiStatus CApiSource::ApiSourceAdvance_SetMPulseEdge(s64 edge) {
    return m_advance->ApiAdvance_SetMPulseEdge(edge, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetMPulseEdge(s64& edge) const {
    return copyOut(edge, m_advance->ApiAdvance_GetMPulseEdge());
}

ApiStatus CApiSource::ApiSourceAdvance_SetMPulseAnalogWaitType(AwgAnalogWaitType level) {
    return m_advance->ApiAdvance_SetMPulseAnalogWaitType(level, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetMPulseAnalogWaitType(AwgAnalogWaitType& level) const {
    return copyOut(level, m_advance->ApiAdvance_GetMPulseAnalogWaitType());
}

ApiStatus CApiSource::ApiSourceAdvance_SetMPulseTriggerTimer(s64 period) {
    return m_advance->ApiAdvance_SetMPulseTriggerTimer(period, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetMPulseTriggerTimer(s64& period) const {
    return copyOut(period, m_advance->ApiAdvance_GetMPulseTriggerTimer());
}

ApiStatus CApiSource::ApiSourceAdvance_SetMPulseTriggerType(TriggerTypeEnum edge) {
    return m_advance->ApiAdvance_SetMPulseTriggerType(edge, em_ApiChanId);
}

ApiStatus CApiSource::ApiSourceAdvance_GetMPulseTriggerType(TriggerTypeEnum& edge) const {
    return copyOut(edge, m_advance->ApiAdvance_GetMPulseTriggerType());
}

ApiStatus CApiSource::ApiSourceAdvance_MPulseAPPly() {
    return whileLoading(em_ApiChanId, [this] { return m_advance->ApiAdvance_MPulseApply(em_ApiChanId); });
}

ApiStatus CApiSource::ApiMpulse2Drv(const CApiAwgItem& train) {
    const auto load = [&](const AwgOutput& output) {
        output.setWaitLevel(waitLevelOf(*m_advance->m_MPulse));
        output.load(train);
    };
    const AwgOutput own{m_s32ViCard, m_s32IviChan};
    AwgHandOff handOff(own);
    writeClock(own);
    ApiMpulseTrigPara2Drv();
    load(own);
    handOff.mirror([&](const AwgOutput& output) {
        writeClock(output);
        load(output);
    });
    return API_OK;
}

ApiStatus CApiSource::ApiMpulseTrigPara2Drv() {
    const CApiMPulse& pulses = *m_advance->m_MPulse;
    const AwgOutput own{m_s32ViCard, m_s32IviChan};
    writeFirstPoint(own, waitLevelOf(pulses));
    writeTrigger(own, pulses);
    if (isAmplified())
        writeTrigger({m_s32ViCard, DRV_CH2}, pulses);
    return API_OK;
}

ApiStatus CApiSource::ApiMpulseBase2Drv() {
    const CApiMPulse& pulses = *m_advance->m_MPulse;
    const AwgOutput own{m_s32ViCard, m_s32IviChan};
    writeFirstPoint(own, pulses.GetMPulseAnalogWaitType());
    AwgHandOff(own).write([&](const AwgOutput& output) {
        writeClock(output);
        writeTriggerTimes(output, pulses);
        output.setWaitLevel(waitLevelOf(pulses));
    });
    return API_OK;
}
