/*
 * Configures a channel's waveform output and keeps a record per channel of what was last sent, so
 * that unchanged values can be skipped. The two waveform functions each build a LevelChange, which
 * takes a snapshot of what differs. They then write gain and offset, switch the signal path, send
 * frequency and phase, and finally let the LevelChange reconnect and resume the output. The
 * callbacks at the end read and drive the same records, so the cached state has to stay true to
 * the hardware.
 */
#include "fgen/ivifgen/BasicWaveform/drvbasicwaveform.h"

#include "fgen/ivifgen/Dev2Drv/dev2drv.h"
#include "fgen/ivifgen/callbacks.h"
#include "fgen/ivifgen/storage.h"
#include "include/type/wave_types.h"
#include "platform/pause.h"

#include <optional>

namespace {

constexpr int NOT_SET = -1; ///< matches no code, so the first configuration writes it
constexpr s64 SQUARE_ENTRY_AMP_COFE = 80000;

// `update` skips a value that equals the cached one, while `write` sends it regardless. `levels`,
// `calibratedAmp` and `limitLink` are plain notes, which the functions below must keep in step by
// hand.
struct BasicRecord : DrvChannel {
    TDrvstruGenericData<bool, IviFgen_AttrDDSStatus_WriteDevice> running{*this};
    TDrvstruGenericData<s64, IviFgen_AttrBasicPhase_WriteDevice> phase{*this};
    TDrvstruGenericData<s64, IviFgen_AttrBasicAmpCofe_WriteDevice> ampCofe{*this};
    TDrvstruGenericData<int, IviFgen_AttrBasicLowAmp_WriteDevice> fineGain{*this, NOT_SET};
    TDrvstruGenericData<int, IviFgen_AttrSquareTrimmerAmplCofe_WriteDevice> squareTrim{*this, NOT_SET};
    TDrvstruGenericData<bool, IviFgen_AttrEnableSquare_WriteDevice> square{*this};
    TDrvstruGenericData<bool, IviFgen_AttrEnablePulse_WriteDevice> pulse{*this};
    TDrvstruGenericData<bool, IviFgen_AttrBasicEnableNoise_WriteDevice> noise{*this};
    TDrvstruGenericData<PulseShape, IviFgen_AttrBasicPulse_WriteDevice> pulseShape{*this};
    ChannelLevels levels{.coarseGain = NOT_SET};
    s64 calibratedAmp = 0;
    bool limitLink = false; ///< the fine gain was last written for the square's path
};

Family<BasicRecord> m_BasicStorage;

struct LevelRequest {
    s64 amp;
    s64 ampCofe;
    s64 offset;
    s64 calOffset;
    bool limitLink = false;
    std::optional<int> squareTrim = std::nullopt; ///< only of a square configuration
};

/// One change of amplitude and offset. What differs is judged against the cache as it was at the outset, so a value
/// that a change of path has written in between is written once more. The square's amplitude coefficient is the
/// exception: entering the square's path writes a coefficient of its own, so the square's is judged against what the
/// hardware holds by then.
class LevelChange {
public:
    // Build this before writing anything, as every comparison here is against the cache. Members
    // are initialised in declaration order, so `m_gain` is ready when the comparisons use it.
    LevelChange(BasicRecord& basic, const LevelRequest& request)
        : m_basic(basic), m_request(request),
          m_gain(IviFgen_AttrAmplGain_ReadCallback(basic.card, basic.channel, request.amp, request.offset,
                                                   request.limitLink)),
          m_wasRunning(basic.running.value()),
          m_wasLive(IviFgen_AttrOutputRelayStatus_ReadCallback(basic.card, basic.channel)),
          m_newRange(m_gain.coarse != basic.levels.coarseGain || m_gain.highRange != basic.levels.highRange),
          m_newFineGain(m_gain.fine != basic.fineGain.value()), m_newAmpCofe(request.ampCofe != basic.ampCofe.value()) {
        basic.levels.amp = request.amp;
    }

    bool wasRunning() const { return m_wasRunning; }
    // Answers from the snapshot, so it is still true for `restore` after writeRange has brought
    // the cache up to date.
    bool opensRelay() const { return m_wasLive && m_newRange; }

    void pauseIfRunning() {
        if (m_wasRunning)
            m_basic.running.write(false);
    }

    void writeFineGain() {
        // A plain `write`, because the path is not part of the cached value: the same gain number
        // on the normal and on the square's path would look unchanged.
        m_basic.fineGain.write(m_gain.fine, m_request.limitLink);
        m_basic.limitLink = m_request.limitLink;
    }

