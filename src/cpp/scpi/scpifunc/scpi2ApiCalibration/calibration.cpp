// The CALibration commands. As factory scripts expect, a text that is no number counts as 0 and a channel without a
// calibration service is passed over. A step that fails queues an error, so that a script cannot take it for done.

#include "fgen/api/calibration/calibration.h"
#include "fgen/api/memory/memory.h"
#include "fgen/dev/Runtime/fgen_dev.h"
#include "scpi/scpifunc/adapter_frame.h"

#include <algorithm>
#include <cstdlib>

namespace {

using Cal = CApiCalibration;

s32 integer(Param param) { return leadingInteger<s32>(param.value_or("")).value_or(0); }
/// A meter's "inf" or "nan" stays what it is, for the service to refuse.
f64 real(Param param) { return std::strtod(std::string(param.value_or("")).c_str(), nullptr); }

/// The three keys that stand from parameter `first` on.
CalKeys keys(const Command& command, size_t first) {
    return {static_cast<TCalVpeakSeekType>(integer(command[first])),
            static_cast<TCalAmplSeekType>(integer(command[first + 1])),
            static_cast<TCalLoadSeekType>(integer(command[first + 2]))};
}

template <class Body>
s32 withCalibration(const Command& command, Body body) {
    return with<Cal>(command, body, ADAPTER_DONE);
}

s32 resultOf(ApiStatus status, SCP_ERR_DEF_EN failure = E200_EXECUTION_ERROR) {
    return status == API_OK ? ADAPTER_DONE : failWith(failure);
}

/// Calls an operation of the channel's calibration service.
template <class Operation, class... Arguments>
s32 call(const Command& command, Operation operation, Arguments... arguments) {
    return withCalibration(command, [&](Cal& cal) { return resultOf((cal.*operation)(arguments...)); });
}

/// The same for one that writes or removes files.
template <class Operation, class... Arguments>
s32 persist(const Command& command, Operation operation, Arguments... arguments) {
    return withCalibration(command,
                           [&](Cal& cal) { return resultOf((cal.*operation)(arguments...), E250_MASS_STORAGE_ERROR); });
}

Command onChannel(const Command& command, s64 channel) {
    return {command.params, channel >= API_CH1 && channel <= API_CH8 ? static_cast<ApiChan>(channel) : NO_SUCH_CHANNEL};
}

/// The models whose card `n` carries channel n; on the others it carries channel 2n.
bool numbersChannelsByCard() {
    constexpr std::string_view MODELS[] = {"WX3512", "WX3514", "WX3712", "WX3714"};
    return std::ranges::count(MODELS, std::string_view(CApiMemory::getModel())) != 0;
}

/// The number by which ApiCalibration_SetDDRData() knows card `n`; 0 for none.
s32 ddrNumberOf(s32 n) {
    const s32 positions = CApiMemory::getMaxChanNum();
    if (numbersChannelsByCard())
        return positions == 2 ? n + 5 : positions == 4 ? 2 * n : 0;
    return positions == 2 ? 7 : positions == 4 ? n + 5 : 0;
}

} // namespace

s32 SCPICalRange(const Command& command) {
    return call(command, &Cal::ApiCalibration_SetItemRange, integer(command[0]), integer(command[1]), real(command[2]),
                real(command[3]), static_cast<TCalIncludeSeekType>(integer(command[4])), keys(command, 5));
}

s32 SCPICalMeasValSet(const Command& command) {
    return call(command, &Cal::ApiCalibration_SetMeasVal, integer(command[0]), integer(command[1]), real(command[2]),
                real(command[3]), keys(command, 4));
}

