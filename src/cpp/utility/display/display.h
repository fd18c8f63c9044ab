#pragma once

#include "fgen/api/fem/api_core.h"
#include "include/type/system_types.h"

#include <array>

/// How many channels the screen shows at once.
enum TDisplayViewEnum : int { VIEW_AUTO, VIEW_SINGLE, VIEW_DUAL, VIEW_FOUR, VIEW_EIGHT };

/// The display service: how the front panel shows things.
class CApiDisplay : public CApiCore, public CSerial {
public:
    static constexpr int BRIGHTNESS_MIN = 1; ///< percent
    static constexpr int BRIGHTNESS_MAX = 100;
    static constexpr int BRIGHTNESS_DEFAULT = 80;

    CApiDisplay(const RString& name, int eId);

    /// Every setting to its default, in the members only.
    void init() override;
    /// The same, and the backlight follows.
    void rst() override;

    ApiStatus ApiDisplay_SetState(bool on);
    ApiStatus ApiDisplay_GetState(bool& on) const { return copyOut(on, m_bState); }
    ApiStatus ApiDisplay_SetBrightness(int percent); ///< clamped
    ApiStatus ApiDisplay_GetBrightness(int& percent) const { return copyOut(percent, m_s32Brightness); }
    ApiStatus ApiDisplay_SetText(const RString& text);
    ApiStatus ApiDisplay_GetText(RString& text) const { return copyOut(text, m_strText); }
    /// API_ERR_LIMIT for a layout with more channels than there are.
    ApiStatus ApiDisplay_SetView(TDisplayViewEnum view);
    ApiStatus ApiDisplay_GetView(TDisplayViewEnum& view) const { return copyOut(view, m_euView); }
    /// Of a screen dump.
    ApiStatus ApiDisplay_SetFormat(TDisplayFormatEnum euFormat);
    ApiStatus ApiDisplay_GetFormat(TDisplayFormatEnum& euFormat) const { return copyOut(euFormat, m_euDispFormat); }

    /// The focus is the utility service's current channel.
    ApiStatus ApiDisplay_SetFocus(ApiChan channel);

    // The units of the channel that has the focus.
    ApiStatus ApiDisplay_SetFreqUnit(TPeriodDisplayEnum euUnit);
    ApiStatus ApiDisplay_SetVoltUnit(TVoltDisplayEnum euUnit);
    ApiStatus ApiDisplay_SetSweepUnit(TSweepDisplayEnum euUnit);
    /// The quantity that is shown is also the one that the pulse holds when its period changes.
    ApiStatus ApiDisplay_SetPulseUnit(TPulseDisplayEnum euUnit);
    ApiStatus ApiDisplay_GetFreqUnit(TPeriodDisplayEnum& euUnit) const;
    ApiStatus ApiDisplay_GetVoltUnit(TVoltDisplayEnum& euUnit) const;
    ApiStatus ApiDisplay_GetSweepUnit(TSweepDisplayEnum& euUnit) const;
    ApiStatus ApiDisplay_GetPulseUnit(TPulseDisplayEnum& euUnit) const;

    ApiStatus ApiDisplay_GetFreqUnit(TPeriodDisplayEnum& euUnit, ApiChan euChannel) const;

    TDisplayFormatEnum m_euDispFormat;
    /// Entry k - 1 is channel k's.
    std::array<TPeriodDisplayEnum, MAX_CHANNELS> m_rateUnit;
    std::array<TVoltDisplayEnum, MAX_CHANNELS> m_voltUnit;
    std::array<TPulseDisplayEnum, MAX_CHANNELS> m_pulseUnit;
    std::array<TSweepDisplayEnum, MAX_CHANNELS> m_sweepUnit;

private:
    void driveBacklight() const;

    bool m_bState;
    int m_s32Brightness;
    RString m_strText;
    TDisplayViewEnum m_euView;
};