    void writeLevels() {
        if (opensRelay())
            IviFgen_AttrOutputRelayStatus_WriteCallback(m_basic.card, m_basic.channel, false);
        // The square preparation may have paused already; this then repeats the same state.
        // `m_wasRunning` still remembers whether to resume.
        if (m_newFineGain)
            m_basic.running.write(false);

        if (!m_wasLive || opensRelay()) {
            noteOffset();
            writeAmplitude();
            writeRange();
        } else if (m_gain.highRange) {
            // With the relay closed the order matters: on the high range the offset goes before
            // the amplitude, on the low range after it.
            writeOffset();
            writeAmplitude();
        } else {
            writeAmplitude();
            writeOffset();
        }
    }

    /// Brings an output back that was live. One that was not stays paused until it is switched on.
    void restore(bool resume) {
        // Leaves before the relay write, which would otherwise connect an output that was off.
        if (!m_wasLive)
            return;
        IviFgen_AttrOutputRelayStatus_WriteCallback(m_basic.card, m_basic.channel, true);
        if (resume && !m_basic.running.value()) {
            platform::pauseMicroseconds(OUTPUT_SETTLING_US);
            m_basic.running.write(true);
        }
    }

private:
    /// The relay sequence writes it when the relay closes.
    void noteOffset() {
        m_basic.levels.offset = m_request.offset;
        m_basic.levels.calOffset = m_request.calOffset;
    }

    void writeOffset() {
        // Either value is enough to cause a write: an offset that stays 0 still goes out when
        // `calOffset` moves from 100 to 120.
        if (m_request.offset == m_basic.levels.offset && m_request.calOffset == m_basic.levels.calOffset)
            return;
        IviFgen_AttrBasicOffset_WriteDevice(m_basic.card, m_basic.channel, m_request.amp, m_request.offset,
                                            m_request.calOffset);
        noteOffset();
    }

    void writeAmplitude() {
        if (m_request.squareTrim) {
            // Entering the square's path has just written 80000. If 60000 was cached before and is
            // requested again, `m_newAmpCofe` is false, but `update` compares with 80000 and sends
            // 60000.
            m_basic.squareTrim.update(*m_request.squareTrim);
            m_basic.ampCofe.update(m_request.ampCofe);
        } else if (m_newAmpCofe) {
            m_basic.ampCofe.write(m_request.ampCofe);
        }
        if (m_newFineGain)
            writeFineGain();
    }

    void writeRange() {
        if (!m_newRange)
            return;
        IviFgen_AttrBasicHighAmp_WriteDevice(m_basic.card, m_basic.channel, m_gain.coarse, m_gain.highRange);
        m_basic.levels.coarseGain = m_gain.coarse;
        m_basic.levels.highRange = m_gain.highRange;
    }

    BasicRecord& m_basic;
    LevelRequest m_request;
    GainChoice m_gain;
    bool m_wasRunning;
    bool m_wasLive; ///< the relay was closed
    bool m_newRange;
    bool m_newFineGain;
    bool m_newAmpCofe; ///< not used by a square configuration
};

/// The other paths go off before the chosen one is switched on, which it is on every call.
void selectPath(BasicRecord& basic, int waveform) {
    // The pulse case is left out here so that a pulse already running is not switched off and on
    // again.
    if (waveform != BASIC_WAVE_PULSE)
        basic.pulse.update(false);
    switch (waveform) {
    case BASIC_WAVE_SQU:
        basic.noise.update(false);
        basic.square.write(true);
        break;
    case BASIC_WAVE_PULSE:
        basic.square.update(false);
        basic.noise.update(false);
        basic.pulse.write(true);
        break;
    case BASIC_WAVE_NOISE:
        basic.square.update(false);
        basic.noise.write(true);
        break;
    default:
        basic.noise.update(false);
        basic.square.update(false);
    }
}

// Runs before writeLevels and handles one of three cases: entering the square's path, leaving it,
// or a mere change of the pulse switch, which only needs the pause.
void prepareSquarePath(BasicRecord& basic, LevelChange& change, bool enableSquare, bool enablePulse) {
    if (enableSquare || enablePulse)
        basic.noise.update(false);

    // Tests `limitLink` and not `square`, because selectPath can switch the square on while the
    // fine gain is still that of the normal path. Entry is due in that case too.
    if (enableSquare && !basic.limitLink) {
        change.pauseIfRunning();
        basic.ampCofe.write(SQUARE_ENTRY_AMP_COFE);
        change.writeFineGain();
    } else if (!enableSquare && basic.square.value()) {
        change.pauseIfRunning();
        change.writeFineGain();
    } else if (enablePulse != basic.pulse.value()) {
        change.pauseIfRunning();
    }
}

} // namespace

