/*
 * Keeps the settings of every modulation kind for each channel and decides which of them go to the
 * hardware now and which are only stored. Each public function goes through configure(), which
 * finds the channel's record, builds a short-lived Modulation for one kind and calls one of its
 * setters. A setter first stores the new value, then writes it if it changed and the kind's rule
 * in KINDS lets it through. What was held back is written by restoreModulator() when the kind is
 * switched on.
 */
#include "fgen/ivifgen/Modulation/drvconfigureMod.h"

#include "fgen/ivifgen/Dev2Drv/dev2drv.h"
#include "fgen/ivifgen/Sweep/drvconfiguresweep.h"
#include "fgen/ivifgen/callbacks.h"
#include "fgen/ivifgen/storage.h"
#include "include/type/signal_types.h"

#include <algorithm>
#include <utility>

namespace {

// What was last asked of one kind on one channel. It is kept while the kind is off, and the
// defaults count as the old values when the first call is compared.
struct Settings {
    bool enabled = false;
    bool external = false;
    bool noise = false;
    bool inverted = false; ///< the key polarity
    bool dssc = false;     ///< AM only
    s64 rate = 0;
    s64 amount = 0;  ///< depth, deviation, ratio or hop value
    s64 baseAmp = 0; ///< ASK only
};

/// When a kind's amount reaches the hardware.
enum class Amount {
    WhileOn,   ///< a change, while the kind is on; it sets the amplitude of the carrier too
    OnChange,  ///< a change, while the kind may use the modulator
    EveryCall, ///< changed or not, while it may: the word depends on the pulse period, and so comes before the rate
    Hop,       ///< a change, at any time: a keying kind has registers of its own for it
};

// One row of KINDS: the mode to select, the rule for the amount and the function that writes it. A
// new kind needs its row at the position of its TModTypeEnum value, because the enum is the index.
struct Kind {
    TDevModuModeEnum mode;
    Amount rule;
    void (*writeAmount)(int card, int channel, const Settings& settings);
};

// Wraps an adapter that takes a plain amount so that it has the same signature as writeAmDepth,
// which needs two settings. The adapter is a template argument, so each instance is an ordinary
// function that fits the pointer in Kind.
template <auto Write>
void amountTo(int card, int channel, const Settings& settings) {
    Write(card, channel, settings.amount);
}

// Depth and carrier suppression go out in one call, so a change of either one rewrites both.
void writeAmDepth(int card, int channel, const Settings& settings) {
    IviFgen_AttrModulationAmDepthAndDSSC_WriteDevice(card, channel, settings.amount, settings.dssc);
}

// clang-format off
/// By TModTypeEnum.
constexpr std::array<Kind, MOD_NONE> KINDS = {{
    {DEV_MODU_AM,  Amount::WhileOn,   writeAmDepth},
    {DEV_MODU_FM,  Amount::OnChange,  amountTo<IviFgen_AttrModulationFMFreqOffset_WriteDevice>},
    {DEV_MODU_PM,  Amount::OnChange,  amountTo<IviFgen_AttrModulationPMPhaseOffset_WriteDevice>},
    {DEV_MODU_SUM, Amount::WhileOn,   amountTo<IviFgen_AttrModulationSumRatio_WriteDevice>},
    {DEV_MODU_ASK, Amount::Hop,       amountTo<IviFgen_AttrModulationASKHopAmp_WriteDevice>},
    {DEV_MODU_FSK, Amount::Hop,       amountTo<IviFgen_AttrModulationFSKHopFreq_WriteDevice>},
    {DEV_MODU_PSK, Amount::Hop,       amountTo<IviFgen_AttrModulationPSKHopPhase_WriteDevice>},
    {DEV_MODU_PWM, Amount::EveryCall, amountTo<IviFgen_AttrModulationPWMDutyOffset_WriteDevice>},
}};
// clang-format on

struct ModulationRecord : DrvChannel {
    // Indexed by TModTypeEnum like KINDS, and sized from it so that the two cannot drift apart.
    std::array<Settings, KINDS.size()> kinds{};
};

Family<ModulationRecord> m_ModStorage;

/// One kind of one channel.
class Modulation {
public:
    // The type is used as an index unchecked, so it must be below MOD_NONE. The right to the
    // modulator is worked out once, before the setter changes anything. With FM on, an FM object
    // gets true and an AM object false; with all kinds and the sweep off, every kind gets true and
    // its settings can be written ahead of the switch-on.
    Modulation(ModulationRecord& record, TModTypeEnum type)
        : m_card(record.card), m_channel(record.channel), m_kind(KINDS[type]), m_settings(record.kinds[type]),
          m_mayUseModulator(m_settings.enabled || (std::ranges::none_of(record.kinds, &Settings::enabled) &&
                                                   !IviFgen_AttrSweepEnableStatus_ReadCallback(m_card, m_channel))) {}

