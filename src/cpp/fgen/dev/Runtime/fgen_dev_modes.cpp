// Modulation, sweep, burst and trigger.
#include "fgen/dev/Runtime/fgen_dev.h"

#include "fgen/dev/Mapped/Afg/dds_words.h"
#include "fgen/dev/Mapped/Afg/dev_afg.h"
#include "fgen/dev/Mapped/Peripheral/dev_peripheral.h"
#include "fgen/dev/Mapped/Socu/dev_socu.h"
#include "fgen/dev/Mapped/Wgu/dev_wgu.h"
#include "fgen/dev/Runtime/facade_state.h"
#include "include/type/numeric.h"
#include "include/type/units.h"

#include <algorithm>
#include <utility>

namespace {

constexpr u32 FULL_SCALE = AmplitudePair::FULL_SCALE;

/// While the frequency moves, half of the scale is kept for the correction of the flatness.
constexpr AmplitudePair MOVING_FREQUENCY{FULL_SCALE / 2, FULL_SCALE / 2};
constexpr AmplitudePair KEYED_AMPLITUDE{FULL_SCALE, FULL_SCALE};

// The depth that stands for 100 %, in the unit of Dev_SetModDepth.
constexpr double FULL_AM_DEPTH = 100 * AM_DEPTH_RATIO;

/// Whether the main board's sync unit has been told to pass triggers on. Nothing takes that back.
bool m_u32SocuWorkMode = false;

// Skips the write when the recorded pair is already the wanted one. This relies on the record
// matching the hardware, so every change of the pair must go through writeAmplitudePair.
void changeAmplitudePair(int card, int chan, AmplitudePair pair) {
    if (pair != channelStates[card][chan].amplitudePair)
        writeAmplitudePair(card, chan, pair);
}

/// The reciprocal of a sweep time, in µHz; 0 for no time.
s64 rateOf(s64 time) {
    // The time is first turned into seconds: 2 s give 0.5 Hz, which is 500000 µHz. Zero is caught
    // because it would divide by zero.
    return time == 0 ? 0 : toInteger<s64>(FREQ_RATIO / (static_cast<double>(time) / SWEEP_TIME_RATIO));
}

// The segments of a sweep share one word for each channel. One bit is set or cleared, the others
// stay, and the hardware is written only if the word has changed.
void setSweepSegment(int card, int chan, SweepSegment segment, bool present) {
    u32& segments = channelStates[card][chan].g_u32SweepState;
    const u32 wanted = present ? segments | segment : segments & ~segment;
    if (std::exchange(segments, wanted) != wanted)
        DevAfg_SetSweepState(card, chan, wanted);
}

// The hardware counts the trigger period in DDS clocks, so the stored time is divided by the
// length of one clock.
void restartTriggerTimer(int card, int chan) {
    const auto period = static_cast<double>(channelStates[card][chan].g_u64InterTrigTime);
    DevWgu_SetInterTrigTh(card, chan, toInteger<u64>(period / DDS_CLOCK_PERIOD));
}

} // namespace

// Writes without comparing, which also brings the hardware back in line if the record already
// holds this pair.
void writeAmplitudePair(int card, int chan, AmplitudePair pair) {
    channelStates[card][chan].amplitudePair = pair;
    DevAfgSetCompAndDev(card, chan, pair.m_u32AmplComp, pair.m_u32AmplDev);
}

// Modulation

void Dev_SetModuEn(int card, int chan, bool on) {
    setSyncDependency(card, chan, &ChannelState::g_bEnModu, on);
    // Switching on leaves the pair alone, since it depends on the mode, depth or ratio. Switching
    // off gives the carrier its own pair back before the modulation ends.
    if (!on)
        writeAmplitudePair(card, chan, CARRIER_ONLY);
    DevAfg_SetModuEn(card, chan, on);
}

void Dev_SetModuMode(int card, int chan, int mode) {
    switch (mode) {
    case DEV_MODU_PWM:
    case DEV_MODU_PM:
    case DEV_MODU_PSK:
        changeAmplitudePair(card, chan, CARRIER_ONLY);
        break;
    case DEV_MODU_FM:
    case DEV_MODU_FSK:
        changeAmplitudePair(card, chan, MOVING_FREQUENCY);
        break;
    case DEV_MODU_ASK:
        changeAmplitudePair(card, chan, KEYED_AMPLITUDE);
        break;
    default: // AM and SUM have their pair from the depth and the ratio
        break;
    }
    DevAfg_SetModuMode(card, chan, mode);
}

void Dev_SetExtModuEn(int card, int chan, bool on) {
    PerChannel<ChannelState>& states = channelStates[card];
    // Stored before the test below, which puts the ADC to idle only when neither channel needs it
    // any more.
    states[chan].g_bEnExtModu = on;
    // Both channels share the ADC.
    if (on || (!states[DEV_CH1].g_bEnExtModu && !states[DEV_CH2].g_bEnExtModu))
        DevPeri_SetXadcMode(card, on ? XADC_MODULATING : XADC_IDLE);
    DevAfg_SetExtModuEn(card, chan, on);
}

