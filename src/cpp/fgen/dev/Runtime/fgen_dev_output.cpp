// The output path: generation, IQ mode, fine gain, relays, skew and the PWM outputs.
#include "fgen/dev/Runtime/fgen_dev.h"

#include "fgen/dev/Mapped/Afg/dev_afg.h"
#include "fgen/dev/Mapped/Afg/dev_afg_range.h"
#include "fgen/dev/Mapped/Calibration/phase_calibration.h"
#include "fgen/dev/Mapped/Jesd/dev_jesd.h"
#include "fgen/dev/Mapped/Peripheral/dev_peripheral.h"
#include "fgen/dev/Mapped/Peripheral/dev_peripheral_dac38j82.h"
#include "fgen/dev/Mapped/Peripheral/dev_peripheral_kavel.h"
#include "fgen/dev/Mapped/Wgu/dev_wgu.h"
#include "fgen/dev/Runtime/facade_state.h"
#include "include/type/numeric.h"

#include <algorithm>
#include <utility>

namespace {

constexpr u32 PWM_PERIOD = 0x7FFF;
constexpr int REF_CLOCK_WITHOUT_PWM = 1; ///< the direction in which the card's own reference is not tuned

// Takes 0 to 100 and does not limit it: 100 gives the full period of 32767.
u32 pwmWidth(double percent) {
    return toInteger<u32>(percent / 100 * PWM_PERIOD);
}

void enableBothChannels(int card, bool on) {
    DevWgu_SetWguEn(card, DEV_CH1, on);
    DevWgu_SetWguEn(card, DEV_CH2, on);
}

/// A delay as the hardware makes it: whole coarse steps, less an advance of at most 350 ps.
struct SplitDelay {
    s64 coarse;
    s64 advance;
};

// Brings the fine part into the range from 0 to below one step, then rounds. Up to 250 ps are
// dropped; anything more is made by going one step too far and advancing. A fine part of -100 ps
// becomes one step less plus (step - 100), and comes out as the original coarse count with an
// advance of 100 ps.
SplitDelay splitDelay(s64 coarse, s64 fine) {
    constexpr s64 STEP = DEV_COARSE_DELAY_STEP;
    constexpr s64 NEGLIGIBLE_DELAY = 250;
    constexpr s64 LARGEST_EXACT_ADVANCE = 300;
    constexpr s64 LARGEST_ADVANCE = 350;

    coarse += fine / STEP;
    fine %= STEP;
    // The remainder of a negative number is negative in C++, so one step is borrowed from the
    // coarse part.
    if (fine < 0) {
        fine += STEP;
        --coarse;
    }
    if (fine <= NEGLIGIBLE_DELAY)
        return {coarse, 0};
    const s64 advance = STEP - fine;
    // Advances above 300 ps are all made as 350 ps.
    return {coarse + 1, advance <= LARGEST_EXACT_ADVANCE ? advance : LARGEST_ADVANCE};
}

/// A code for every 50 ps begun. Codes 0 and 4 are not used.
u32 dacDelayCode(s64 advance) {
    constexpr u32 CODES[] = {1, 2, 3, 5, 6, 7};
    constexpr s64 CODE_STEP = 50;
    // An advance of 0 or 1 to 50 gives index 0 and code 1, 100 gives code 2, and 300 gives index 5
    // and code 7. For 350 the index would be 6, so it is held at the last entry.
    return CODES[std::min<s64>((advance - 1) / CODE_STEP, std::ssize(CODES) - 1)];
}

} // namespace

// Generation

void Dev_SetWguMode(int card, int chan, bool afg) {
    DevWgu_SetWguMode(card, chan, afg);
    channelStates[card][chan].g_bEnAfgMode = afg;
    // The card's record of the NCO stays set in the other mode, so that a return to AFG mode
    // announces it again without a new frequency.
    if (cardStates[card].g_bEnNco)
        announceNco(card, afg);
}

/// In IQ mode the two channels run together, and stop only when the mode ends.
void Dev_SetWguEn(int card, int chan, bool on) {
    if (!cardStates[card].m_bEnIQ)
        DevWgu_SetWguEn(card, chan, on);
    else if (on)
        enableBothChannels(card, true);
}

void Dev_SetDacIQEn(int card, bool on) {
    cardStates[card].m_bEnIQ = on;
    // Both channels are stopped here, before the DAC leaves IQ mode, because Dev_SetWguEn ignores
    // a stop while the mode lasts.
    if (!on)
        enableBothChannels(card, false);
    Devperi_SetDacIQEn(card, on);
}

// Gain

void updateLimitBit(int card, int chan, bool limitLink, bool pulse) {
    // The limit holds only with the limit link on and no pulse running, so it is worked out anew
    // whenever either changes. Repeated calls with the same result write nothing.
    const bool limit = limitLink && !pulse;
    if (std::exchange(channelStates[card][chan].m_bEnLimitFpga, limit) != limit)
        DevAfg_SetLimitEn(card, chan, limit);
}

