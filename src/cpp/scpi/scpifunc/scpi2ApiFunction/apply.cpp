// APPLy: a continuous waveform set up by one command, and the channel's signal told in one reply.
// The set-up goes step by step, since each step moves the limits of the next. A refused parameter ends it and leaves
// the earlier steps done.
#include "fgen/api/output/output.h"
#include "fgen/api/source/advance/advance_mode.h"
#include "fgen/api/source/advance/iq/iq.h"
#include "fgen/api/source/advance/mpulse/mpulse.h"
#include "fgen/api/source/frequency/frequency.h"
#include "fgen/api/source/frequency/frequency_verify.h"
#include "fgen/api/source/function/function.h"
#include "fgen/api/source/source.h"
#include "fgen/api/source/timing.h"
#include "fgen/api/source/voltage/voltage.h"
#include "fgen/api/source/voltage/voltage_verify.h"
#include "io/client/ui_report.h"
#include "platform/pause.h"
#include "scpi/scpifunc/scpi2ApiAdvance/advance_state.h"
#include "scpi/scpifunc/scpi2ApiFunction/function.h"
#include "scpi/scpifunc/scpi2ApiPhase/phase.h"
#include "scpi/scpifunc/scpi2ApiVoltage/voltage.h"
#include "scpi/scpifunc/scpiParseCom/scpi_parse_com.h"

namespace {

using S = CApiSource;

/// The same for every shape, also for one that ignores some.
enum Position : size_t { FREQUENCY, AMPLITUDE, OFFSET, PHASE };

constexpr s32 SAWTOOTH_SYMMETRY = FULL_SYMMETRY - 1;
constexpr s32 TRIANGLE_SYMMETRY = FULL_SYMMETRY / 2;

/// The steps return false when they refuse their parameter.
class WaveSetUp {
public:
    /// Takes the unit before the mode or the shape can change it.
    WaveSetUp(const Command& command, S& source, CApiOutput& output)
        : m_command(command), m_source(source), m_output(output), m_unit(source.m_vol->m_euAmplUnit) {}

    bool run(TBasicWaveTypeEnum shape) {
        enterContinuousMode();
        if (shape == BASIC_WAVE_DC)
            return applyDc();
        const TBasicWaveTypeEnum wave = shape == BASIC_ARB_TRIANG ? BASIC_WAVE_RAMP : shape;
        if (!checkAmplitude(wave))
            return false;
        selectWave(wave);
        if (wave == BASIC_WAVE_NOISE)
            return setAmplitude() && setOffset();

        if (!setFrequency(wave))
            return false;
        if (wave == BASIC_WAVE_SQU && m_source.m_func->m_bSquFastTranStatus)
            endFastTransition();
        if (!setAmplitude() || !setOffset() || !setPhase())
            return false;
        if (wave == BASIC_WAVE_RAMP)
            m_source.ApiSourceFunction_SetRampSymm(shape == BASIC_WAVE_RAMP ? SAWTOOTH_SYMMETRY : TRIANGLE_SYMMETRY);
        else if (wave != BASIC_WAVE_ARB && m_source.m_func->m_function == BASIC_WAVE_SQU)
            m_source.ApiSourceFunction_SetSquareDuty(FULL_DUTY / 2);
        return true;
    }

private:
    std::string_view text(Position position) const { return m_command[position].value_or("DEF"); }

    void enterContinuousMode() {
        const bool ledIqPair = m_source.carriesIq();
        m_source.ApiSourceBase_SetSystemMode(API_MODE_CONT);
        if (ledIqPair) {
            enableSyncPolarityMenus({API_CH1, API_CH2});
            handBackIqPartner(m_source, {API_CH1, API_CH2});
        }
    }

    bool applyDc() {
        m_source.ApiSourceFunction_SetType(BASIC_WAVE_DC);
        m_source.ApiSourceVoltage_SetOffset(0);
        return setOffset();
    }

