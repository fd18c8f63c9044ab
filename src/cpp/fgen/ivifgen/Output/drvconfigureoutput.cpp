/*
 * Switches the output relay of a channel and sets what goes with it: idle level, offsets, sync
 * connector, polarity and skew. Each channel has a record whose cells hold the last settings, and
 * most functions just pass a new value to one cell. The enable functions do more: they read the
 * channel's levels, work out an idle code and hand both to a RelaySwitch, which runs the steps in
 * order with settling pauses between them. The Deb flag, the polarity, the pseudo-differential
 * flag and the zero offsets are therefore best set before the relay is switched, since that is
 * when they are read.
 */
#include "fgen/ivifgen/Output/drvconfigureoutput.h"

#include "fgen/ivifgen/Dev2Drv/dev2drv.h"
#include "fgen/ivifgen/callbacks.h"
#include "fgen/ivifgen/storage.h"
#include "include/type/numeric.h"
#include "platform/pause.h"

#include <cmath>

namespace {

constexpr int IDLE_CODE_MID = 0;
constexpr int IDLE_CODE_TOP = 32767; ///< as a signed DAC code; the bottom is its negative

/// The zero offsets are calibrated for five attenuation ranges, of which the first takes two slots.
constexpr int ATTENUATION_RANGES = 5;

struct OutputRecord : DrvChannel {
    TDrvstruGenericData<bool, IviFgen_AttrOutputRelayStatus_WriteDevice> relay{*this};
    TDrvstruGenericData<int, IviFgen_AttrRunMode_WriteDevice> workMode{*this};
    TDrvstruGenericData<bool, IviFgen_AttrOutputSyncSignalStatus_WriteDevice> sync{*this};
    TDrvstruGenericData<bool, IviFgen_AttrOutputTriggerOutStatus_WriteDevice> triggerOut{*this};
    TDrvstruGenericData<bool, IviFgen_AttrOutputMarkFreqEnableStatus_WriteDevice> marker{*this};
    TDrvstruGenericData<int, IviFgen_AttrOutputMarkLaction_WriteDevice> markerPoint{*this};
    TDrvstruGenericData<bool, IviFgen_AttrOutputPol_WriteDevice> inverted{*this};
    TDrvstruGenericData<bool, IviFgen_AttrOutputSyncGroupStatus_WriteDevice> inSyncGroup{*this};
    TDrvstruGenericData<ChannelSkew, IviFgen_AttrOutputMultiChanSkew_WriteDevice> skew{*this};
    TDrvstruGenericData<bool, IviFgen_AttrOutputAmpDiff_WriteDevice> pseudoDifferential{*this};
    bool deb = false;
    std::array<s64, ATTENUATION_RANGES + 1> m_ZeroCalAmp{}; ///< 1e-7 V; by coarse gain, plus 1 in the high range
};

Family<OutputRecord> m_OutputStorage;

/// The DAC code that gives 0 V within offset ± amp / 2, or the end of that span which is nearest to it.
int idleCodeAtZeroVolts(s64 amp, s64 offset) {
    // Places 0 V within the span as a fraction of it, scaled to the codes -32767 to 32767. With
    // amp 14 and offset 5 the span is -2 to 12, so 2 / 14 * 65534 is about 9362 and the code about
    // -23405. The sums saturate so that extreme levels cannot wrap round and change sign.
    const s64 bottom = saturatingSubtract(offset, amp / 2);
    if (saturatingAdd(offset, amp / 2) < 0)
        return IDLE_CODE_TOP;
    if (bottom > 0)
        return -IDLE_CODE_TOP;
    // After the two tests above, a zero amplitude gets here only with a zero offset; returning now
    // avoids dividing by zero.
    if (amp <= 0)
        return IDLE_CODE_MID;
    return toInteger<int>(std::abs(static_cast<f64>(bottom)) / static_cast<f64>(amp) * (2 * IDLE_CODE_TOP)) -
           IDLE_CODE_TOP;
}

/// One switch of the relay. The output is at 0 V whenever the contacts move: by the zero offset or, with the Deb flag,
/// by the idle code.
struct RelaySwitch {
    OutputRecord& output;
    ChannelLevels levels;
    s64 liveAmp; ///< the amplitude that goes with the working offset
    int debIdleCode;