void Dev_SetPShiftAmpl(int card, int chan, int fine, bool limitLink) {
    // A fine gain outside the range is ignored before any state changes, limit link included.
    if (!isFineGain(fine))
        return;
    ChannelState& state = channelStates[card][chan];
    updateLimitBit(card, chan, limitLink, state.m_bEnPulse);
    // The stored link flag is what Dev_SetPulseEn uses later to restore the limit bit when a pulse
    // ends.
    if (std::exchange(state.m_bEnLimitLink, limitLink) != limitLink)
        DevJesd_SetLimitLinkEn(card, chan, limitLink);
    DevPeri_SetPShiftAmpl(card, chan, fine, limitLink);
}

void Dev_SetFpgaAmpl(int card, int chan, s64 coefficient) {
    DevJesd_SetFpgaAmpl(card, chan, coefficient);
    // In IQ mode both channels must have the same gain, whichever one the call names.
    if (cardStates[card].m_bEnIQ) {
        DevJesd_SetFpgaAmpl(card, DEV_CH1, coefficient);
        DevJesd_SetFpgaAmpl(card, DEV_CH2, coefficient);
    }
}

// Connectors

void Dev_SetOuptEn(int card, int chan, bool on) {
    ChannelState& state = channelStates[card][chan];
    state.g_bEnOutput = on;
    // Only one connector is driven: with SMB selected its relay follows the switch and the main
    // relay is held open.
    if (state.g_bEnSmb)
        DevPeri_SetSmbEn(card, chan, on);
    DevPeri_SetOuptEn(card, chan, on && !state.g_bEnSmb);
}

/// The main relay stays as it is until the next Dev_SetOuptEn.
void Dev_SetSmbEn(int card, int chan, bool smb) {
    ChannelState& state = channelStates[card][chan];
    state.g_bEnSmb = smb;
    DevPeri_SetSmbEn(card, chan, smb && state.g_bEnOutput);
    DevAfg_SetSmbEn(card, chan, smb);
    DevPeri_SetSmbState(card, chan, smb);
}

// Skew

void Dev_SetChannDelay(int card, int chan, int coarse, int fine, int /*coarseInitial*/, int /*fineInitial*/) {
    // Only sub-cards have a calibrated skew; the table is not read for other card numbers.
    const s64 calibrated = isSubCard(card) ? GetTimeDly()[card] : 0;
    const s64 calibratedCoarse = calibrated / DEV_COARSE_DELAY_STEP;
    const s64 calibratedFine = calibrated % DEV_COARSE_DELAY_STEP;
    // Coarse and fine sums may run over a step or be negative, which splitDelay sorts out.
    const SplitDelay delay = splitDelay(coarse + calibratedCoarse, fine + calibratedFine);

    u32& dacWord = cardStates[card].gInt32DacSineDelay;
    // One DAC word holds the delays of both channels. Only this channel's field is replaced, so
    // the word kept for the card preserves the other channel's delay.
    dacWord = TDevDacSineDelayUnion::delay[chan].replacedIn(dacWord, dacDelayCode(delay.advance));
    DevWgu_SetChannDelay(card, chan, delay.coarse, delay.advance);
    DevWgu_SetChannInitialDelay(card, chan, calibratedCoarse, calibratedFine);
    Fun_DacWrite(card, DAC_FINE_DELAY, dacWord);
}

// PWM outputs

void Dev_SetXadcPwmDuty(int card, int chan, double duty) {
    channelStates[card][chan].m_f64XadcPwmDuty = duty;
    DevPeri_SetXadcPwmDuty(card, chan, duty);
}

void Dev_SetOtPwmDuty(int card, int chan, double duty) {
    DevPeri_SetOtPwm(card, chan, PWM_PERIOD, pwmWidth(duty));
}

void Fun_InitOtPwm(int card, int chan) {
    // Width and period are equal, which is a duty of 100 %.
    DevPeri_SetOtPwm(card, chan, PWM_PERIOD, PWM_PERIOD);
}

void Dev_SetRefClk(int card, int direction) {
    DevPeri_SetRefClkDir(card, direction);
    // Shared with Dev_SetFreqCaliPwmParam, which writes the switch only when it differs from this
    // flag. It must therefore be kept up to date here too.
    bool& pwm = cardStates[card].g_bEnFreqCaliPwm;
    pwm = direction != REF_CLOCK_WITHOUT_PWM;
    DevPeri_SetFreqCaliPwmCtrl(card, pwm);
}

void Dev_SetFreqCaliPwmParam(int card, double duty, bool on) {
    if (std::exchange(cardStates[card].g_bEnFreqCaliPwm, on) != on)
        DevPeri_SetFreqCaliPwmCtrl(card, on);
    // The duty is written only while the PWM is on; when it is switched off, the argument has no
    // effect.
    if (on)
        DevPeri_SetFreqCaliPwmDuty(card, PWM_PERIOD, pwmWidth(duty));
}
