// The COUPle commands of frequency, amplitude and phase: four settings of three quantities.

#include "fgen/api/multichannel/sync_track.h"
#include "include/type/units.h"
#include "misc/unit_text.h"
#include "scpi/scpifunc/adapter_frame.h"

namespace {

constexpr Keyword<TCoupleModeEnum> MODES[] = {{"OFFSet", OFFSET}, {"RATio", RATIO}};

/// A difference of amplitudes has no meaning in Vrms or dBm.
std::optional<s64> readVoltsPeakToPeak(std::string_view text) {
    s64 value = 0;
    std::string unit;
    const bool isVpp = str2ll_Volt(text, VOLT_RATIO, value, UNIT_VPP, &unit) == 0 && (unit.empty() || unit == "VPP");
    return isVpp ? std::optional(value) : std::nullopt;
}

struct Quantity {
    Coupled id;
    NumberReader readOffset;
    s64 offsetRatio;
};

constexpr Quantity FREQUENCY{Coupled::Frequency, readFrequency, FREQ_RATIO};
constexpr Quantity AMPLITUDE{Coupled::Voltage, readVoltsPeakToPeak, VOLT_RATIO};
constexpr Quantity PHASE{Coupled::Phase, scaledNumber<PHASE_RATIO>, PHASE_RATIO};

template <class T>
s32 change(const Command& command, const Quantity& quantity, ApiStatus (CApiSyncTrack::*setter)(Coupled, T),
           std::optional<T> value) {
    return with<CApiSyncTrack>(command, [&](CApiSyncTrack& syncTrack) {
        if (!value)
            return ADAPTER_REFUSED;
        (syncTrack.*setter)(quantity.id, *value);
        return ADAPTER_DONE;
    });
}

template <class Reply>
s32 query(const Command& command, const Quantity& quantity, Reply reply) {
    return with<CApiSyncTrack>(command,
                               [&](const CApiSyncTrack& syncTrack) { return reply(syncTrack.coupling(quantity.id)); });
}

s32 setState(const Command& command, const Quantity& q) {
    return change(command, q, &CApiSyncTrack::ApiSyncTrack_SwitchCoupling, matchKeyword(command[0], ON_OFF));
}

s32 setMode(const Command& command, const Quantity& q) {
    return change(command, q, &CApiSyncTrack::ApiSyncTrack_SetCoupleMode, matchKeyword(command[0], MODES));
}

s32 setOffset(const Command& command, const Quantity& q) {
    return change(command, q, &CApiSyncTrack::ApiSyncTrack_SetCoupleDev, readNumber(command[0], q.readOffset));
}

s32 setRatio(const Command& command, const Quantity& q) {
    return change(command, q, &CApiSyncTrack::ApiSyncTrack_SetCoupleRatio,
                  readScaled(command[0].value_or(""), unitRatio(q.id)));
}

s32 queryState(const Command& command, const Quantity& q) {
    return query(command, q, [](const Coupling& coupling) { return replyText(keywordOf(coupling.on, ON_OFF)); });
}

s32 queryMode(const Command& command, const Quantity& q) {
    return query(command, q, [](const Coupling& coupling) { return replyText(keywordOf(coupling.mode, MODES)); });
}

s32 queryOffset(const Command& command, const Quantity& q) {
    return query(command, q, [&](const Coupling& coupling) { return replyFixed(coupling.deviation, q.offsetRatio); });
}

s32 queryRatio(const Command& command, const Quantity& q) {
    return query(command, q, [&](const Coupling& coupling) { return replyFixed(coupling.ratio, unitRatio(q.id)); });
}

} // namespace

// clang-format off
s32 SCPISourFreqCoupStatSet(const Command& c)      { return setState(c, FREQUENCY); }
s32 SCPISourFreqCoupStatQuery(const Command& c)    { return queryState(c, FREQUENCY); }
s32 SCPISourFreqCoupModeSet(const Command& c)      { return setMode(c, FREQUENCY); }
s32 SCPISourFreqCoupModeQuery(const Command& c)    { return queryMode(c, FREQUENCY); }
s32 SCPISourFreqCoupOffsetSet(const Command& c)    { return setOffset(c, FREQUENCY); }
s32 SCPISourFreqCoupOffsetQuery(const Command& c)  { return queryOffset(c, FREQUENCY); }
s32 SCPISourFreqCoupRatioSet(const Command& c)     { return setRatio(c, FREQUENCY); }
s32 SCPISourFreqCoupRatioQuery(const Command& c)   { return queryRatio(c, FREQUENCY); }

s32 SCPISourVoltCoupleStatSet(const Command& c)    { return setState(c, AMPLITUDE); }
s32 SCPISourVoltCoupleStatQuery(const Command& c)  { return queryState(c, AMPLITUDE); }
s32 SCPISourVoltCoupModeSet(const Command& c)      { return setMode(c, AMPLITUDE); }
s32 SCPISourVoltCoupModeQuery(const Command& c)    { return queryMode(c, AMPLITUDE); }
s32 SCPISourVoltCoupOffsetSet(const Command& c)    { return setOffset(c, AMPLITUDE); }
s32 SCPISourVoltCoupOffsetQuery(const Command& c)  { return queryOffset(c, AMPLITUDE); }
s32 SCPISourVoltCoupRatioSet(const Command& c)     { return setRatio(c, AMPLITUDE); }
s32 SCPISourVoltCoupRatioQuery(const Command& c)   { return queryRatio(c, AMPLITUDE); }

s32 SCPISourPhaseCoupStatSet(const Command& c)     { return setState(c, PHASE); }
s32 SCPISourPhaseCoupStatQuery(const Command& c)   { return queryState(c, PHASE); }
s32 SCPISourPhaseCoupModeSet(const Command& c)     { return setMode(c, PHASE); }
s32 SCPISourPhaseCoupModeQuery(const Command& c)   { return queryMode(c, PHASE); }
s32 SCPISourPhaseCoupOffsetSet(const Command& c)   { return setOffset(c, PHASE); }
s32 SCPISourPhaseCoupOffsetQuery(const Command& c) { return queryOffset(c, PHASE); }
s32 SCPISourPhaseCoupRatioSet(const Command& c)    { return setRatio(c, PHASE); }
s32 SCPISourPhaseCoupRatioQuery(const Command& c)  { return queryRatio(c, PHASE); }
// clang-format on
