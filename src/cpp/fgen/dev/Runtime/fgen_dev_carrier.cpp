// The carrier, and the sync output whose divider follows it.
#include "fgen/dev/Runtime/fgen_dev.h"

#include "fgen/dev/Mapped/Afg/dev_afg.h"
#include "fgen/dev/Mapped/Afg/dev_afg_pulse.h"
#include "fgen/dev/Mapped/Afg/dev_afg_range.h"
#include "fgen/dev/Mapped/Peripheral/dev_peripheral.h"
#include "fgen/dev/Mapped/Peripheral/dev_peripheral_kavel.h"
#include "fgen/dev/Runtime/facade_state.h"
#include "include/type/numeric.h"
#include "include/type/units.h"

#include <utility>

namespace {

constexpr s64 HIGHEST_DDS_CARRIER = 500 * MEGAHERTZ;
constexpr s64 HIGHEST_UNDIVIDED_SYNC = 30 * MEGAHERTZ;
constexpr s64 HIGHEST_FPGA_SYNC = 5 * MEGAHERTZ; ///< of a plain carrier

// Frequencies are held in µHz: 10 MHz is 1e13, and 1e18 / 1e13 gives its period of 100000 ps.
constexpr double PICOSECONDS_AT_1_MICROHERTZ = 1e18;
constexpr s64 POINT_LOSE_MARGIN = 50; ///< ps

// Keeps the sync output at or below 30 MHz for carriers up to 240 MHz; 0 stands for no division. A
// carrier of 100 MHz takes 4 and gives 25 MHz, while everything above 120 MHz takes 8.
int syncDividerFor(s64 frequency) {
    if (frequency <= HIGHEST_UNDIVIDED_SYNC)
        return 0;
    if (frequency <= 2 * HIGHEST_UNDIVIDED_SYNC)
        return 2;
    return frequency <= 4 * HIGHEST_UNDIVIDED_SYNC ? 4 : 8;
}

/// The front end takes the sync signal from the analog output, which must then be a steady periodic signal.
bool syncFromFrontEnd(const ChannelState& state, s64 frequency) {
    if (state.g_bEnBurst || state.g_bEnModu || state.g_bEnSweep || state.m_bEnArb)
        return false;
    // A square uses the front end at any frequency. A pulse without the square flag stays with the
    // FPGA, and other carriers change over above 5 MHz.
    return state.g_bEnSqua || (!state.m_bEnPulse && frequency > HIGHEST_FPGA_SYNC);
}

void followWithSync(int card, int chan, s64 frequency) {
    if (channelStates[card][chan].g_bEnSync)
        Fun_SetSyncDiv(card, chan, frequency);
}

} // namespace

// Picks the source of the sync signal and sets the divider there. The frequency is compared with
// the stored one, so a caller with a new frequency must store it after this call, or the change
// goes unnoticed. The last argument forces the write when neither source nor frequency has
// changed.
void Fun_SetSyncDiv(int card, int chan, s64 frequency, bool always) {
    ChannelState& state = channelStates[card][chan];
    const bool frontEnd = syncFromFrontEnd(state, frequency);
    const bool moved = std::exchange(state.g_bEnKavelSync, frontEnd) != frontEnd;
    if (!moved && !always && frequency == state.g_s64InitFreq)
        return;

    if (frontEnd)
        DevPeri_SetKavelSyncDiv(card, chan, syncDividerFor(frequency));
    else
        DevAfgSetFPGASyncDiv(card, chan, syncDividerFor(frequency));
    // The new source gets its divider before the switch to it. After such a move, storing the
    // frequency is left to the caller.
    if (moved)
        DevPeri_SetKavelSyncEn(card, chan, frontEnd);
    else
        state.g_s64InitFreq = frequency;
}

// For the flags that syncFromFrontEnd reads. The frequency passed on is the stored one, so
// registers are written only when the flag moves the sync signal to the other source.
void setSyncDependency(int card, int chan, bool ChannelState::*flag, bool on) {
    ChannelState& state = channelStates[card][chan];
    state.*flag = on;
    followWithSync(card, chan, state.g_s64InitFreq);
}