    int run(bool on) const {
        // Asking for the state the relay already has writes nothing and is reported as DRV_FAILED,
        // so callers cannot read that result as a missing channel only.
        if (on == output.relay.value())
            return DRV_FAILED;
        // Written before either sequence starts, because open() stops the DDS as its first step.
        IviFgen_SetIdleLevel_WriteDevice(output.card, output.channel, output.deb ? debIdleCode : IDLE_CODE_MID);
        on ? close() : open();
        return DRV_OK;
    }

    void close() const {
        if (!output.deb) {
            writeZeroOffset();
            settle();
        }
        IviFgen_AttrChanOffset_WriteCallback(output.card, output.channel, liveAmp, levels.offset, levels.calOffset);
        settle();
        output.relay.write(true);
        if (output.deb)
            settle();
    }

    void open() const {
        IviFgen_AttrDDSStatus_WriteCallback(output.card, output.channel, false);
        if (output.deb)
            settle();
        output.relay.write(false);
        settle();
        writeZeroOffset();
    }

    /// A gain that is not set yet, or has no calibrated range, gets 0.
    void writeZeroOffset() const {
        // Coarse gain 2 uses slot 2, or slot 3 in the high range. Gain 5 in the high range would
        // be slot 6, past the end, and so gets 0. The sum is made in 64 bits so that a large gain
        // cannot overflow before the range test.
        const s64 slot = s64{levels.coarseGain} + (levels.highRange ? 1 : 0);
        const s64 zero = slot >= 0 && slot < std::ssize(output.m_ZeroCalAmp) ? output.m_ZeroCalAmp[slot] : 0;
        IviFgen_AttrChanOffset_WriteCallback(output.card, output.channel, levels.amp, 0, zero);
    }

    static void settle() { platform::pauseMicroseconds(OUTPUT_SETTLING_US); }
};

// Sync takes precedence: when both signals are asked for, the connector carries sync and the sweep
// marker is not looked at.
void selectSyncSignal(OutputRecord& output, bool sync, bool triggerOut, bool sweepMarker, int markerPoint) {
    const auto setMode = [&](TDevSyncModeEnum mode) {
        IviFgen_AttrOutputSyncSignalMode_WriteDevice(output.card, output.channel, mode);
    };
    if (sync && triggerOut) {
        output.sync.update(true);
        setMode(DEV_SYNC_MODE_SYNC);
        output.triggerOut.assume(false);
    } else if (sync) {
        setMode(sweepMarker ? DEV_SYNC_MODE_MARKER : DEV_SYNC_MODE_SYNC);
        output.sync.update(true);
        output.marker.update(sweepMarker);
        if (sweepMarker)
            output.markerPoint.update(markerPoint);
    } else if (!triggerOut) {
        // Both cells stand for the one enable of the connector.
        output.sync.write(false);
        output.triggerOut.assume(false);
    } else if (!sweepMarker) {
        setMode(DEV_SYNC_MODE_TRIG_OUT);
        output.triggerOut.update(true);
    }
}

} // namespace

void IviFgen_AttrOutput_InitCallback(int card) {
    m_OutputStorage.add(card);
}

int IviFgen_OutputDestoryCallback(int card) {
    return m_OutputStorage.remove(card);
}

// An unknown channel reads as false, just like an open relay.
bool IviFgen_AttrOutputRelayStatus_ReadCallback(int card, int channel) {
    const OutputRecord* output = m_OutputStorage.find(card, channel);
    return output && output->relay.value();
}

// Runs the full switching sequence instead of writing the relay alone, and drops the result.
void IviFgen_AttrOutputRelayStatus_WriteCallback(int card, int channel, bool on) {
    IviFgen_ConfigureOutputEnable(card, channel, on);
}

int IviFgen_ConfigureOutputEnable(int card, int channel, bool on) {
    OutputRecord* output = m_OutputStorage.find(card, channel);
    if (!output)
        return DRV_FAILED;
    ChannelLevels levels = IviFgen_AttrChanAmplOffset_ReadCallback(card, channel);
    // The calibrated amplitude replaces the one read with the levels, so the idle code, the zero
    // offset and the working offset are all based on it.
    levels.amp = IviFgen_AttrChanAmplCal_ReadCallback(card, channel);

    // Each output of a pseudo-differential pair carries half of the amplitude, but the whole offset.
    const s64 outputs = output->pseudoDifferential.value() ? 2 : 1;
    // Doubling the offset has the same effect as halving the amplitude. With amp 1000 and offset
    // 100 each output spans -150 to 350, and the doubled offset gives -300 to 700: in both, 0 V
    // lies 30 % of the way up.
    const int idleCode = idleCodeAtZeroVolts(levels.amp, saturatingMultiply(levels.offset, outputs));
    // Inversion flips the sign of the code. The range is symmetrical, so the negated code still
    // fits.
    return RelaySwitch{*output, levels, levels.amp / outputs, output->inverted.value() ? -idleCode : idleCode}.run(on);
}