    /// Before the shape changes, so that an amplitude which it cannot take leaves it as it is.
    bool checkAmplitude(TBasicWaveTypeEnum wave) {
        if (!m_command[AMPLITUDE])
            return true;
        return readAmplitude(m_source, text(AMPLITUDE), wave, m_unit) &&
               (m_unit != AMPL_UNIT_DBM || loadOf(m_source) != LOAD_HIGH_Z);
    }

    void selectWave(TBasicWaveTypeEnum wave) {
        m_source.ApiSourceFunction_SetType(wave);
        if (wave == BASIC_WAVE_ARB)
            m_source.ApiSourceFunction_SetArbType(m_source.m_func->m_euArbFunction);
        if (wave == BASIC_WAVE_ARB || wave == BASIC_WAVE_NOISE)
            m_unit = m_source.m_vol->m_euAmplUnit;
    }

    bool setFrequency(TBasicWaveTypeEnum wave) {
        const bool fromTable = wave == BASIC_WAVE_RAMP || wave == BASIC_WAVE_ARB;
        const Limits limits{fromTable ? m_source.m_freq->m_s64FreqMin : m_source.m_s64FreqMin,
                            waveFrequencyLimits(m_source).max, CApiFrequency::DEFAULT_CARRIER};
        return set<&S::ApiSourceFrequency_SetFrequency>(readNumber(text(FREQUENCY), readFrequency, limits));
    }

    void endFastTransition() {
        const bool wasOn = m_output.m_bOnOff;
        if (wasOn) {
            showSwitching(m_command.channel, true);
            m_output.ApiOutput_SetStatus(false);
        }
        m_source.ApiSourceFunction_SetSquareTranTime(CApiFunction::DEFAULT_TRANSITION);
        m_source.ApiSourceFunction_SetSquareFastTran(false);
        if (wasOn) {
            m_output.ApiOutput_SetStatus(true);
            platform::pauseMicroseconds(platform::SECOND);
            showSwitching(m_command.channel, false);
        }
    }

    /// The old offset must not narrow the amplitude's range.
    bool setAmplitude() {
        m_source.ApiSourceVoltage_SetOffset(0);
        const auto amplitude = readAmplitude(m_source, text(AMPLITUDE), m_source.m_func->m_function, m_unit);
        if (amplitude)
            m_source.ApiSourceVoltage_SetAmplUnit(m_unit);
        return set<&S::ApiSourceVoltage_SetVoltage>(amplitude);
    }

    bool setOffset() { return set<&S::ApiSourceVoltage_SetOffset>(readOffset(m_source, text(OFFSET))); }

    bool setPhase() {
        return set<&S::ApiSourcePhase_SetPhase>(readNumber(text(PHASE), scaledNumber<PHASE_RATIO>, START_PHASES));
    }

    template <auto Setter>
    bool set(const std::optional<s64>& value) {
        return store<Setter>(m_source, value) == ADAPTER_DONE;
    }