// Tells the hardware when a burst's carrier period is a multiple of the coarse delay step or at
// most 50 ps longer. It reads the stored burst flag and frequency, so it has to run after either
// is stored. A frequency of 0 has no period and gives false.
void updatePointLose(int card, int chan) {
    const ChannelState& state = channelStates[card][chan];
    bool lose = false;
    if (state.g_bEnBurst && state.g_s64InitFreq != 0) {
        const s64 period = toInteger<s64>(PICOSECONDS_AT_1_MICROHERTZ / static_cast<double>(state.g_s64InitFreq));
        lose = period % DEV_COARSE_DELAY_STEP <= POINT_LOSE_MARGIN;
    }
    DevAfg_SetPointLose(card, chan, lose);
}

void announceNco(int card, bool on) {
    DevAfg_SetNcoEn(card, on);
    DevPeri_SetNcoEn(card, on);
}

void Dev_SetInitFreq(int card, int chan, s64 frequency, bool noise) {
    ChannelState& state = channelStates[card][chan];
    // Goes before the store below, because the divider is compared against the old frequency.
    followWithSync(card, chan, frequency);
    state.g_s64InitFreq = frequency;
    DevAfg_SetInitFreq(card, chan, frequency, noise);

    const bool nco = frequency > HIGHEST_DDS_CARRIER && !noise;
    // Switching off is passed on in either mode, switching on only in AFG mode. A carrier of
    // exactly 500 MHz still counts as off.
    if (!nco || state.g_bEnAfgMode) {
        announceNco(card, nco);
        cardStates[card].g_bEnNco = nco;
    }
    updatePointLose(card, chan);
}

void Dev_SetPulsWave(int card, int chan, s64 riseTime, s64 fallTime, s64 frequency, s64 width) {
    TypePulseStru pulse{.rise_time = riseTime, .fall_time = fallTime};
    // A frequency of 0 would divide by zero, so cycle time and duty then keep their initial
    // values.
    if (frequency != 0) {
        pulse.cycl_time = static_cast<double>(TIME_RATIO * FREQ_RATIO) / static_cast<double>(frequency);
        pulse.duty_ratio = static_cast<double>(width) * PULSE_FULL_DUTY / pulse.cycl_time;
    }
    ChannelState& state = channelStates[card][chan];
    // Dev_SetDutyOffset scales its deviation by this cycle time.
    state.g_f64PulseCycleTime = pulse.cycl_time;
    followWithSync(card, chan, frequency);
    DevAfg_SetPulseUpdateEn(card, chan, state.g_s64InitFreq < FREQ_RATIO);
    state.g_s64InitFreq = frequency;
    DevAfgSetPulsWave(card, chan, pulse);
}

void Dev_SetPulseEn(int card, int chan, bool on) {
    // A pulse suppresses the limit bit. The new flag is handed over directly, since the state does
    // not hold it until the next call.
    updateLimitBit(card, chan, channelStates[card][chan].m_bEnLimitLink, on);
    setSyncDependency(card, chan, &ChannelState::m_bEnPulse, on);
    DevAfg_SetPulseEn(card, chan, on);
}

void Dev_SetSquaEn(int card, int chan, bool on) {
    setSyncDependency(card, chan, &ChannelState::g_bEnSqua, on);
    DevAfg_SetSquaEn(card, chan, on);
}

void Dev_SetArbEn(int card, int chan, bool on) {
    if (channelStates[card][chan].g_bEnSync)
        setSyncDependency(card, chan, &ChannelState::m_bEnArb, on);
}

void Dev_SetMarkSignalEn(int card, int chan, bool on) {
    ChannelState& state = channelStates[card][chan];
    // The divider has not followed the frequency while the output was off.
    if (on)
        Fun_SetSyncDiv(card, chan, state.g_s64InitFreq, true);
    // By now the divider is set, so the output opens with the right one.
    DevPeri_SetExtSyncOutEn(card, chan, on);
    DevAfg_SetSyncEn(card, chan, on);
    state.g_bEnSync = on;
}