// clang-format off
s32 SCPICalWaveSet(const Command& c)      { return call(c, &Cal::ApiCalibration_SetWaveform, integer(c[0]), keys(c, 2)); }
s32 SCPICalValSet(const Command& c)       { return call(c, &Cal::ApiCalibration_SetValue, integer(c[0]), integer(c[1]), real(c[2])); }
s32 SCPICalSaveData(const Command& c)     { return persist(c, &Cal::ApiCalibration_SetDataSave, integer(c[0])); }
s32 SCPICalDataClr(const Command& c)      { return persist(c, &Cal::ApiCalibration_SetCalDataClear, integer(c[0])); }
s32 SCPICalExtModSet(const Command& c)    { return call(c, &Cal::ApiCalibration_SetXadcPwmDuty, static_cast<f32>(real(c[0]))); }
s32 SCPICalExtModSave(const Command& c)   { return call(c, &Cal::ApiCalibration_SetExtModData, static_cast<f32>(real(c[0]))); }
s32 SCPICalOTSet(const Command& c)        { return call(c, &Cal::ApiCalibration_SetOtPwm, static_cast<f32>(real(c[0]))); }
s32 SCPICalOTSave(const Command& c)       { return call(c, &Cal::ApiCalibration_SetOTData, static_cast<f32>(real(c[0]))); }
s32 SCPICalEdge(const Command& c)         { return call(c, &Cal::ApiCalibration_SetSquEdgeValue, real(c[0])); }
s32 SCPICalSquOffset(const Command& c)    { return call(c, &Cal::ApiCalibration_SetSquOffsetValue, real(c[0])); }
s32 SCPICalPpuTest(const Command& c)      { return call(c, &Cal::ApiCalibration_SetPpuCal); }
s32 SCPICalPhaseCalSync(const Command& c) { return call(c, &Cal::ApiCalibration_GetPhaseFineDelayData); }
// clang-format on

s32 SCPICalPhaseCalDataSave(const Command& command) {
    return call(command, &Cal::ApiCalibration_SetPhaseDelayData, integer(command[0]), integer(command[1]),
                integer(command[2]));
}

/// The instrument has no counter to calibrate.
s32 SCPICalCounterSet(const Command& /*command*/) { return ADAPTER_DONE; }

s32 SCPICalDacValSett(const Command& command) {
    call(command, &Cal::ApiCalibration_SetAdcValue, integer(command[0]));
    return persist(command, &Cal::ApiCalibration_SaveAdcValue, integer(command[0]));
}

s32 SCPICalDDRSet(const Command& command) {
    const s32 n = integer(command[0]);
    const Command card = onChannel(command, numbersChannelsByCard() ? n : 2 * s64{n});
    if (card.channel == NO_SUCH_CHANNEL)
        return ADAPTER_DONE;
    const s32 result = call(card, &Cal::ApiCalibration_SetDDRData, ddrNumberOf(n));
    return result == ADAPTER_DONE ? persist(card, &Cal::ApiCalibration_SetDDRDataSave) : result;
}

s32 SCPICalModeSet(const Command& command) {
    const auto on = matchKeyword(command[0], ON_OFF);
    return on ? call(command, &Cal::ApiCalibration_SetCalMode, *on) : ADAPTER_REFUSED;
}

s32 SCPICalCardSet(const Command& command) {
    return withCalibration(command, [&](Cal& cal) {
        const ApiStatus status = cal.ApiCalibration_SetCardDna(command.params[0]);
        return status == API_ERR_INVALID_CONFIG ? ADAPTER_REFUSED : resultOf(status);
    });
}

s32 SCPICalCardQuery(const Command& command) {
    return withCalibration(command, [](Cal& cal) {
        // The file's line feed would end the reply early and leave an empty one behind.
        const RString line = get<&Cal::ApiCalibration_GetCardDna>(cal);
        return replyText(line.substr(0, line.find_first_of("\r\n")));
    });
}

s32 SCPICalExtModQuery(const Command& command) {
    return queryNumber<&Cal::ApiCalibration_GetXadcData>(command, asFixed<1>, Limits{}, ADAPTER_DONE);
}

s32 SCPICalOTQuery(const Command& command) {
    return withCalibration(command, [](Cal& cal) {
        bool overTemperature = false;
        bool overVoltage = false;
        cal.ApiCalibration_GetOxpState(overTemperature, overVoltage);
        return replyText(keywordOf(overTemperature, ON_OFF));
    });
}

// These two take no channel, and so reach channel 1's service.

s32 SCPICalExtDacQuery(const Command& command) {
    return queryNumber<&Cal::ApiCalibration_GetExtDacData>(command, asInteger, Limits{}, ADAPTER_DONE);
}

s32 SCPICalExtDacDataSave(const Command& command) {
    return persist(command, &Cal::ApiCalibration_SetExtDacDataSave, real(command[0]), integer(command[1]));
}

s32 SCPICalConstValueSet(const Command& command) {
    return withCalibration(command, [&](const Cal& cal) {
        Dev_SetConstantValue(cal.m_s32ViCard, static_cast<u16>(integer(command[0])));
        return ADAPTER_DONE;
    });
}
