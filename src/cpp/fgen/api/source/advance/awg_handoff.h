// The steps that the hand-offs of all advanced waveforms to the driver are made of.
#pragma once

#include "fgen/api/source/advance/awg_format.h"

#include <functional>

/// An edge time as the user sets it (1e-10 s, from 10 % to 90 %) as the hardware takes it (ps, the whole ramp).
s64 driverEdgeTime(s64 edge);

/// The settings of the sample-rate unit.
struct AwgClock {
    TListFilterEnum filter = FILTER_NORNAL;
    s64 rate = 0; ///< µSa/s
    s64 edge = 0; ///< ps: see driverEdgeTime()
};

/// The AWG of one output of a card, both as the driver numbers them.
struct AwgOutput {
    int card;
    int channel;

    void setClock(const AwgClock& clock) const;
    void setArbFlag(bool on) const;
    /// The level after the last segment is always the centre.
    void setWaitLevel(AwgAnalogWaitType level = ANALOG_WAIT_CENTER) const;
    void loadList(std::span<const u16> descriptors) const;
    void loadBlock(std::span<const u16> block) const;
    /// The descriptor, then the block.
    void load(const CApiAwgItem& item) const;
};

/// One hand-off. A generating channel is stopped for the lifetime of the object. With the output type AMP the card's
/// second output is the other half of the channel: it gets every write too, and is stopped and restarted with it.
class AwgHandOff {
public:
    /// Fills the next piece of a file; 0 on success.
    using PieceReader = std::function<int(std::span<s16>)>;

    explicit AwgHandOff(AwgOutput output);
    AwgHandOff(const AwgHandOff&) = delete;
    AwgHandOff& operator=(const AwgHandOff&) = delete;
    ~AwgHandOff();

    /// Calls `writes` for the channel's own output, and then for its other half.
    void write(const std::function<void(const AwgOutput&)>& writes);
    /// Calls `writes` only for the other half, if there is one.
    void mirror(const std::function<void(const AwgOutput&)>& writes);

    /// Streams `count` samples into the memory from its start, a block for each piece. A piece that cannot be read is
    /// loaded as zeros, and the result is then API_ERROR.
    ApiStatus loadPieces(s64 count, const PieceReader& read);

    /// The same for a raw sample file.
    ApiStatus loadRawFile(const AwgFileWave& wave);

private:
    AwgOutput m_output;
    bool m_wasGenerating;
    bool m_otherHalfStopped = false;
};