    const Command& m_command;
    S& m_source;
    CApiOutput& m_output;
    TAmplUnitEnum m_unit;
};

/// In the units of the reply; what a signal does not have is 0.
struct Summary {
    std::string name;
    f64 rate = 0;
    f64 amplitude = 0;
    f64 offset = 0;
    f64 phase = 0;
};

s64 shownVpp(const S& source) {
    return vpp2ll(source.m_vol->m_s64Ampl, loadOf(source), source.m_func->m_function, source.m_vol->m_euAmplUnit);
}

s64 shownOffset(const S& source) { return toInteger<s64>(acrossLoad(source.m_vol->m_s64Offset, loadOf(source))); }

f64 timesUnit(s64 count, s64 ratio) { return static_cast<f64>(count) * (1 / static_cast<f64>(ratio)); }

f64 dividedBy(s64 count, s64 ratio) { return static_cast<f64>(count) / static_cast<f64>(ratio); }

/// Cut to six decimals.
f64 volts(s64 count) {
    constexpr s64 MICROVOLT_RATIO = 1'000'000;
    return dividedBy(count / (VOLT_RATIO / MICROVOLT_RATIO), MICROVOLT_RATIO);
}

/// Samples, bits or symbols in 1e6 seconds.
s64 advancedRate(const S& source, TApiAdvanceTypeEnum kind) {
    // clang-format off
    switch (kind) {
    case API_ADVANCETYPE_ARB:     return get<&S::ApiSourceAdvance_GetArbSRate>(source);
    case API_ADVANCETYPE_PRBS:    return get<&S::ApiSourceAdvance_GetPRBSRate>(source);
    case API_ADVANCETYPE_MPULSE:  return CApiMPulse::SAMPLE_RATE * FREQ_RATIO;
    case API_ADVANCETYPE_MTONE:   return get<&S::ApiSourceAdvance_GetMToneRate>(source);
    case API_ADVANCETYPE_PATTERN: return get<&S::ApiSourceAdvance_GetPatternBaud>(source);
    case API_ADVANCETYPE_IQ:      return saturatingMultiply(get<&S::ApiSourceAdvance_GetIQCodeRate>(source), FREQ_RATIO);
    default:                      return get<&S::ApiSourceAdvance_GetSequenceSampleRate>(source);
    }
    // clang-format on
}

Summary advancedSummary(const S& source) {
    const TApiAdvanceTypeEnum kind = get<&S::ApiSourceAdvance_GetType>(source);
    Summary summary{advancedKindName(kind), timesUnit(advancedRate(source, kind), FREQ_RATIO)};
    if (kind == API_ADVANCETYPE_IQ) {
        summary.amplitude = timesUnit(get<&S::ApiSourceAdvance_GetIQPower>(source), CApiIQMod::POWER_RATIO);
    } else {
        summary.amplitude = timesUnit(shownVpp(source), VOLT_RATIO);
        summary.offset = timesUnit(shownOffset(source), VOLT_RATIO);
    }
    return summary;
}

Summary basicSummary(const S& source) {
    const TBasicWaveTypeEnum wave = source.m_func->m_function;
    const bool periodic = wave != BASIC_WAVE_DC && wave != BASIC_WAVE_NOISE;
    Summary summary{.name = basicShapeName(wave), .offset = volts(shownOffset(source))};
    if (periodic)
        summary.rate = dividedBy(source.m_freq->m_s64Freq, FREQ_RATIO);
    if (wave != BASIC_WAVE_DC)
        summary.amplitude = volts(shownVpp(source));
    if (source.m_s32Mode == API_MODE_BURST)
        summary.phase = timesUnit(get<&S::ApiSourceBurst_GetBurstPhase>(source), PHASE_RATIO);
    else if (periodic && wave != BASIC_WAVE_HARM)
        summary.phase = dividedBy(source.m_phase->m_s64Phase, PHASE_RATIO);
    return summary;
}

} // namespace

s32 SCPISourFuncApplySet(const Command& command, TBasicWaveTypeEnum shape) {
    S* source = serviceOf<S>(command.channel);
    CApiOutput* output = serviceOf<CApiOutput>(command.channel);
    if (source == nullptr || output == nullptr)
        return ADAPTER_FAILED;
    if (refusesAsIqPartner(*source))
        return ADAPTER_DONE;
    return WaveSetUp(command, *source, *output).run(shape) ? ADAPTER_DONE : ADAPTER_REFUSED;
}

s32 SCPISourFuncApplyQuery(const Command& command) {
    return with<S>(command, [](const S& source) {
        const Summary summary = source.m_s32Mode == API_MODE_ADVANCE ? advancedSummary(source) : basicSummary(source);
        return replyText(formatText("\"%s,%+21.015E,%+21.015E,%+21.015E,%+21.015E\"", summary.name.c_str(),
                                    summary.rate, summary.amplitude, summary.offset, summary.phase));
    });
}