void IviFgen_AttrStandardWaveform_InitCallback(int card) {
    m_BasicStorage.add(card);
}

int IviFgen_BasicDestoryCallback(int card) {
    return m_BasicStorage.remove(card);
}

int IviFgen_ConfigureStandardWaveform(int card, int channel, s64 amp, s64 ampCofe, s64 calOffset, s64 offset, s64 freq,
                                      s64 phase, int waveform) {
    return m_BasicStorage.with(card, channel, [=](BasicRecord& basic) {
        LevelChange change(basic, {.amp = amp, .ampCofe = ampCofe, .offset = offset, .calOffset = calOffset});
        // The last call was for the shaped square. This request has `limitLink` false, so the fine
        // gain returns to the normal path even if its number is the same.
        if (basic.limitLink) {
            change.pauseIfRunning();
            change.writeFineGain();
            basic.ampCofe.write(ampCofe);
        }
        change.writeLevels();
        selectPath(basic, waveform);
        // Has to follow selectPath, since the noise state passed along is the new one.
        IviFgen_AttrBasicFreq_WriteDevice(card, channel, freq, basic.noise.value());
        basic.phase.update(phase);
        // A live output whose range changed is started even if it was paused before.
        // IviFgen_ConfigureSquare resumes only what was running.
        change.restore(change.wasRunning() || change.opensRelay());
    });
}

int IviFgen_ConfigureSquare(int card, int channel, s64 amp, s64 ampCofe, s64 calOffset, s64 offset, s64 freq, s64 phase,
                            f64 enlargeCofe, bool enableSquare, bool enablePulse, int offsetCofe, int squAmplCofe) {
    return m_BasicStorage.with(card, channel, [=](BasicRecord& basic) {
        LevelChange change(basic, {.amp = amp,
                                   .ampCofe = ampCofe,
                                   .offset = offset,
                                   .calOffset = calOffset,
                                   .limitLink = enableSquare,
                                   .squareTrim = squAmplCofe});
        prepareSquarePath(basic, change, enableSquare, enablePulse);
        change.writeLevels();
        IviFgen_AttrBasicFreq_WriteDevice(card, channel, freq, false);
        basic.phase.update(phase);
        basic.square.write(enableSquare);
        basic.pulse.write(enablePulse);
        // These two coefficients have no cache and go out on every call.
        IviFgen_AttrEnlargeSquare_WriteDevice(card, channel, enlargeCofe);
        IviFgen_AttrOffsetCofeSquare_WriteDevice(card, channel, offsetCofe);
        change.restore(change.wasRunning());
    });
}

int IviFgen_ConfigurePulse(int card, int channel, s64 riseEdge, s64 fallEdge, s64 width, s64 freq) {
    return m_BasicStorage.with(card, channel, [=](BasicRecord& basic) {
        // All four values are s64 and matched by position, so a swap would compile; keep the order
        // of PulseShape's members.
        basic.pulseShape.update({riseEdge, fallEdge, width, freq});
    });
}

int IviFgen_ConfigureAmplCal_WriteCallback(int card, int channel, s64 amp) {
    return m_BasicStorage.with(card, channel, [=](BasicRecord& basic) { basic.calibratedAmp = amp; });
}

s64 IviFgen_AttrChanAmplCal_ReadCallback(int card, int channel) {
    const BasicRecord* basic = m_BasicStorage.find(card, channel);
    // An unknown channel gives 0, which looks the same as a calibrated amplitude of 0.
    return basic ? basic->calibratedAmp : 0;
}

ChannelLevels IviFgen_AttrChanAmplOffset_ReadCallback(int card, int channel) {
    const BasicRecord* basic = m_BasicStorage.find(card, channel);
    return basic ? basic->levels : ChannelLevels{};
}

void IviFgen_AttrChanOffset_WriteCallback(int card, int channel, s64 amp, s64 offset, s64 calOffset) {
    // Sends the offset without noting it, so `levels` keeps what the waveform functions last
    // recorded.
    if (m_BasicStorage.find(card, channel))
        IviFgen_AttrBasicOffset_WriteDevice(card, channel, amp, offset, calOffset);
}

int IviFgen_AttrDDSStatus_ReadCallback(int card, int channel) {
    const BasicRecord* basic = m_BasicStorage.find(card, channel);
    // Three outcomes, so not to be used as a plain bool: 1 running, 0 paused, DRV_FAILED for a
    // channel that is not registered.
    return basic ? int{basic->running.value()} : DRV_FAILED;
}

void IviFgen_AttrDDSStatus_WriteCallback(int card, int channel, bool run) {
    m_BasicStorage.with(card, channel, [=](BasicRecord& basic) { basic.running.write(run); });
}