    // Does not look at the other kinds: switching off writes DEV_MODU_NONE whatever their flags
    // say. When changing kinds, switch the old one off before the new one on, or the late
    // switch-off clears the new mode.
    void setEnabled(bool enable) {
        if (std::exchange(m_settings.enabled, enable) == enable)
            return;
        // The registers are loaded before the mode is selected, so the kind does not start with
        // the rate or amount of the one before it.
        if (enable)
            restoreModulator();
        write(IviFgen_AttrModulationMode_WriteDevice, enable ? m_kind.mode : DEV_MODU_NONE);
        write(IviFgen_AttrModulationEnableStatus_WriteDevice, enable);
        // The source may have been changed while another kind had the modulator, when setSource
        // only stored it.
        if (enable)
            write(IviFgen_AttrExtModulationStatus_WriteDevice, m_settings.external);
    }

    void setSource(int source) {
        if (source != MOD_SOURCE_INTERNAL && source != MOD_SOURCE_EXTERNAL)
            return;
        // change() has to stand on the left of &&: it stores the value as well as comparing it,
        // and must run even when the modulator is not free. The same holds for the other
        // conditions of this form.
        if (change(m_settings.external, source == MOD_SOURCE_EXTERNAL) && m_mayUseModulator)
            write(IviFgen_AttrExtModulationStatus_WriteDevice, m_settings.external);
    }

    void setAnalog(s64 rate, s64 amount, bool dssc, int shape) {
        setSignal(rate, shape == MOD_WAVE_NOISE);
        // Two separate statements, because joining the calls with || would skip storing the second
        // value whenever the first had changed.
        const bool newAmount = change(m_settings.amount, amount);
        const bool newCarrier = change(m_settings.dssc, dssc);
        const bool due = newAmount || newCarrier || m_kind.rule == Amount::EveryCall;
        // A new AM depth with AM off is only stored, even if the modulator is free, while a new FM
        // deviation is written at once in that case.
        if (due && (m_kind.rule == Amount::WhileOn ? m_settings.enabled : m_mayUseModulator))
            writeAmount();
    }

    // The hop and base values are written on change even if the kind is off or another kind is
    // running. The polarity register is shared, so it waits for the right to the modulator.
    void setKeyed(s64 rate, s64 hop, s64 baseAmp, bool inverted) {
        setSignal(rate, false);
        if (change(m_settings.amount, hop))
            writeAmount();
        // FSK and PSK pass 0, which is also the default, so this write never happens for them.
        if (change(m_settings.baseAmp, baseAmp))
            write(IviFgen_AttrModulationASKInitAmp_WriteDevice, baseAmp);
        if (change(m_settings.inverted, inverted) && m_mayUseModulator)
            write(IviFgen_AttrModulationKeyPolarity_WriteDevice, inverted);
    }

private:
    /// Stores the value; true when it is a new one.
    template <class T>
    static bool change(T& setting, T value) {
        // exchange() returns the old value: storing 5 over 3 gives true, and storing 5 again gives
        // false.
        return std::exchange(setting, value) != value;
    }

    void write(auto adapter, auto... values) const { adapter(m_card, m_channel, values...); }
    void writeRate() const { write(IviFgen_AttrModulationRate_WriteDevice, m_settings.rate, m_settings.noise); }
    void writeNoise() const { write(IviFgen_AttrModulationEnableNoise_WriteDevice, m_settings.noise); }
    void writeAmount() const { m_kind.writeAmount(m_card, m_channel, m_settings); }

    /// The internal modulating signal. Noise has a rate word of its own.
    void setSignal(s64 rate, bool noise) {
        // With an external source the rate and noise flag of the call are dropped, not stored.
        // After a return to the internal source the last internal values still apply until the
        // next call.
        if (m_settings.external)
            return;
        // The rate adapter takes the noise flag too, so a new flag means writing the rate again.
        // Going from 1000 without noise to 2000 with noise writes 1000 here and then 2000 below,
        // both with the flag set.
        if (change(m_settings.noise, noise) && m_mayUseModulator) {
            writeNoise();
            writeRate();
        }
        if (change(m_settings.rate, rate) && m_mayUseModulator)
            writeRate();
    }

    /// Writes all that another kind or the sweep may have left in the shared registers.
    void restoreModulator() const {
        if (m_kind.rule == Amount::EveryCall)
            writeAmount();
        writeRate();
        // Hop amounts are left out here because setKeyed has already written each change to them.
        if (m_kind.rule == Amount::Hop)
            write(IviFgen_AttrModulationKeyPolarity_WriteDevice, m_settings.inverted);
        else if (m_kind.rule != Amount::EveryCall)
            writeAmount();
        writeNoise();
    }

    int m_card;
    int m_channel;
    const Kind& m_kind;
    // Refers into the channel's record, so what a setter stores outlives this temporary object.
    Settings& m_settings;
    bool m_mayUseModulator; ///< it is on, or nothing else is
};

// Builds a new Modulation on each call, so the right to the modulator always reflects the current
// state of the other kinds and the sweep.
int configure(int card, int channel, TModTypeEnum type, auto setter, auto... values) {
    return m_ModStorage.with(card, channel,
                             [=](ModulationRecord& record) { (Modulation(record, type).*setter)(values...); });
}

} // namespace

