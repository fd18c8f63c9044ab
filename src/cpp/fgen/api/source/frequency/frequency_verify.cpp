/*
 * Clamps a channel's carrier frequency and period to what its waveform and mode allow, stores both
 * and reports them to the front panel. The limits start from the model's range for the waveform;
 * modulation, sweep and burst may then lower the maximum. The verify functions only compute a
 * checked value, while the check functions call them and write source.m_freq. Frequency and period
 * are stored as a pair, one derived from the other, so neither may be changed alone. A new
 * frequency is stored before the FM, FSK or sweep settings pass through their setters again,
 * because their limits follow it.
 */
#include "fgen/api/source/frequency/frequency_verify.h"

#include "fgen/api/multichannel/coupled_limits.h"
#include "fgen/api/source/frequency/frequency.h"
#include "fgen/api/source/function/function.h"
#include "fgen/api/source/harmonic/harmonic.h"
#include "fgen/api/source/modulation/modulation.h"
#include "fgen/api/source/source.h"
#include "fgen/api/source/timing.h"
#include "fgen/api/source/voltage/output_swing.h"
#include "io/client/ui_ids.h"
#include "io/client/ui_warnings.h"

namespace {

// One cycle of a burst must fit into the longest trigger period.
constexpr s64 SLOWEST_BURST_CARRIER = 126;
// In 1e-10 s, so 7999.999995 s. A carrier of 125 µHz would need 8000 s, just too long, which makes
// 126 µHz (about 7936.5 s) the lowest whole µHz that fits.
constexpr s64 LONGEST_BURST_CYCLE = 79'999'999'950'000;

// PWM caps a carrier set as a frequency lower than one set as a period.
constexpr s64 PWM_FREQUENCY_CAP = 25 * MEGAHERTZ;
constexpr s64 PWM_PERIOD_CAP = 120 * MEGAHERTZ;

// In µHz, so 1 mHz. A harmonic carrier that had to be clamped is rounded down to a multiple of
// this.
constexpr s64 HARMONIC_FREQUENCY_STEP = 1'000;

// What the modes and the panel need to know about one waveform. A row without a cap leaves the
// model's maximum as the only upper limit.
struct CarrierRow {
    TBasicWaveTypeEnum wave;
    std::optional<s64> cap;
    LimitNotices frequency;
    LimitNotices period;
};

// clang-format off
constexpr CarrierRow CARRIERS[] = {
    {BASIC_WAVE_SIN,   350 * MEGAHERTZ,   {LIMIT_SINE_FREQUENCY_LOW,     LIMIT_SINE_FREQUENCY_HIGH},
                                          {LIMIT_SINE_PERIOD_LOW,        LIMIT_SINE_PERIOD_HIGH}},
    {BASIC_WAVE_SQU,   120 * MEGAHERTZ,   {LIMIT_SQUARE_FREQUENCY_LOW,   LIMIT_SQUARE_FREQUENCY_HIGH},
                                          {LIMIT_SQUARE_PERIOD_LOW,      LIMIT_SQUARE_PERIOD_HIGH}},
    {BASIC_WAVE_RAMP,  5 * MEGAHERTZ / 2, {LIMIT_RAMP_FREQUENCY_LOW,     LIMIT_RAMP_FREQUENCY_HIGH},
                                          {LIMIT_RAMP_PERIOD_LOW,        LIMIT_RAMP_PERIOD_HIGH}},
    {BASIC_WAVE_ARB,   std::nullopt,      {LIMIT_ARB_CARRIER_LOW,        LIMIT_ARB_CARRIER_HIGH},
                                          {LIMIT_ARB_CARRIER_LOW,        LIMIT_ARB_CARRIER_HIGH}},
    {BASIC_WAVE_PULSE, std::nullopt,      {LIMIT_PULSE_FREQUENCY_LOW,    LIMIT_PULSE_FREQUENCY_HIGH},
                                          {LIMIT_PULSE_PERIOD_LOW,       LIMIT_PULSE_PERIOD_HIGH}},
    {BASIC_WAVE_HARM,  std::nullopt,      {LIMIT_HARMONIC_FREQUENCY_LOW, LIMIT_HARMONIC_FREQUENCY_HIGH},
                                          {LIMIT_HARMONIC_PERIOD_LOW,    LIMIT_HARMONIC_PERIOD_HIGH}},
};
// clang-format on

CarrierRow rowOf(TBasicWaveTypeEnum wave) {
    // The search compares only the wave field. A waveform without a row, such as noise or DC, gets
    // no cap and empty notices instead of a read past the end of the table.
    const auto* row = std::ranges::find(CARRIERS, wave, &CarrierRow::wave);
    return row != std::end(CARRIERS) ? *row : CarrierRow{wave, std::nullopt, {}, {}};
}

/// The waveform's limits, with the maximum lowered to what the mode can play.
ValueRange cappedLimits(const CApiSource& source, s64 pwmCap) {
    ValueRange limits = waveFrequencyLimits(source);
    // PWM has to be tested first, since the second branch matches modulation as well and would
    // apply the carrier table instead of the caller's cap. A cap can only lower the maximum: for a
    // swept sine a model maximum of 500 MHz would become 350 MHz, while one of 200 MHz would stay.
    const TApiSysModeEnum mode = source.m_s32Mode;
    if (mode == API_MODE_MOD && source.m_mod->m_euModType == MOD_PWM)
        limits.max = std::min(limits.max, pwmCap);
    else if (mode == API_MODE_MOD || mode == API_MODE_SWEEP || mode == API_MODE_BURST)
        limits.max = std::min(limits.max, carrierCap(source.m_func->m_function).value_or(limits.max));
    return limits;
}

PanelParam frequencyParam(const CApiSource& source) {
    return {source.em_ApiChanId, UI_FREQUENCY, FREQ_RATIO};
}

PanelParam periodParam(const CApiSource& source) {
    return {source.em_ApiChanId, UI_PERIOD, TIME_RATIO};
}

/// Sets again the frequencies whose limits follow the carrier or its waveform.
void recheckModeFrequencies(CApiSource& source) {
    // Each stored value goes back through its own setter, so that the setter's checks run against
    // the new carrier.
    const CApiMod& mod = *source.m_mod;
    if (source.m_s32Mode == API_MODE_MOD && mod.m_euModType == MOD_FM) {
        source.ApiSourceMod_SetFmFreqDeviation(mod.m_fm->m_s64FmFreqDeviation);
    } else if (source.m_s32Mode == API_MODE_MOD && mod.m_euModType == MOD_FSK) {
        source.ApiSourceMod_SetFskHopFreq(mod.m_fsk->m_s64FskHopFreq);
    } else if (source.m_s32Mode == API_MODE_SWEEP) {
        recheckSweepEnds(source);
    }
}

} // namespace