int IviFgen_ConfigureFastTranOutputEnable(int card, int channel, bool on) {
    OutputRecord* output = m_OutputStorage.find(card, channel);
    if (!output)
        return DRV_FAILED;
    const ChannelLevels levels = IviFgen_AttrChanAmplOffset_ReadCallback(card, channel);
    // Takes the amplitude as read, without the calibrated value or the pseudo-differential
    // halving. The idle code is always the bottom one and is used only if the Deb flag is set.
    return RelaySwitch{*output, levels, levels.amp, -IDLE_CODE_TOP}.run(on);
}

int IviFgen_ConfigureOutputSyncSignal(int card, int channel, bool sync, bool triggerOut, bool polarity,
                                      bool sweepMarker, int markerPoint, bool arbSync) {
    return m_OutputStorage.with(card, channel, [=](OutputRecord& output) {
        IviFgen_AttrOutputArbSyncSignalStatus_WriteDevice(card, channel, arbSync);
        selectSyncSignal(output, sync, triggerOut, sweepMarker, markerPoint);
        IviFgen_AttrOutputSyncPolStatus_WriteDevice(card, channel, polarity);
    });
}

int IviFgen_ConfigureOutputDiffEnable(int card, int channel, bool enable) {
    return m_OutputStorage.with(card, channel,
                                [=](OutputRecord&) { IviFgen_AttrOutputDiff_WriteDevice(card, channel, enable); });
}

int IviFgen_ConfigureOutputAmpDiffEnable(int card, int channel, bool enable) {
    // IviFgen_ConfigureOutputEnable reads this cell, so the halved amplitude is worked out at the
    // next relay switch.
    return m_OutputStorage.with(card, channel, [=](OutputRecord& output) { output.pseudoDifferential.write(enable); });
}

int IviFgen_ConfigureOutputDebEnable(int card, int channel, bool enable) {
    // Only stored; it selects the idle code and the order of steps at the next relay switch.
    return m_OutputStorage.with(card, channel, [=](OutputRecord& output) { output.deb = enable; });
}

int IviFgen_ConfigureIdleLevel(int card, int channel, int code) {
    // The next relay switch writes the idle level again and replaces this code.
    return m_OutputStorage.with(card, channel,
                                [=](OutputRecord&) { IviFgen_SetIdleLevel_WriteDevice(card, channel, code); });
}

int IviFgen_ConfigureCalZeroOffset(int card, int channel, int range, s64 offset) {
    return m_OutputStorage.with(card, channel, [=](OutputRecord& output) {
        // Range 0 fills slots 0 and 1, so the lowest gain finds the same offset in both ranges.
        // Each later range fills the slot one above its number, up to range 4 in slot 5; other
        // ranges are ignored.
        if (range == 0)
            output.m_ZeroCalAmp[0] = offset;
        if (range >= 0 && range < ATTENUATION_RANGES)
            output.m_ZeroCalAmp[range + 1] = offset;
    });
}

int IviFgen_ConfigureWorkMode(int card, int channel, int workMode) {
    return m_OutputStorage.with(card, channel, [=](OutputRecord& output) { output.workMode.update(workMode); });
}

int IviFgen_ConfigureOutputSyncGroupStatus(int card, int channel, bool member) {
    return m_OutputStorage.with(card, channel, [=](OutputRecord& output) { output.inSyncGroup.update(member); });
}

int IviFgen_ConfigureOutputAlignStatus(int card, int channel, bool align) {
    return m_OutputStorage.with(card, channel, [=](OutputRecord&) {
        // The adapter takes neither card nor channel, so the two arguments only select the record.
        // False writes nothing.
        if (align)
            IviFgen_AttrOutputAlignStatus_WriteDevice();
    });
}

int IviFgen_ConfigureAttrOutputPolarity(int card, int channel, bool inverted) {
    return m_OutputStorage.with(card, channel, [=](OutputRecord& output) { output.inverted.update(inverted); });
}

int IviFgen_ConfigureAttrOutputChannelDelay(int card, int channel, int coarse, int fine) {
    // Both parts travel as one ChannelSkew, so a change in either sends the pair.
    return m_OutputStorage.with(card, channel, [=](OutputRecord& output) { output.skew.update({coarse, fine}); });
}