void IviFgen_AttrModulation_InitCallback(int card) {
    m_ModStorage.add(card);
}

int IviFgen_ModulationDestoryCallback(int card) {
    return m_ModStorage.remove(card);
}

int IviFgen_ConfigureAMEnable(int card, int channel, bool enable) {
    return configure(card, channel, MOD_AM, &Modulation::setEnabled, enable);
}

int IviFgen_ConfigureFMEnable(int card, int channel, bool enable) {
    return configure(card, channel, MOD_FM, &Modulation::setEnabled, enable);
}

int IviFgen_ConfigurePMEnable(int card, int channel, bool enable) {
    return configure(card, channel, MOD_PM, &Modulation::setEnabled, enable);
}

int IviFgen_ConfigureSUMEnable(int card, int channel, bool enable) {
    return configure(card, channel, MOD_SUM, &Modulation::setEnabled, enable);
}

int IviFgen_ConfigurePWMEnable(int card, int channel, bool enable) {
    return configure(card, channel, MOD_PWM, &Modulation::setEnabled, enable);
}

int IviFgen_ConfigureASKEnable(int card, int channel, bool enable) {
    return configure(card, channel, MOD_ASK, &Modulation::setEnabled, enable);
}

int IviFgen_ConfigureFSKEnable(int card, int channel, bool enable) {
    return configure(card, channel, MOD_FSK, &Modulation::setEnabled, enable);
}

int IviFgen_ConfigurePSKEnable(int card, int channel, bool enable) {
    return configure(card, channel, MOD_PSK, &Modulation::setEnabled, enable);
}

int IviFgen_ConfigureAMSource(int card, int channel, int source) {
    return configure(card, channel, MOD_AM, &Modulation::setSource, source);
}

int IviFgen_ConfigureFMSource(int card, int channel, int source) {
    return configure(card, channel, MOD_FM, &Modulation::setSource, source);
}

int IviFgen_ConfigurePMSource(int card, int channel, int source) {
    return configure(card, channel, MOD_PM, &Modulation::setSource, source);
}

int IviFgen_ConfigureSUMSource(int card, int channel, int source) {
    return configure(card, channel, MOD_SUM, &Modulation::setSource, source);
}

int IviFgen_ConfigurePWMSource(int card, int channel, int source) {
    return configure(card, channel, MOD_PWM, &Modulation::setSource, source);
}

int IviFgen_ConfigureASKSource(int card, int channel, int source) {
    return configure(card, channel, MOD_ASK, &Modulation::setSource, source);
}

int IviFgen_ConfigureFSKSource(int card, int channel, int source) {
    return configure(card, channel, MOD_FSK, &Modulation::setSource, source);
}

int IviFgen_ConfigurePSKSource(int card, int channel, int source) {
    return configure(card, channel, MOD_PSK, &Modulation::setSource, source);
}

int IviFgen_ConfigureAMInternal(int card, int channel, s64 rate, bool dssc, s64 depth, int shape) {
    return configure(card, channel, MOD_AM, &Modulation::setAnalog, rate, depth, dssc, shape);
}

// The false is the carrier flag, which only AM uses. It equals the default and so never counts as
// a change.
int IviFgen_ConfigureFMInternal(int card, int channel, s64 rate, s64 deviation, int shape) {
    return configure(card, channel, MOD_FM, &Modulation::setAnalog, rate, deviation, false, shape);
}

int IviFgen_ConfigurePMInternal(int card, int channel, s64 rate, s64 deviation, int shape) {
    return configure(card, channel, MOD_PM, &Modulation::setAnalog, rate, deviation, false, shape);
}

int IviFgen_ConfigureSUMInternal(int card, int channel, s64 rate, s64 ratio, int shape) {
    return configure(card, channel, MOD_SUM, &Modulation::setAnalog, rate, ratio, false, shape);
}

int IviFgen_ConfigurePWMInternal(int card, int channel, s64 rate, s64 widthDeviation, int shape) {
    return configure(card, channel, MOD_PWM, &Modulation::setAnalog, rate, widthDeviation, false, shape);
}

int IviFgen_ConfigureASKInternal(int card, int channel, s64 rate, s64 hopAmp, s64 baseAmp, bool inverted) {
    return configure(card, channel, MOD_ASK, &Modulation::setKeyed, rate, hopAmp, baseAmp, inverted);
}

int IviFgen_ConfigureFSKInternal(int card, int channel, s64 rate, s64 hopFreq, bool inverted) {
    return configure(card, channel, MOD_FSK, &Modulation::setKeyed, rate, hopFreq, 0, inverted);
}

int IviFgen_ConfigurePSKInternal(int card, int channel, s64 rate, s64 hopPhase, bool inverted) {
    return configure(card, channel, MOD_PSK, &Modulation::setKeyed, rate, hopPhase, 0, inverted);
}