ValueRange waveFrequencyLimits(const CApiSource& source) {
    ValueRange limits;
    source.ApiSourceModel_Gets64FreqMin(limits.min);
    // The minimum read above holds for every case but harmonics, which replace it. Waveforms
    // without a case, noise and DC among them, share the sine's maximum.
    switch (source.m_func->m_function) {
    case BASIC_WAVE_SQU:
        // Without fast transition a square comes from the pulse generator.
        if (source.m_func->m_bSquFastTranStatus)
            source.ApiSourceModel_Gets64SquareFreqMax(limits.max);
        else
            source.ApiSourceModel_Gets64PulseFreqMax(limits.max);
        break;
    case BASIC_WAVE_PULSE:
        source.ApiSourceModel_Gets64PulseFreqMax(limits.max);
        break;
    case BASIC_WAVE_RAMP:
        source.ApiSourceModel_Gets64RampFreqMax(limits.max);
        break;
    case BASIC_WAVE_ARB:
        source.ApiSourceModel_Gets64ArbFreqMax(limits.max);
        break;
    case BASIC_WAVE_HARM:
        // The model's maximum is that of a carrier with its second harmonic.
        source.ApiSourceModel_Gets64HarmFreqMin(limits.min);
        source.ApiSourceModel_Gets64HarmFreqMax(limits.max);
        // The highest harmonic has to stay within the bandwidth, so the carrier's maximum shrinks
        // in proportion: a model maximum of 100 MHz for the second harmonic becomes 25 MHz when
        // the eighth is the highest.
        limits.max =
            toInteger<s64>(static_cast<f64>(limits.max) * LOWEST_HARMONIC / source.m_harmonic->highestHarmonic());
        break;
    default:
        source.ApiSourceModel_Gets64SinFreqMax(limits.max);
    }
    return limits;
}

std::optional<s64> carrierCap(TBasicWaveTypeEnum wave) {
    return rowOf(wave).cap;
}

LimitNotices frequencyNotices(TBasicWaveTypeEnum wave) {
    return rowOf(wave).frequency;
}

LimitNotices derivedFrequencyNotices(TBasicWaveTypeEnum wave) {
    return wave == BASIC_WAVE_PULSE || wave == BASIC_WAVE_HARM ? LimitNotices{} : frequencyNotices(wave);
}

