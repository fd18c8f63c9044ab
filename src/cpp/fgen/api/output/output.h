// The output service of a channel: its relay, load and polarity, and its sync and trigger connector.
#pragma once

#include "fgen/api/fem/api_core.h"
#include "fgen/api/source/range_check.h"
#include "include/type/api_types.h"
#include "include/type/rstring.h"
#include "include/type/signal_types.h"
#include "include/type/units.h"

#include <functional>

class CApiSource;

/// Service 100+k. A setter stores its value, programs the driver, reports to the front panel and passes the change on
/// to the channels that track this one. On a channel that itself follows another, only the on/off operations act.
/// A value out of range is clamped and a refused one is answered with a warning: both succeed. API_ERROR means that
/// a service of the channel is missing, unless said otherwise.
class CApiOutput : public CApiCore, public CSerial {
public:
    static constexpr s64 LOAD_MIN = 1; ///< ohms
    static constexpr s64 LOAD_MAX = 10'000;
    static constexpr s64 LOAD_DEFAULT = SOURCE_IMPEDANCE;
    static constexpr s64 SKEW_MAX = 2'000; ///< 1e-10 s
    static constexpr s64 SKEW_MIN = -SKEW_MAX;
    static constexpr s64 SKEW_RATIO = 10; ///< the front panel shows nanoseconds

    /// Clamps `value` to min..max in place; API_ERROR when it had to.
    static ApiStatus verifys64Limitvalue(s64& value, s64 max, s64 min) {
        const CheckedValue checked = checkValue(value, {min, max});
        value = checked.value;
        return checked.clamped() ? API_ERROR : API_OK;
    }

    /// The trigger output's slope as the front panel numbers it.
    static constexpr s64 shownSlope(TApiTrigSlope slope) { return slope == API_TRIG_LEADING ? 1 : 2; }

    /// `card` is the sub-card slot, 1..4. Touches no hardware.
    CApiOutput(const RString& name, int eId, int card);

    MessageTable getCmdEntry() const override;

    /// Output off and load High-Z, in the members only.
    void init() override;

    /// Always programs and reports, also when the state is unchanged.
    ApiStatus ApiOutput_SetStatus(bool on);
    /// For switching every channel at once: programs only a change, reports nothing, then aligns tracking channels.
    ApiStatus ApiOutput_SetAllStatus(bool on);
    /// Takes the signal off the connector for a moment, or puts it back; neither stored nor reported.
    ApiStatus ApiOutput_SetStatusNotSyncUI(bool on);
    /// Switches both outputs of the card, which carry I and Q.
    ApiStatus ApiOutput_SetStatusIQOpen(bool on);

    /// Ohms, or LOAD_HIGH_Z; amplitude and offset are checked again for it.
    /// API_ERROR for any load but 50 ohms with the output types HBW and AMP.
    ApiStatus ApiOutput_SetHighLoad(s64 load);
    /// Only the finite load that High-Z remembers.
    ApiStatus ApiOutput_SetLoad(s64 load);

    ApiStatus ApiOutput_SetInvert(bool invert);
    ApiStatus ApiOutput_SetDiffState(bool on);
    ApiStatus ApiOutput_SetChannelSkew(s64 skew); ///< 1e-10 s
    ApiStatus ApiOutput_SetDebState(bool on);     ///< de-emphasis; forced off above 500 MHz

    /// Refused, and stored as off, for a signal that has no sync. Leaves the trigger output as it is.
    ApiStatus ApiOutput_SetSyncStatus(bool on);
    ApiStatus ApiOutput_SetSyncPolarity(bool polarity);
    /// Only a sweep or burst that the instrument triggers itself has a trigger output. It displaces the sync output.
    ApiStatus ApiOutput_SetTrigStat(bool on);
    ApiStatus ApiOutput_SetTrigSlope(TApiTrigSlope slope);

    ApiStatus ApiOutput_GetStatus(bool& on) const { return copyOut(on, m_bOnOff); }
    ApiStatus ApiOutput_GetHighLoad(s64& load) const { return copyOut(load, m_s64HighLoad); }
    ApiStatus ApiOutput_GetLoad(s64& load) const { return copyOut(load, m_s64Load); }
    ApiStatus ApiOutput_GetInvert(bool& invert) const { return copyOut(invert, m_bInvert); }
    ApiStatus ApiOutput_GetDiffState(bool& on) const { return copyOut(on, m_bDiffState); }
    ApiStatus ApiOutput_GetChannelSkew(s64& skew) const { return copyOut(skew, m_s64SkewDelay); }
    ApiStatus ApiOutput_GetDebState(bool& on) const { return copyOut(on, m_bDebState); }
    ApiStatus ApiOutput_GetSyncStatus(bool& on) const { return copyOut(on, m_bSync); }
    ApiStatus ApiOutput_GetSyncPolarity(bool& polarity) const { return copyOut(polarity, m_bSyncPolarity); }
    ApiStatus ApiOutput_GetTrigStat(bool& on) const { return copyOut(on, m_bTrig); }
    ApiStatus ApiOutput_GetTrigSlope(TApiTrigSlope& slope) const { return copyOut(slope, m_trigSlope); }

    const s32 m_s32ServId;
    const ApiChan m_ApiChan;
    const s32 m_s32ViCard;     ///< the driver's card, 0..3
    const s32 m_s32IviChannel; ///< the output of that card, 0 or 1

    bool m_bOnOff = false;
    bool m_bDiffState = false;
    s64 m_s64HighLoad = LOAD_HIGH_Z; ///< the load in ohms, or LOAD_HIGH_Z
    s64 m_s64Load = LOAD_DEFAULT;    ///< the last finite load
    s64 m_s64SkewDelay = 0;          ///< 1e-10 s
    bool m_bDebState = true;
    bool m_bInvert = false;
    bool m_bSync = false;
    bool m_bSyncPolarity = false;
    bool m_bTrig = false;
    TApiTrigSlope m_trigSlope = API_TRIG_LEADING;
    bool m_btrigSlope = false; ///< m_trigSlope as the driver takes it: true for the trailing edge

private:
    /// Follower guard, `change`, then the copy to the differential partner. An error of `change` ends it.
    ApiStatus applySetting(const std::function<ApiStatus(CApiSource&)>& change);
    ApiStatus mirrorToPartner() const;

    void switchOn(const CApiSource& source, bool throughNco) const;
    void switchOff(const CApiSource& source) const;
    void switchRelay(const CApiSource& source, s32 output, bool on) const;
    void programConnector(const CApiSource& source, bool polarity, bool arbitrarySync) const;
    void programTriggerOutput(const CApiSource& source);
    void enterDifferential(CApiSource& source);
    PanelParam panel(int id, s64 ratio = PanelParam::PLAIN) const { return {m_s32ServId, id, ratio}; }
};

/// Whether the channel plays the square with fast transitions, which takes a signal path of its own.
bool playsFastSquare(const CApiSource& source);