// Scales carrier and deviation so that their sum never passes full scale. At 100 % the peak is 2
// and both get half; at 50 % the carrier gets a half and the deviation a quarter. With the carrier
// suppressed the deviation equals the depth, up to full scale at 100 % and above.
void Dev_SetModDepth(int card, int chan, s64 depth, bool carrierSuppressed) {
    const double index = static_cast<double>(depth) / FULL_AM_DEPTH;
    const double peak = std::max(index, 1.0) + (carrierSuppressed ? 0 : 1);
    const u32 carrier = carrierSuppressed ? 0 : toInteger<u32>(FULL_SCALE / peak);
    changeAmplitudePair(card, chan, {carrier, toInteger<u32>(index * FULL_SCALE / peak)});
}

// Carrier and added wave share half of the scale at every ratio. A ratio of 0 gives the carrier
// the whole half; at FULL_SUM_RATIO the peak is 2 and each gets a quarter. The carrier's part goes
// to the sum ratio register, hence the 0 in the pair.
void Dev_SetSumRatio(int card, int chan, s64 ratio) {
    const auto added = static_cast<double>(ratio);
    const double peak = 1 + added / FULL_SUM_RATIO;
    DevAfg_SetSumRatio(card, chan, toInteger<s64>(FULL_SUM_RATIO / 2 / peak));
    const s32 deviation = toInteger<s32>(added / (2 * FULL_SUM_RATIO) / peak * FULL_SCALE);
    changeAmplitudePair(card, chan, {0, static_cast<u32>(deviation)});
}

// Expresses the width deviation as a share of the pulse period that Dev_SetPulsWave stored. A new
// period does not update the offset, so it has to be set again afterwards. With no period yet the
// offset is 0.
void Dev_SetDutyOffset(int card, int chan, s64 widthDeviation) {
    const double period = channelStates[card][chan].g_f64PulseCycleTime;
    const double deviation = period == 0 ? 0 : DUTY_OFFSET_PERIOD * static_cast<double>(widthDeviation) / period;
    DevAfg_SetDutyOffset(card, chan, toInteger<s64>(deviation));
}

// Sweep and burst

void Dev_SetSweepEn(int card, int chan, bool on) {
    setSyncDependency(card, chan, &ChannelState::g_bEnSweep, on);
    changeAmplitudePair(card, chan, on ? MOVING_FREQUENCY : CARRIER_ONLY);
    DevAfg_SetSweepEn(card, chan, on);
}

void Dev_SetSweepTime(int card, int chan, s64 time) {
    DevAfg_SetRunFreq(card, chan, rateOf(time), false);
}

// A time of 0 writes a rate of 0 and takes the segment out of the sweep, so the rate alone does
// not decide whether there is a hold. The stop hold and the return work the same way.
void Dev_SetStartHoldTime(int card, int chan, s64 time) {
    DevAfg_SetStartFreq(card, chan, rateOf(time));
    setSweepSegment(card, chan, SWEEP_START_HOLD, time != 0);
}

void Dev_SetStopHoldTime(int card, int chan, s64 time) {
    DevAfg_SetStopFreq(card, chan, rateOf(time));
    setSweepSegment(card, chan, SWEEP_STOP_HOLD, time != 0);
}

void Dev_SetReturnTime(int card, int chan, s64 time) {
    DevAfg_SetRetuFreq(card, chan, rateOf(time));
    setSweepSegment(card, chan, SWEEP_RETURN, time != 0);
}

void Dev_SetMarkLoca(int card, int chan, s64 location) {
    DevAfg_SetMarkLoca(card, chan, location);
    restartTriggerTimer(card, chan);
}

void Dev_SetBurstEn(int card, int chan, bool on) {
    setSyncDependency(card, chan, &ChannelState::g_bEnBurst, on);
    changeAmplitudePair(card, chan, CARRIER_ONLY);
    DevAfg_SetBurstEn(card, chan, on);
    // Comes after setSyncDependency has stored the burst flag, which this reads.
    updatePointLose(card, chan);
}

// Trigger

void Dev_SetTrigType(int card, int chan, int type) {
    // The exchange runs only for manual and external triggers, so an internal one does not use up
    // the single switch. The flag is shared by all cards, and the first such trigger on any of
    // them sets it.
    if ((type == DEV_TRIG_MAN || type == DEV_TRIG_EXT) && !std::exchange(m_u32SocuWorkMode, true))
        DevSocu_SetSocuModeSel(SOCU_TRIGGER);
    DevAfg_SetTrigType(card, chan, type);
    // Writes the stored period again, so the caller need not repeat it after a change of type.
    restartTriggerTimer(card, chan);
}

void Dev_SetInterTrigTh(int card, int chan, u64 period) {
    channelStates[card][chan].g_u64InterTrigTime = period;
    restartTriggerTimer(card, chan);
}

// A trigger for all channels goes through the sync unit and ignores card and channel.
void Dev_SetTrigManu(int card, int chan, int type) {
    if (type == DEV_TRIG_ALL_CHANNELS)
        DevSocu_SetManuTrig();
    else
        DevWgu_SetManuTrig(card, chan);
}