CheckedValue verifyCarrierFreq(const CApiSource& source, s64 frequency, CheckOrigin origin) {
    ValueRange limits = cappedLimits(source, PWM_FREQUENCY_CAP);
    if (source.m_s32Mode == API_MODE_BURST)
        limits.min = SLOWEST_BURST_CARRIER;
    // Only a frequency that was set directly consults the coupling. The other origins are clamped
    // to the limits alone.
    if (origin == CheckOrigin::Frequency)
        return checkCoupleValue(Coupled::Frequency, source.em_ApiChanId, frequency, limits);
    return checkValue(frequency, limits);
}

CheckedValue verifyCarrierPer(const CApiSource& source, s64 period) {
    const ValueRange frequencies = cappedLimits(source, PWM_PERIOD_CAP);
    // cappedLimits knows nothing of the burst minimum, so the long end of the range is chosen
    // here.
    const s64 longest = source.m_s32Mode == API_MODE_BURST ? LONGEST_BURST_CYCLE : periodOf(frequencies.min);
    // The ends swap, since the highest frequency gives the shortest period. A swept ramp held to
    // 2.5 MHz gets a shortest period of 4000, which is 400 ns.
    return checkValue(period, {periodOf(frequencies.max), longest});
}

void checkCarrierFreq(CApiSource& source, s64 frequency, CheckOrigin origin) {
    CApiFrequency& freq = *source.m_freq;
    const TBasicWaveTypeEnum wave = source.m_func->m_function;
    const PanelParam param = frequencyParam(source);

    const CheckedValue checked = verifyCarrierFreq(source, frequency, origin);
    param.reportRange(checked);
    freq.m_s64Freq = checked.value;
    // Rounding has to precede the derivation of the period, or the pair would disagree. A clamped
    // 12'345'678 µHz becomes 12'345'000; a harmonic carrier that was not clamped keeps its full
    // resolution.
    if (checked.clamped() && wave == BASIC_WAVE_HARM)
        freq.m_s64Freq -= freq.m_s64Freq % HARMONIC_FREQUENCY_STEP;
    freq.m_s64Period = periodOf(freq.m_s64Freq);
    const bool derived = origin == CheckOrigin::SyncTrack;
    param.notify(checked.limitReached(), derived ? derivedFrequencyNotices(wave) : frequencyNotices(wave),
                 freq.m_s64Freq);

    // A change of harmonics stops here: both values are reported unforced, and the mode's
    // frequencies are not set again.
    if (origin == CheckOrigin::Harmonic) {
        param.report(freq.m_s64Freq);
        periodParam(source).report(freq.m_s64Period);
        return;
    }
    if (origin == CheckOrigin::Function) {
        SyncUI_Parm_ForceUpdate(true);
        // A new waveform also moves the period's limits, so their range is sent too, with the ends
        // swapped as in verifyCarrierPer.
        periodParam(source).reportRange(freq.m_s64Period, {periodOf(checked.limits.max), periodOf(checked.limits.min)});
    } else {
        reportCarrier(source);
    }
    recheckModeFrequencies(source);
}

void checkCarrierPeriod(CApiSource& source, s64 period, CheckOrigin origin) {
    CApiFrequency& freq = *source.m_freq;
    const bool fromSetter = origin == CheckOrigin::Frequency;
    const PanelParam param = periodParam(source);

    const CheckedValue checked = verifyCarrierPer(source, period);
    if (!fromSetter)
        param.reportRange(checked);
    param.notifyAtLimit(checked, rowOf(source.m_func->m_function).period);
    freq.m_s64Period = checked.value;
    // The period is kept exactly and the frequency takes the rounding. A period of 30'000 (3 µs)
    // is 333'333'333'333.3 µHz, stored as ...334 when it comes from the setter and as ...333
    // otherwise.
    freq.m_s64Freq = per2Freq(checked.value, fromSetter ? Rounding::Up : Rounding::Down);
    // Only the setter's route sends the values from here; other origins send the range and a
    // possible limit notice.
    if (fromSetter) {
        param.reportForced(freq.m_s64Period);
        param.reportRange(checked);
        frequencyParam(source).reportForced(freq.m_s64Freq);
    }
}

void recheckSweepEnds(CApiSource& source) {
    source.ApiSourceFrequency_SetStartFrequency(source.m_freq->m_s64SweepStartFreq);
    // The stop is read after the start's setter has returned, so whatever that setter left in it
    // is what gets checked.
    source.ApiSourceFrequency_SetStopFrequency(source.m_freq->m_s64SweepStopFreq);
}

void reportCarrier(const CApiSource& source) {
    frequencyParam(source).reportForced(source.m_freq->m_s64Freq);
    periodParam(source).reportForced(source.m_freq->m_s64Period);
}
