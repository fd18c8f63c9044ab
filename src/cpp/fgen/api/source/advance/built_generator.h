#pragma once

#include "fgen/api/source/range_check.h"

/// The base of the generators that compute their samples on request: multi-pulse, multi-tone and IQ. It keeps the
/// front panel told whether what is loaded still equals the settings.
class BuiltGenerator {
public:
    /// Reports the flag when it changes.
    void SetIsApply(ApiChan channel, bool applied);

    bool m_bIsApply = false;

protected:
    /// The flag's menu item, and the text that announces a finished apply.
    BuiltGenerator(int appliedId, int loadedWarning) : m_appliedId(appliedId), m_loadedWarning(loadedWarning) {}

    /// Stores a setting that the samples depend on. True when it has changed.
    template <class T>
    bool change(T& setting, T value, ApiChan channel) {
        if (setting == value)
            return false;
        SetIsApply(channel, false);
        setting = value;
        return true;
    }

    /// change() to the value within `limits`, and then the notice for the limit that it crossed.
    template <std::signed_integral T>
    void changeWithin(T& setting, T value, ValueRange limits, const PanelParam& param, LimitNotices notices) {
        const TApiVerifyStatusEnum status = verifyRange(value, limits);
        change(setting, value, static_cast<ApiChan>(param.sid));
        param.notify(status, notices, value);
    }

    void announceLoaded(ApiChan channel);

private:
    int m_appliedId;
    int m_loadedWarning;
};
