// Each row names a key, its member, the values that it can have and its report to the front panel. The order of the
// rows and the spelling of the keys are the format of the files that users hold.
#include "fgen/api/memory/state_keys.h"

#include "fgen/api/multichannel/sync_track.h"
#include "fgen/api/output/output.h"
#include "fgen/api/source/advance/advance.h"
#include "fgen/api/source/burst/burst.h"
#include "fgen/api/source/channel_services.h"
#include "fgen/api/source/frequency/frequency.h"
#include "fgen/api/source/function/function.h"
#include "fgen/api/source/harmonic/harmonic.h"
#include "fgen/api/source/modulation/modulation.h"
#include "fgen/api/source/phase/phase.h"
#include "fgen/api/source/source.h"
#include "fgen/api/source/sweep/sweep.h"
#include "fgen/api/source/voltage/voltage.h"
#include "fgen/api/trigger/trigger.h"
#include "io/client/ui_report.h"
#include "platform/pause.h"
#include "utility/display/display.h"
#include "utility/utility.h"

namespace {

// ---- Values. A recall does not clamp to the setters' limits: these only keep out what would index beyond a table,
// divide by zero or overflow.

constexpr ValueRange within(s64 limit) {
    // Symmetric about zero and inclusive: within(5) accepts -5 to 5. Use it for quantities that
    // may be zero or negative.
    return {-limit, limit};
}

// Counts from 0 and includes `last`, so it suits an enumeration without gaps. It also takes plain
// numbers: upTo(CApiSequence::MAX_ITEMS) accepts 0 as well as MAX_ITEMS itself.
template <class Enum>
constexpr ValueRange upTo(Enum last) {
    return {0, static_cast<s64>(last)};
}

// The wave numbers have a gap between BASIC_WAVE_DC and BASIC_ARB_SINE. A number within it counts
// only when arbShapeName knows a name for it, so that a stored value cannot select a wave that
// does not exist.
bool isWave(s64 id) {
    return id <= BASIC_WAVE_DC || id >= BASIC_ARB_SINE || !arbShapeName(static_cast<TBasicWaveTypeEnum>(id)).empty();
}

// Both tests are needed: the range bounds the number at either end, and isWave looks into the gap
// that the range cannot express.
constexpr KeyValues WAVE{upTo(BASIC_ARB_NONE), isWave};
// The lower end is 1, one step of 1/FREQ_RATIO hertz, which keeps zero out of divisions. The upper
// end is ten billion hertz in the same steps.
constexpr ValueRange RATE{1, 10'000'000'000 * FREQ_RATIO}; ///< any frequency that is divided by
// For deviations, spans and other frequencies that are not divided by: zero and negative values
// are allowed.
constexpr ValueRange FREQUENCY = within(RATE.max);
// Starts at 1 like RATE. TIME below has the same upper end but also takes zero and negative
// values, so a time that serves as a divisor belongs here.
constexpr ValueRange PERIOD{1, 2'000'000 * TIME_RATIO};
constexpr ValueRange TIME = within(PERIOD.max);
// A sweep must last at least one step, while the hold and return times may be zero; hence two
// ranges with the same upper end.
constexpr ValueRange SWEEP_TIME{1, 1'000'000 * SWEEP_TIME_RATIO};
constexpr ValueRange HOLD_TIME{0, SWEEP_TIME.max};
constexpr ValueRange VOLTS = within(1'000 * VOLT_RATIO);
// One billion fits a signed 32-bit member, whose largest value is 2,147,483,647, so this range
// serves the s32 members in the table as well as the s64 ones.
constexpr ValueRange AMOUNT = within(1'000'000'000); ///< phases, shares and counts that index nothing
// AMOUNT without zero and the negative values, for members that end up below a fraction line.
constexpr ValueRange DIVISOR{1, AMOUNT.max};
constexpr ValueRange MOD_SOURCE = upTo(MOD_SOURCE_EXTERNAL);
constexpr ValueRange MOD_SHAPE = upTo(MOD_WAVE_SQUARE_SK);
constexpr ValueRange POLARITY = upTo(NEGATIVE);
constexpr ValueRange KEY_PORT = upTo(KEY_PORT_REAR);
constexpr ValueRange FILTER = upTo(FILTER_INTER);
constexpr ValueRange TRIGGER_EDGE = upTo(TRIGGER_TRAILING);

// ---- Reports

/// Reported with the item number of its line.
constexpr UiParam ofItem(int id) {
    return indexed(id, 0);
}

// The value goes out as it is stored. Items that belong to the output service must name
// SERV_ID_OUTPUT, since the source service is the default.
constexpr KeyReport plain(UiParam param, int serviceBase = SERV_ID_SOURCE) {
    return {KeyReport::Integer, param, 1, serviceBase};
}
// For a member that counts in steps of 1/ratio. With a ratio of 1000, for example, a stored 2500
// stands for 2.5. The ratio must be the scale of the member, or the front panel shows a wrong
// size.
constexpr KeyReport fixed(UiParam param, s64 ratio, int serviceBase = SERV_ID_SOURCE) {
    return {KeyReport::Fixed, param, ratio, serviceBase};
}
constexpr KeyReport real(UiParam param, s64 ratio) {
    return {KeyReport::Real, param, ratio};
}
constexpr KeyReport digits(UiParam param) {
    return {KeyReport::Digits, param};
}
// Differs from plain in its sign: the front panel gets a menu update in place of the default one.
constexpr KeyReport menuState(UiParam param) {
    return {KeyReport::Integer, param, 1, SERV_ID_SOURCE, SIGN_UI_MENU_UPDATE};
}
// This and the next three fix the ratio by unit. They fit only members held in that scale: the IQ
// center frequency, for one, is kept in whole hertz and is reported with plain.
constexpr KeyReport hertz(UiParam param) {
    return fixed(param, FREQ_RATIO);
}
constexpr KeyReport seconds(UiParam param) {
    return fixed(param, TIME_RATIO);
}
constexpr KeyReport volts(UiParam param) {
    return fixed(param, VOLT_RATIO);
}
constexpr KeyReport degrees(UiParam param) {
    return fixed(param, PHASE_RATIO);
}

// ---- Rows that do more than store

constexpr s64 LOAD_SETTLING_US = 700 * platform::MILLISECOND;

// The display keeps its units in arrays over all channels that start at 0, while channel numbers
// start at API_CH1.
size_t indexOf(const ChannelState& channel) {
    return static_cast<size_t>(channel.number - API_CH1);
}

/// Calls `rows(item)` for the first `count` items; they are numbered from 1.
template <class Item, size_t N, class Rows>
void eachItem(KeyPass& pass, std::array<Item, N>& items, s64 count, Rows rows) {
    // Item 1 is items[0]. A count of 0 calls nothing, and at() throws for a count beyond the
    // array, so callers pass a constant or a count that had a range. beginItem must come before
    // the rows, because their keys and reports carry the item's number.
    for (int number = 1; number <= count; ++number) {
        pass.beginItem(number);
        rows(items.at(static_cast<size_t>(number - 1)));
    }
}

// Shared by the user harmonic and the list of harmonics. The limit is applied between reading and
// reporting, so that the front panel shows the amplitude that is really kept.
void harmonicAmplitude(KeyPass& pass, std::string_view key, s64& amplitude, UiParam param) {
    pass.number(key, amplitude, VOLTS);
    // Only a restore may lower the member. A write or a check must leave the running setting as it
    // is.
    if (pass.restoring() && isHighBandwidth())
        amplitude = std::min(amplitude, RECALLED_HBW_AMPLITUDE_MAX);
    pass.send(volts(param), amplitude);
}

void harmonicPhase(KeyPass& pass, std::string_view key, s64& phase, UiParam param) {
    pass.number(key, phase, AMOUNT);
    // Harmonic phases go out as text: the stored count is divided by PHASE_RATIO and printed in
    // degrees with six decimals.
    pass.show(param, formatText("%f", static_cast<f32>(phase) * (1.0 / PHASE_RATIO)));
}

void burstIdle(KeyPass& pass, std::string_view key, const ChannelState& channel) {
    CApiBurst& burst = *channel.source.m_burst;
    pass.number(key, burst.m_burstIdle, upTo(IDLE_USER));
    // The check may touch members, so it is kept to the restore pass. Its result is not used here;
    // applyChannel calls it again once the carrier table is complete.
    if (pass.restoring())
        burst.verifyIdle(burst.m_burstIdle, channel.number);
    pass.show(UI_IDLE_TYPE, burst.m_burstIdle, SERV_ID_OUTPUT);
}

// Replaces the load that the rows before it have read with the one that suits the output type. It
// therefore has to follow those rows.
void forceLoad(KeyPass& pass, CApiOutput& output) {
    if (!pass.restoring())
        return;
    output.m_s64HighLoad = recalledLoad();
    // Waits 700 ms for every channel restored, so eight channels spend 5.6 seconds here, with the
    // caller holding the instrument lock.
    platform::pauseMicroseconds(LOAD_SETTLING_US);
    // High impedance is only reported here, as the infinity sign value; another load goes through
    // the setter. resetOutput later passes the same load through the setter in both cases.
    if (output.m_s64HighLoad == LOAD_HIGH_Z)
        pass.show(UI_LOAD, SHOWN_INFINITY, SERV_ID_OUTPUT);
    else
        output.ApiOutput_SetHighLoad(output.m_s64HighLoad);
}

/// A path comes back only with a wave that plays from a file.
void wavePath(KeyPass& pass, std::string_view key, RString& path, TBasicWaveTypeEnum wave) {
    // The text is read even when it is then dropped, since its row is part of the format.
    // BASIC_ARB_DDRII is the type that keeps a path; for other types of the arbitrary wave,
    // deriveMembers puts the name of the built-in wave in afterwards.
    pass.text(key, path);
    if (pass.restoring() && wave != BASIC_ARB_DDRII)
        path.clear();
}

/// One of the channels that all sections share.
void sharedChannel(KeyPass& pass, std::string_view key, ApiChan& channel, UiParam param) {
    // lastChannel() bounds the value, so a file that names a channel which this instrument lacks
    // is refused by the check.
    pass.number(key, channel, ValueRange{API_CH1, lastChannel()});
    // The member is one for all channels, so the section restored last decides its value. The
    // report goes to the shared service and counts from 0: API_CH1 is shown as 0.
    if (pass.restoring())
        showValue(CApiSyncTrack::SHARED_SID, param, channel - API_CH1);
}

// ---- The table

// clang-format off
void carrierKeys(KeyPass& pass, const ChannelState& channel, StateValues values) {
    CApiSource& source = channel.source;
    CApiFunction& func = *source.m_func;
    CApiVoltage& vol = *source.m_vol;
    CApiVoltage constructed;
    // A default file takes its four levels from a freshly constructed object, while the limits and
    // units still come from the running one. A restore has to run with StateValues::Running, or
    // the levels would land in the local object and be lost.
    CApiVoltage& levels = values == StateValues::ForDefaultFile ? constructed : vol;
    CApiDisplay& display = channel.display;
    const size_t index = indexOf(channel);

    pass.number("Function Mode",               source.m_s32Mode, upTo(API_MODE_ADVANCE), plain(UI_MODE));
    pass.number("Base Waveform",               func.m_function, WAVE, plain(UI_WAVE_TYPE));
    // Frequency and period are stored side by side and neither is computed from the other here.
    // Both ranges start at 1 because either may be divided by.
    pass.number("Frequency Value",             source.m_freq->m_s64Freq, RATE, hertz(UI_FREQUENCY));
    pass.number("Period Value",                source.m_freq->m_s64Period, PERIOD, seconds(UI_PERIOD));
    pass.number("Frequency Unit",              display.m_rateUnit[index], upTo(DISPLAY_SRATE), plain(UI_RATE_UNIT));
    pass.number("Voltage Amplitude Value",     levels.m_s64Ampl, VOLTS, volts(UI_AMPLITUDE));
    pass.number("Voltage High Level Value",    levels.m_s64LevelH, VOLTS, volts(UI_HIGH_LEVEL));
    pass.number("Voltage Low Level Value",     levels.m_s64LevelL, VOLTS, volts(UI_LOW_LEVEL));
    pass.number("Voltage Offset Value",        levels.m_s64Offset, VOLTS, volts(UI_OFFSET));
    // The limits travel with the levels but have no report of their own.
    pass.number("Voltage Amplitude Max Value", vol.m_s64AmplMax, VOLTS);
    pass.number("Voltage Amplitude Min Value", vol.m_s64AmplMin, VOLTS);
    pass.number("Voltage Offset Max Value",    vol.m_s64OffsetMax, VOLTS);
    pass.number("Voltage Offset Min Value",    vol.m_s64OffsetMin, VOLTS);
    pass.number("Amplitude Unit",              vol.m_euAmplUnit, upTo(AMPL_UNIT_NULL), plain(UI_AMPLITUDE_UNIT));
    pass.number("Voltage Unit",                display.m_voltUnit[index], upTo(HIGH_LOW), plain(UI_VOLTAGE_UNIT));
    pass.number("Phase Value",                 source.m_phase->m_s64Phase, AMOUNT, degrees(UI_PHASE));

    pass.number("Square Duty Cycle",       func.m_s32SquDuty, AMOUNT, fixed(UI_SQUARE_DUTY, DUTY_RATIO));
    pass.flag  ("Square Fast Tran Status", func.m_bSquFastTranStatus, plain(UI_FAST_TRANSITION));
    pass.number("Square Tran Time",        func.m_s64SquTranTime, PERIOD, fixed(UI_TRANSITION_TIME, TRANSITION_RATIO));
    pass.number("Ramp Symmetry",           func.m_s32RampSymm, AMOUNT, fixed(UI_RAMP_SYMMETRY, SYMMETRY_RATIO));

    // Stored without a report. What the front panel shows as the held quantity comes from the
    // display's own pulse unit, in the last row of this group.
    pass.flag  ("Pulse Display Unit",   func.m_bHold);
    pass.number("Pulse Duty",           func.m_s32PulDuty,          AMOUNT, fixed(UI_PULSE_DUTY, DUTY_RATIO));
    // The width may be zero in the file, whereas the two edge times below must be at least one
    // step.
    pass.number("Pulse Width",          func.m_s64PulWidth,         TIME, seconds(UI_PULSE_WIDTH));
    pass.number("Pulse Rise Edge Time", func.m_s64PluLeading,       PERIOD, seconds(UI_PULSE_LEADING));
    pass.number("Pulse Fall Edge Time", func.m_s64PluTrailing,      PERIOD, seconds(UI_PULSE_TRAILING));
    pass.number("Pulse Unit",           display.m_pulseUnit[index], upTo(DISPLAY_DUTY), plain(UI_PULSE_HOLD));

    // Takes effect when the base waveform is BASIC_WAVE_ARB: buildCarrier then hands this shape to
    // the function object.
    pass.number("Standard Arb Waveform Select", func.m_euArbFunction, WAVE, plain(UI_ARB_SHAPE));
}

void harmonicKeys(KeyPass& pass, CApiHarmonic& harm) {
    constexpr ValueRange ORDER{LOWEST_HARMONIC, HIGHEST_HARMONIC};
    pass.number("Harmonic Type",           harm.m_euHarmonicType,  upTo(HARM_COMBINE), plain(UI_HARMONIC_TYPE));
    pass.number("Standard Harmonic Order", harm.m_s32HarmCount,    ORDER,              plain(UI_HARMONIC_COUNT));
    // The mask is limited to the 31 bits that a positive s32 can hold. It is reported as text by
    // the next line, which must follow this row to show the restored mask.
    pass.number("User Harmonic Combine",   harm.m_u32UserHarmonic, upTo(INT32_MAX));
    pass.show(UI_HARMONIC_MASK, harm.maskText());
    harmonicAmplitude(pass, "User Harmonic Order Ampl", harm.m_s64HarmonicOrderAmpl, UI_HARMONIC_ORDER_AMPLITUDE);
    harmonicPhase(pass, "User Harmonic Order Phase", harm.m_s64HarmonicOrderPhase, UI_HARMONIC_ORDER_PHASE);
    // Covers all orders up to HIGHEST_HARMONIC, whatever harmonic count is set. The amplitudes of
    // all orders come first and the phases in a second loop; joining the loops would change the
    // order of the rows and with it the file format.
    eachItem(pass, harm.m_HarmonicItems, HIGHEST_HARMONIC, [&](CApiHarmonicItem& item) {
        harmonicAmplitude(pass, "%dst Harmonic Amplitude Value", item.HarmonicAmpl, ofItem(UI_HARMONIC_AMPLITUDE));
    });
    eachItem(pass, harm.m_HarmonicItems, HIGHEST_HARMONIC, [&](CApiHarmonicItem& item) {
        harmonicPhase(pass, "%dst Harmonic Phase Value", item.HarmonicPhase, ofItem(UI_HARMONIC_PHASE));
    });
}

void couplingKeys(KeyPass& pass, CApiSyncTrack& sync) {
    // Takes the scale of each ratio from unitRatio, so that the report follows the unit in which
    // the coupling keeps that quantity.
    const auto ratio = [](UiParam param, Coupled quantity) { return fixed(param, unitRatio(quantity)); };
    constexpr KeyReport FREQ_FACTOR = ratio(UI_FREQUENCY_COUPLING_RATIO, Coupled::Frequency);
    constexpr KeyReport VOLT_FACTOR = ratio(UI_VOLTAGE_COUPLING_RATIO, Coupled::Voltage);
    constexpr KeyReport PHASE_FACTOR = ratio(UI_PHASE_COUPLING_RATIO, Coupled::Phase);

    pass.flag  ("Freq Couple State", sync.m_bFrequencyCoupleState, plain(UI_FREQUENCY_COUPLING));
    pass.number("Freq Couple Mode", sync.m_emFrequencyCoupleMode, upTo(RATIO), plain(UI_FREQUENCY_COUPLING_MODE));
    // A coupling ratio must be positive, so the three ratio rows use ranges that start at 1. The
    // deviations are added rather than multiplied and may be zero or negative.
    pass.number("Freq Couple Ratio", sync.m_s64FrequencyCoupleRatio, RATE, FREQ_FACTOR);
    pass.number("Freq Couple Dev", sync.m_s64FrequencyCoupleDev, FREQUENCY, hertz(UI_FREQUENCY_COUPLING_DEVIATION));
    pass.flag  ("Voltage Couple State", sync.m_bVoltageCoupleState, plain(UI_VOLTAGE_COUPLING));
    pass.number("Voltage Couple Mode", sync.m_emVoltageCoupleMode, upTo(RATIO), plain(UI_VOLTAGE_COUPLING_MODE));
    pass.number("Voltage Couple Ratio", sync.m_s64VoltageCoupleRatio, DIVISOR, VOLT_FACTOR);
    pass.number("Voltage Couple Dev", sync.m_s64VoltageCoupleDev, VOLTS, volts(UI_VOLTAGE_COUPLING_DEVIATION));
    pass.flag  ("Phase Couple State", sync.m_bPhaseCoupleState, plain(UI_PHASE_COUPLING));
    pass.number("Phase Couple Mode", sync.m_emPhaseCoupleMode, upTo(RATIO), plain(UI_PHASE_COUPLING_MODE));
    pass.number("Phase Couple Ratio", sync.m_s64PhaseCoupleRatio, DIVISOR, PHASE_FACTOR);
    pass.number("Phase Couple Dev", sync.m_s64PhaseCoupleDev, AMOUNT, degrees(UI_PHASE_COUPLING_DEVIATION));
}

// The state flags are stored without a report. On a recall, startModulation goes by the current
// modulation type and not by these flags. The arbitrary shape of each type is a member of the
// modulation object itself, not of the type's own object.
void analogModulationKeys(KeyPass& pass, CApiMod& mod) {
    CApiAM& am = *mod.m_am;
    pass.flag  ("AM Modulation State",                am.m_bAmState);
    pass.number("AM Modulation Source",               am.m_euAmModSource, MOD_SOURCE, plain(UI_AM_SOURCE));
    pass.flag  ("AM DSSC State",                      am.m_bAmDSSC,       plain(UI_AM_DSSC));
    pass.number("AM Modulation Shape Select",         am.m_euAmModWave,   MOD_SHAPE, plain(UI_AM_SHAPE));
    pass.number("AM Modulation Shape ArbFunc Select", mod.m_amFuncArb,    WAVE, plain(UI_AM_ARB_SHAPE));
    pass.number("AM Modulation Frequency",            am.m_s64AmModFreq,  RATE, hertz(UI_AM_FREQUENCY));
    pass.number("AM Modulation Depth",                am.m_s64AmDepth,    AMOUNT, fixed(UI_AM_DEPTH, AM_DEPTH_RATIO));

    CApiFM& fm = *mod.m_fm;
    pass.flag  ("FM Modulation State",                fm.m_bFmState);
    pass.number("FM Modulation Source",               fm.m_euFmModSource,      MOD_SOURCE, plain(UI_FM_SOURCE));
    pass.number("FM Modulation Shape Select",         fm.m_euFmModWave,        MOD_SHAPE,  plain(UI_FM_SHAPE));
    pass.number("FM Modulation Shape ArbFunc Select", mod.m_fmFuncArb,         WAVE,       plain(UI_FM_ARB_SHAPE));
    pass.number("FM Modulation Frequency",            fm.m_s64FmModFreq,       RATE,       hertz(UI_FM_FREQUENCY));
    pass.number("FM Modulation Deviation",            fm.m_s64FmFreqDeviation, FREQUENCY,  hertz(UI_FM_DEVIATION));

    CApiPM& pm = *mod.m_pm;
    pass.flag  ("PM Modulation State",                pm.m_bPmState);
    pass.number("PM Modulation Source",               pm.m_euPmModSource,       MOD_SOURCE, plain(UI_PM_SOURCE));
    pass.number("PM Modulation Shape Select",         pm.m_euPmModWave,         MOD_SHAPE,  plain(UI_PM_SHAPE));
    pass.number("PM Modulation Shape ArbFunc Select", mod.m_pmFuncArb,          WAVE,       plain(UI_PM_ARB_SHAPE));
    pass.number("PM Modulation Frequency",            pm.m_s64PmModFreq,        RATE,       hertz(UI_PM_FREQUENCY));
    pass.number("PM Modulation Deviation",            pm.m_s64PmPhaseDeviation, AMOUNT,     degrees(UI_PM_DEVIATION));

    CApiPWM& pwm = *mod.m_pwm;
    // PWM keeps its deviation both as a width and as a duty cycle. Each has its own row and scale,
    // and neither is derived from the other here.
    constexpr KeyReport DUTY_DEVIATION = fixed(UI_PWM_DUTY_DEVIATION, DUTY_RATIO);
    pass.flag  ("PWM Modulation State",                pwm.m_bPwmState);
    pass.number("PWM Modulation Source",               pwm.m_euPwmModSource, MOD_SOURCE, plain(UI_PWM_SOURCE));
    pass.number("PWM Modulation Shape Select",         pwm.m_euPwmModWave,   MOD_SHAPE, plain(UI_PWM_SHAPE));
    pass.number("PWM Modulation Shape ArbFunc Select", mod.m_pwmFuncArb,     WAVE, plain(UI_PWM_ARB_SHAPE));
    pass.number("PWM Modulation Frequency",            pwm.m_s64PwmModFreq,  RATE, hertz(UI_PWM_FREQUENCY));
    pass.number("PWM Modulation Width Deviation",      pwm.m_s64PwmDevWidth, TIME, seconds(UI_PWM_WIDTH_DEVIATION));
    pass.number("PWM Modulation Duty Deviation",       pwm.m_s64PwmDutyDev,  AMOUNT, DUTY_DEVIATION);
}

void keyingKeys(KeyPass& pass, CApiMod& mod, ApiChan channel) {
    CApiASK& ask = *mod.m_ask;
    pass.flag  ("ASK Modulation State",       ask.m_bAskState);
    pass.number("ASK Modulation Source",      ask.m_euAskModSource,   MOD_SOURCE);
    // The front panel knows just two states for this source: 0 for internal and 1 for everything
    // else. That is why the row above has no report. This call goes past the pass, so it needs its
    // own guard to stay silent during a write or a check.
    if (pass.restoring())
        SyncUI_Menu_Update(SIGN_UI_UPDATE, channel, UI_ASK_SOURCE, ask.m_euAskModSource != MOD_SOURCE_INTERNAL);
    pass.number("ASK Modulation Source Port", ask.m_s32AskPort,       KEY_PORT, plain(UI_ASK_PORT));
    pass.number("ASK Modulation Polarity",    ask.m_euAskPolarity,    POLARITY, plain(UI_ASK_POLARITY));
    pass.number("ASK Modulation Rate",        ask.m_s64AskModRate,    RATE,     hertz(UI_ASK_RATE));
    pass.number("ASK Hop Amplitude",          ask.m_s64AskModVoltage, VOLTS,    volts(UI_ASK_VOLTAGE));

    CApiFSK& fsk = *mod.m_fsk;
    pass.flag  ("FSK Modulation State",       fsk.m_bFskState);
    pass.number("FSK Modulation Source",      fsk.m_euFskModSource, MOD_SOURCE, plain(UI_FSK_SOURCE));
    pass.number("FSK Modulation Source Port", fsk.m_s32FskPort,     KEY_PORT,   plain(UI_FSK_PORT));
    pass.number("FSK Modulation Polarity",    fsk.m_euFskPolarity,  POLARITY,   plain(UI_FSK_POLARITY));
    pass.number("FSK Modulation Rate",        fsk.m_s64FskModRate,  RATE,       hertz(UI_FSK_RATE));
    // Unlike the keying rate, which must be at least 1, the hop frequency may be zero or negative
    // as far as this check goes.
    pass.number("FSK Hop Frequency",          fsk.m_s64FskHopFreq,  FREQUENCY,  hertz(UI_FSK_HOP_FREQUENCY));

    CApiPSK& psk = *mod.m_psk;
    pass.flag  ("PSK Modulation State",       psk.m_bPskState);
    pass.number("PSK Modulation Source",      psk.m_euPskModSource, MOD_SOURCE, plain(UI_PSK_SOURCE));
    pass.number("PSK Modulation Source Port", psk.m_s32PskPort,     KEY_PORT,   plain(UI_PSK_PORT));
    pass.number("PSK Modulation Polarity",    psk.m_euPskPolarity,  POLARITY,   plain(UI_PSK_POLARITY));
    pass.number("PSK Modulation Rate",        psk.m_s64PskModRate,  RATE,       hertz(UI_PSK_RATE));
    pass.number("PSK Hop Phase",              psk.m_s64PskPhase,    AMOUNT,     degrees(UI_PSK_PHASE));
}

void modulationKeys(KeyPass& pass, CApiMod& mod, ApiChan channel) {
    // MOD_NONE is the last value and is accepted. startModulation turns it into SUM when the
    // modulation mode is recalled.
    pass.number("Current Modulation Type", mod.m_euModType, upTo(MOD_NONE), plain(UI_MOD_TYPE));
    analogModulationKeys(pass, mod);
    keyingKeys(pass, mod, channel);

    CApiSUM& sum = *mod.m_sum;
    constexpr KeyReport SCALE = fixed(UI_SUM_SCALE, CApiSUM::SCALE_RATIO);
    pass.flag  ("SUM Modulation State",                sum.m_bSumState);
    // Has no report, unlike the sources of the types above.
    pass.number("SUM Modulation Source",               sum.m_sumSource,       upTo(SUM_SOURCE_CH4));
    pass.number("SUM Modulation Shape Select",         sum.m_sumFunction,     MOD_SHAPE, plain(UI_SUM_SHAPE));
    pass.number("SUM Modulation Shape ArbFunc Select", mod.m_sumFuncArb,      WAVE,      plain(UI_SUM_ARB_SHAPE));
    pass.number("SUM Modulation Frequency",            sum.m_s64SumFrequency, RATE,      hertz(UI_SUM_FREQUENCY));
    pass.number("SUM Modulation Ratio",                sum.m_s64SumScale,     AMOUNT,    SCALE);
}

void triggerKeys(KeyPass& pass, CApiTrigger& trigger) {
    pass.number("Trigger Counter",           trigger.m_s32TrigCnt,    AMOUNT);
    // With the timer as trigger source, deriveMembers copies this period into the trigger time,
    // which has no key of its own.
    pass.number("Trigger Internal Period",   trigger.m_s64TrigPeriod, PERIOD);
    pass.number("Trigger Delay Time",        trigger.m_s64TrigDelay,  TIME,                  seconds(UI_TRIGGER_DELAY));
    pass.number("External Trigger Polarity", trigger.m_emTrigSlope,   POLARITY,              plain(UI_TRIGGER_SLOPE));
    pass.number("Trigger Source",            trigger.m_emTrigSource,  upTo(TRIG_SOURCE_BUS), plain(UI_TRIGGER_SOURCE));
    pass.flag  ("Trigger Init Auto",         trigger.m_bTrigInitAuto);
}

void burstKeys(KeyPass& pass, const ChannelState& channel) {
    CApiBurst& burst = *channel.source.m_burst;
    pass.flag  ("Burst State",         burst.m_bBurstState);
    pass.number("Burst Type",          burst.m_emBurstType,     upTo(BURST_GATE), plain(UI_BURST_TYPE));
    pass.number("Burst Gate Polarity", burst.m_emBurstGatePol,  POLARITY,         plain(UI_BURST_GATE_POLARITY));
    // The cycle count is sent as a real number with a ratio of 1, so its value is not scaled.
    pass.number("Burst N Cycle",       burst.m_s64BurstNcycles, AMOUNT,           real(UI_BURST_CYCLES, 1));
    pass.number("Burst Phase",         burst.m_s64BurPhase,     AMOUNT,           degrees(UI_BURST_PHASE));
    // Sits between the phase and the user level because that is its place in the file. The level
    // that the driver gets is worked out later, in applyChannel.
    burstIdle(pass, "Burst Idle Level Type", channel);
    pass.number("Burst Idle User Select", burst.m_s32Idle, AMOUNT, plain(UI_IDLE_LEVEL, SERV_ID_OUTPUT));
    pass.number("Burst Internal Trigger Period Time", burst.m_s64burstPeriod, PERIOD, seconds(UI_BURST_PERIOD));
}

void sweepKeys(KeyPass& pass, const ChannelState& channel) {
    CApiSweep& sweep = *channel.source.m_sweep;
    CApiFrequency& freq = *channel.source.m_freq;
    // A reference into the display's array for this channel, so that the last row of the section
    // restores the display member directly.
    TSweepDisplayEnum& shownAs = channel.display.m_sweepUnit[indexOf(channel)];
    const auto time = [](UiParam param) { return fixed(param, SWEEP_TIME_RATIO); };
    constexpr ValueRange STEPS{CApiSweep::STEP_MIN, CApiSweep::STEP_MAX};
    constexpr KeyReport MARKER = real(UI_SWEEP_MARKER_FREQUENCY, FREQ_RATIO);

    pass.flag  ("Sweep State",                  sweep.m_bSweepEnState);
    pass.number("Sweep Type",                   sweep.m_emSweepType,       upTo(SWEEP_NONE), plain(UI_SWEEP_TYPE));
    // Start and stop must be positive. Center and span may be negative, as they can be for a sweep
    // that runs downwards: from 1000 to 400 the span is -600. All four are stored, and none is
    // recomputed here.
    pass.number("Sweep Start Frequency Value",  freq.m_s64SweepStartFreq,  RATE, hertz(UI_SWEEP_START));
    pass.number("Sweep Stop Frequency Value",   freq.m_s64SweepStopFreq,   RATE, hertz(UI_SWEEP_STOP));
    pass.number("Sweep Center Frequency Value", freq.m_s64SweepCenterFreq, FREQUENCY, hertz(UI_SWEEP_CENTER));
    pass.number("Sweep Span Frequency Value",   freq.m_s64SweepSpanFreq,   FREQUENCY, hertz(UI_SWEEP_SPAN));
    pass.flag  ("Sweep Mark State", sweep.m_bMark, plain(UI_SWEEP_MARKER, SERV_ID_OUTPUT));
    // Only the frequency of the marker is in the file. Its position within the sweep is computed
    // in deriveMembers from the restored start and stop.
    pass.number("Sweep Mark Frequency",         sweep.m_s64MKrFreq,        FREQUENCY, MARKER);
    pass.number("Sweep Time",                   sweep.m_s64SweepTime,      SWEEP_TIME, time(UI_SWEEP_TIME));
    pass.number("Sweep Start Hold Time",        sweep.m_s64StartHold,      HOLD_TIME, time(UI_SWEEP_START_HOLD));
    pass.number("Sweep Stop Hold Time",         sweep.m_s64StopHold,       HOLD_TIME, time(UI_SWEEP_STOP_HOLD));
    pass.number("Sweep Return Time",            sweep.m_s64ReturnTime,     HOLD_TIME, time(UI_SWEEP_RETURN_TIME));
    pass.number("Sweep Step Type Step Num",     sweep.m_s32Step,           STEPS, plain(UI_SWEEP_STEP));
    pass.number("Sweep Unit",                   shownAs,                   upTo(CENTER_SPAN), plain(UI_SWEEP_UNIT));
}

void outputKeys(KeyPass& pass, CApiOutput& output) {
    pass.flag  ("Output Polarity",      output.m_bInvert,               plain(UI_OUTPUT_INVERTED, SERV_ID_OUTPUT));
    // Both load rows are read to keep the format, but a restore does not keep this value:
    // forceLoad overwrites it two lines further down.
    pass.number("Output Load",          output.m_s64HighLoad,   AMOUNT);
    pass.number("Output Load Value",    output.m_s64Load,       AMOUNT, plain(UI_LOAD, SERV_ID_OUTPUT));
    forceLoad(pass, output);
    // Restored and reported like the others, after which applyChannel switches the sync output
    // off.
    pass.flag  ("Output Sync State",    output.m_bSync,                 plain(UI_SYNC_OUTPUT, SERV_ID_OUTPUT));
    pass.flag  ("Output Sync Polarity", output.m_bSyncPolarity,         plain(UI_SYNC_INVERTED, SERV_ID_OUTPUT));
    pass.flag  ("Output Trig State",    output.m_bTrig,                 plain(UI_TRIGGER_OUTPUT, SERV_ID_OUTPUT));
    // The stored value differs from the one that the front panel shows, so the report is a
    // separate line that converts it with shownSlope. The boolean form of the slope is derived
    // later, in deriveMembers.
    pass.number("Output Trig Polarity", output.m_trigSlope, upTo(API_TRIG_TRIALING));
    pass.show(UI_TRIGGER_OUTPUT_SLOPE, CApiOutput::shownSlope(output.m_trigSlope), SERV_ID_OUTPUT);
    // The skew has no key. A recall leaves it alone and reports the present value.
    pass.show(UI_SKEW, {output.m_s64SkewDelay, CApiOutput::SKEW_RATIO}, SERV_ID_OUTPUT);
}

void sequenceItemKeys(KeyPass& pass, CApiSequenceItem& item) {
    constexpr ValueRange LENGTH{MIN_WAVE_POINTS, INT32_MAX};
    pass.number("Sequence Item%d LoopCount",  item.s32LoopCount,  CApiSequence::LOOP_RANGE);
    pass.number("Sequence Item%d WaveType",   item.euWaveType,    WAVE);
    // The length also helps to find the separator of a text waveform: deriveMembers accepts a
    // separator only if it gives exactly this number of points.
    pass.number("Sequence Item%d WaveLength", item.s64WaveLength, LENGTH);
    pass.number("Sequence Item%d WaitTyoe",   item.euWaitType,    upTo(WAIT_TIMER));
    pass.number("Sequence Item%d EventType",  item.euEventType,   upTo(EVENT_TIMER));
    pass.number("Sequence Item%d JumpType",   item.euJumpType,    upTo(JUMP_SN));
    pass.number("Sequence Item%d JumpSn",     item.s64JumpSn,     upTo(CApiSequence::MAX_ITEMS));
    pass.number("Sequence Item%d GoToType",   item.euGoToType,    upTo(GOTO_SN));
    pass.number("Sequence Item%d GoToSn",     item.s64GoToSn,     upTo(CApiSequence::MAX_ITEMS));
    // Must follow the wave type, because on a restore wavePath decides by the restored type
    // whether the path is kept.
    wavePath(pass, "Sequence Item%d ArbPath", item.strArbPath, item.euWaveType);
}

void sequenceKeys(KeyPass& pass, CApiSequence& seq, ApiChan channel) {
    constexpr ValueRange COUNT = upTo(CApiSequence::MAX_ITEMS);
    pass.flag  ("Sequence State",        seq.m_bSequenceEnState);
    pass.number("Sequence Sample Rate",  seq.m_s64ListSampleRate, RATE,         hertz(UI_SEQ_SAMPLE_RATE));
    pass.number("Sequence ListFilter",   seq.m_euListFilter,      FILTER,       digits(UI_SEQ_FILTER));
    pass.number("Sequence EdgeTime",     seq.m_s64Edge,           DIVISOR,      seconds(UI_SEQ_EDGE));
    pass.number("Sequence Trigger Type", seq.m_euTrigType,        TRIGGER_EDGE, plain(UI_SEQ_TRIGGER_EDGE));
    pass.number("Sequence Timer",        seq.m_s64Timer,          PERIOD,       seconds(UI_SEQ_TIMER));
    pass.flag  ("Sequence Apply State",  seq.m_bIsApply);
    pass.number("Sequence Item Count",   seq.m_s32ItemCount,      COUNT);
    pass.flag  ("Sequence Trigger Man",  seq.m_needTrigMan);
    // The loop uses the returned count and not the member. In a check pass the member keeps its
    // running value, while the rows in the text follow the count that the file itself names.
    const s32 count = pass.number("Sequence Item Count", seq.m_s32ItemCount, COUNT);
    eachItem(pass, seq.m_ListItems, count, [&](CApiSequenceItem& item) { sequenceItemKeys(pass, item); });
    // What follows changes the list, which a write or a check must not do.
    if (!pass.restoring())
        return;
    // A file with a count of 0 leaves one freshly initialised item and a count of 1, so code that
    // looks at the first item finds one.
    if (count == 0) { // a list is never empty
        seq.m_ListItems.front().InitItem();
        seq.m_s32ItemCount = 1;
    }
    // Comes last, when the list and its count are final.
    seq.SyncItemAll(channel);
}

void arbKeys(KeyPass& pass, CApiArb& arb) {
    pass.flag  ("Arb State",       arb.m_bArbEnState);
    pass.number("Arb Sample Rate", arb.m_s64SRate,   RATE,    hertz(UI_ARB_SAMPLE_RATE));
    pass.number("Arb WaveType",    arb.m_emWaveType, WAVE);
    RString noPath; // a built-in wave's name is not written
    // After a recall the path member may hold the name of a built-in wave, put there by
    // deriveMembers. While writing, an empty local text takes its place; a check or a restore
    // works on the real member, as does a write for a wave from a file.
    const bool named = pass.writing() && arb.m_emWaveType != BASIC_ARB_DDRII;
    wavePath(pass, "Arb ArbPath", named ? noPath : arb.m_filePath, arb.m_emWaveType);
    if (pass.restoring())
        SyncUI_Parm_ForceUpdate(true);
    pass.show(UI_ARB_FILE, arb.m_filePath);
    pass.number("Arb Filter",      arb.m_euFilter,   FILTER,  digits(UI_ARB_FILTER));
    pass.number("Arb EdgeTime",    arb.m_s64Edge,    DIVISOR, seconds(UI_ARB_EDGE));
}

void multiPulseKeys(KeyPass& pass, CApiMPulse& train) {
    constexpr ValueRange SOURCE = upTo(MPulseTrigSourEnum::TIMER);
    // At least one pulse is required, and the upper end keeps the item loop within the array.
    constexpr ValueRange COUNT{1, CApiMPulse::MAX_PULSES};
    constexpr ValueRange WIDTH = CApiMPulse::WIDTH_RANGE;
    pass.flag  ("MultiPulse State",       train.m_bMPulseEnState);
    pass.number("MultiPulse Delay",       train.m_s64MPulseDelay,   TIME,         seconds(UI_MPULSE_DELAY));
    pass.number("MultiPulse Edge",        train.m_s64MPulseEdge,    DIVISOR,      seconds(UI_MPULSE_EDGE));
    pass.number("MultiPulse TrigSour",    train.m_EmMPulseTrigSour, SOURCE,       plain(UI_MPULSE_TRIGGER_SOURCE));
    pass.number("MultiPulse TrigType",    train.m_euTrigType,       TRIGGER_EDGE, plain(UI_MPULSE_TRIGGER_EDGE));
    pass.number("MultiPulse Timer",       train.m_s64Timer,         PERIOD,       seconds(UI_MPULSE_TIMER));
    pass.flag  ("MultiPulse Apply State", train.m_bIsApply,                       menuState(UI_MPULSE_APPLIED));
    // As with the sequence, the returned count drives the loop, so that a check walks the pulses
    // of the file and not those now set.
    const s64 count = pass.number("MultiPulse Num", train.m_s64MPulseNum, COUNT, plain(UI_MPULSE_COUNT));
    // Each pulse writes its high width and then its low width, so the rows alternate: 1 high, 1
    // low, 2 high, 2 low.
    eachItem(pass, train.m_MPulseItems, count, [&](CApiMPulseItem& pulse) {
        pass.number("MultiPulse Item%d HWidth", pulse.s64MPulseHWidth, WIDTH, seconds(ofItem(UI_MPULSE_HIGH_WIDTH)));
        pass.number("MultiPulse Item%d LWidth", pulse.s64MPulseLWidth, WIDTH, seconds(ofItem(UI_MPULSE_LOW_WIDTH)));
    });
    pass.number("MultiPulse Idle", train.m_emAnalogWaitType, upTo(ANALOG_WAIT_TOP), plain(UI_MPULSE_WAIT_LEVEL));
}

void prbsKeys(KeyPass& pass, CApiPrbs& prbs) {
    pass.flag  ("Prbs State", prbs.m_bPrbsEnState);
    pass.number("Prbs Rate",  prbs.m_s64Rate,    RATE,                      hertz(UI_PRBS_RATE));
    // The types do not start at 0, so upTo would let invalid ones through; the range names its
    // first value. These members matter even when PRBS is not selected, since stopAllModes passes
    // rate, edge and type to the driver.
    pass.number("Prbs Type",  prbs.m_euPRBSType, ValueRange{PRBS3, PRBS32}, plain(UI_PRBS_TYPE));
    pass.number("Prbs Edge",  prbs.m_s64Edge,    DIVISOR,                   seconds(UI_PRBS_EDGE));
}

void multiToneKeys(KeyPass& pass, CApiMTone& comb) {
    constexpr ValueRange COUNT{CApiMTone::MIN_TONES, CApiMTone::MAX_TONES};
    // The upper end leaves room for one more tone at the smallest spacing. With limits of 1 and
    // 100, the start may be 99 at most, and a spacing of 1 then reaches exactly 100.
    constexpr ValueRange TONE{CApiMTone::MIN_FREQ, CApiMTone::MAX_FREQ - CApiMTone::MIN_FREQ};
    constexpr KeyReport POWER = fixed(ofItem(UI_TONE_POWER), CApiMTone::POWER_RATIO);
    pass.flag  ("MultiTone State", comb.m_bMToneEnState);
    pass.number("MultiTone Start Freq", comb.m_s64LowFreq, TONE, hertz(UI_MTONE_LOW_FREQUENCY));
    pass.number("MultiTone Spacing Freq", comb.m_s64SpacingFreq, TONE, hertz(UI_MTONE_SPACING));
    pass.number("MultiTone Rate", comb.m_s64MToneRate, RATE);
    pass.flag  ("MultiTone Apply State", comb.m_bIsApply, menuState(UI_MTONE_APPLIED));
    const s32 count = pass.number("MultiTone Num", comb.m_s32MToneNum, COUNT, plain(UI_MTONE_COUNT));
    // Clears the whole array before the rows fill the first `count` tones. With a count of 3, the
    // tones from 4 on hold default values and not those of the previous setting.
    if (pass.restoring())
        comb.m_MToneItems.fill({});
    eachItem(pass, comb.m_MToneItems, count, [&](CApiMToneItem& tone) {
        pass.flag  ("MultiTone Item%d State", tone.bMToneState, plain(ofItem(UI_TONE_STATE)));
        pass.number("MultiTone Item%d Power", tone.s32MTonePower, AMOUNT, POWER);
        pass.number("MultiTone Item%d Phase", tone.s32MTonePhase, AMOUNT, degrees(ofItem(UI_TONE_PHASE)));
    });
}

void patternKeys(KeyPass& pass, CApiPattern& pattern) {
    constexpr ValueRange LEVELS = upTo(PatternVoltageTypeEnum::PECL);
    constexpr ValueRange NOTATION = upTo(PatternDataTypeEnum::SYMBOL);
    constexpr ValueRange LINE_CODE = upTo(PatternEncodeTypeEnum::MANCHESTER);
    pass.flag  ("Pattern State", pattern.m_bPatternEn);
    pass.number("Pattern Baud", pattern.m_s64PatternBaud, RATE, hertz(UI_PATTERN_RATE));
    pass.number("Pattern Voltage Type", pattern.m_EmPatternVoltageType, LEVELS, plain(UI_PATTERN_LEVEL_TYPE));
    // When this is INPUT_FILE and the pattern names a file, deriveMembers sets the file path again
    // after the restore, so that the bits belong to the recalled file.
    pass.number("Pattern DataInput Type", pattern.m_EmPatternDataInputType, upTo(INPUT_FILE), plain(UI_PATTERN_SOURCE));
    // The data is stored once per notation, each as its own text, and no form is converted into
    // another here.
    pass.text  ("Pattern Data Bin Encoded", pattern.m_strPatternDataBinEncoded);
    pass.text  ("Pattern Data Bin", pattern.m_strPatternDataBin);
    pass.text  ("Pattern Data Hex", pattern.m_strPatternDataHex);
    pass.text  ("Pattern Data KDSymbol", pattern.m_strPatternDataKDSymbol);
    pass.number("Pattern Data Type", pattern.m_EmPatternDataType, NOTATION, plain(UI_PATTERN_NOTATION));
    // Waits for the texts and the notation above, so that the front panel does not get the data of
    // the previous setting.
    pass.show(UI_PATTERN_DATA, pattern.GetPatternData());
    pass.number("Pattern Encode Type", pattern.m_EmPatternEncodeType, LINE_CODE, plain(UI_PATTERN_LINE_CODE));
    pass.flag  ("Pattern 4B5B State", pattern.m_b4B5BEn, plain(UI_PATTERN_4B5B));
    pass.flag  ("Pattern 8B10B State", pattern.m_b8B10BEn, plain(UI_PATTERN_8B10B));
    pass.number("Pattern 8B10B DisParity", pattern.m_EmPattern8B10BDisparity, upTo(RD_NEGATIVE),
                plain(UI_PATTERN_DISPARITY));
    pass.text  ("Pattern Data Bin", pattern.m_strPatternPath);
    pass.show(UI_PATTERN_FILE, pattern.m_strPatternPath);
    pass.number("Pattern File Data Type", pattern.m_EmPatternFileDataType, upTo(FILE_EMPTY),
                plain(UI_PATTERN_FILE_KIND));
}

void iqKeys(KeyPass& pass, CApiIQMod& iq, StateValues values) {
    s64 constructedPower = 0;
    // A default file gets a power of 0 from the local variable. As with the voltage levels, a
    // restore must run with StateValues::Running for the value to reach the member.
    s64& power = values == StateValues::ForDefaultFile ? constructedPower : iq.m_s64IqPower;
    constexpr ValueRange LENGTH = CApiIQMod::CODE_LENGTH_RANGE;
    constexpr ValueRange SYMBOL_RATE = CApiIQMod::CODE_RATE_RANGE;
    constexpr ValueRange OVERSAMPLING = CApiIQMod::OVERSAMPLE_RANGE;
    // The center frequency is held in whole hertz, so the scale is divided out of the limit: the
    // range runs from minus to plus ten billion. This is also why its report is plain and not
    // hertz.
    constexpr ValueRange CENTER = within(RATE.max / FREQ_RATIO);
    constexpr KeyReport ROLL_OFF = real(UI_IQ_ROLL_OFF, CApiIQMod::ALPHA_RATIO);
    constexpr KeyReport POWER = real(UI_IQ_POWER, CApiIQMod::POWER_RATIO);

    pass.flag  ("IQ State",            iq.m_bIQState);
    pass.number("IQ Code Length",      iq.m_s64CodeLength,     LENGTH,                     plain(UI_IQ_CODE_LENGTH));
    pass.number("IQ Code Type",        iq.m_enCodeType,        upTo(IQ_CODETYPE_FILE),     plain(UI_IQ_BIT_SOURCE));
    pass.number("IQ Center Freq",      iq.m_s64Center,         CENTER,                     plain(UI_IQ_CENTER));
    pass.number("IQ Code Rate",        iq.m_s64CodeRate,       SYMBOL_RATE,                plain(UI_IQ_SYMBOL_RATE));
    pass.number("IQ Mod Type",         iq.m_enModType,         upTo(IQ_MODTYPE_MFSK),      plain(UI_IQ_MODULATION));
    pass.number("IQ Encoding Type",    iq.m_enEncodingType,    upTo(IQ_ENCODINGTYPE_GRAY), plain(UI_IQ_ENCODING));
    pass.number("IQ Over Sample Rate", iq.m_s64OverSampleRate, OVERSAMPLING,               plain(UI_IQ_OVERSAMPLING));
    pass.number("IQ Filter Type",      iq.m_enFilterType,      upTo(IQ_FILTERTYPE_ROOT),   plain(UI_IQ_FILTER));
    pass.number("IQ Alpha",            iq.m_s64Alpha,          AMOUNT,                     ROLL_OFF);
    // Stored without a report to the front panel.
    pass.number("IQ WaveLength",       iq.m_s64WaveLen,        AMOUNT);
    pass.number("IQ Power",            power,                  AMOUNT,                     POWER);
}

// The settings of all advanced types are stored, whichever one is selected, so a later change of
// type finds the recalled values. `values` matters to the IQ section alone.
void advanceKeys(KeyPass& pass, CApiAdvance& advance, ApiChan channel, StateValues values) {
    pass.flag  ("Advance State", advance.m_bAdvanceEnState);
    pass.number("Advance Type",  advance.m_euAdvanceType, upTo(API_ADVANCETYPE_SEQ), plain(UI_ADVANCE_TYPE));
    sequenceKeys(pass, *advance.m_Seq, channel);
    arbKeys(pass, *advance.m_arb);
    multiPulseKeys(pass, *advance.m_MPulse);
    prbsKeys(pass, *advance.m_Prbs);
    multiToneKeys(pass, *advance.m_MTone);
    patternKeys(pass, *advance.m_Pattern);
    iqKeys(pass, *advance.m_iq, values);
}
// clang-format on

void groupKeys(KeyPass& pass, CApiSyncTrack& sync) {
    pass.flag("SyncTrack Group Status", sync.m_bChannelSync, plain(UI_SYNC_GROUP));
    sharedChannel(pass, "SyncTrack ReferenceChan", CApiSyncTrack::m_euReferenceChan, UI_REFERENCE_CHANNEL);
    sharedChannel(pass, "SyncTrack CopyChan", CApiSyncTrack::m_euCopyChan, UI_COPY_CHANNEL);
    // Tells the front panel that tracking is off, which is the state that releaseChannels has put
    // the channels in. The tracking type itself has no key.
    pass.show(UI_TRACK_MODE, SYNC_TRACK_OFF);
}

} // namespace

// Depends on the output type alone and not on the load in the file. forceLoad and resetOutput both
// ask here, so the member and the later setter call agree.
s64 recalledLoad() {
    return isSingleEnded() ? LOAD_HIGH_Z : SOURCE_IMPEDANCE;
}

TOutputTypeEnum utilitySection(KeyPass& pass, CApiUtility& utility, CApiDisplay& display) {
    // These are restored through their setters, which act on a change and report it.
    int clock = utility.m_nRefClock;
    bool beeper = utility.m_bBeeper;
    TDisplayFormatEnum format = display.m_euDispFormat;
    // Also a copy, but one that no setter takes back: a recall does not change the output type.
    // The type found in the file is returned instead, and checkState passes it on to its caller.
    TOutputTypeEnum presentType = CApiUtility::getOutputType();

    pass.beginSection("Utility Setting", 0);
    pass.number("CLK Src", clock, upTo(REF_CLOCK_EXTERNAL));
    pass.flag("Beeper State", beeper);
    pass.number("Print Screen Format", format, upTo(DISPLAY_FORMAT_JPG));
    const TOutputTypeEnum savedType = pass.number("Output Type", presentType, upTo(OUTPUT_TYPE_AMP));
    pass.endSection();

    // The copies reach the services only in a restore. In the other passes they are dropped, which
    // keeps a check free of side effects.
    if (pass.restoring()) {
        utility.ApiUtility_SetRefClock(clock);
        utility.ApiUtility_SetBeeperState(beeper);
        display.ApiDisplay_SetFormat(format);
    }
    return savedType;
}

void channelSection(KeyPass& pass, const ChannelState& channel, StateValues values) {
    // Writing, checking and restoring all walk this same list, so a row that is added, moved or
    // renamed changes all three together, and files saved before no longer match. The calls below
    // follow the order of the groups in the file.
    pass.beginSection(formatText("Channel%d Setting", channel.number), channel.number);
    carrierKeys(pass, channel, values);
    harmonicKeys(pass, *channel.source.m_harmonic);
    couplingKeys(pass, channel.sync);
    modulationKeys(pass, *channel.source.m_mod, channel.number);
    triggerKeys(pass, channel.trigger);
    burstKeys(pass, channel);
    sweepKeys(pass, channel);
    outputKeys(pass, channel.output);
    advanceKeys(pass, *channel.source.m_advance, channel.number, values);
    groupKeys(pass, channel.sync);
    pass.endSection();
}
