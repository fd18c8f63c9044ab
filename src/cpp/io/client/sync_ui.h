// How the services report to the front panel. Each call sends at most one line; none fails or waits for an answer.
// `sid` is the reporting service (the channel, for a source), `mid` a parameter id, `strmid` a text that the panel
// holds.
#pragma once

#include "include/type/types.h"

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

enum TSignUICodeEnum : int {
    SIGN_UI_QUERY = 100,
    SIGN_UI_MENU_UPDATE = 201,
    SIGN_UI_UPDATE = 202,
    SIGN_UI_RANGE_UPDATE = 203,
    SIGN_UI_WARNING = 301,
    SIGN_UI_PARMLIMIT = 302,
    SIGN_UI_ERROR = 400,
    SIGN_UI_COUNTER = 500,
};

/// A parameter id, or with indexed() one element of a list parameter: a harmonic, a sequence item, a tone, a pulse.
struct UiParam {
    constexpr UiParam(int id) : mid(id) {}

    int mid;
    int extra = 0;
    bool hasIndex = false;
};

constexpr UiParam indexed(int mid, int extra) {
    UiParam param(mid);
    param.extra = extra;
    param.hasIndex = true;
    return param;
}

/// A reported value. Its C++ type chooses its form in the line, and no type converts into another's form.
class UiValue {
public:
    /// Flags, integers of any width and enumerators are written as decimal integers.
    template <class T>
    requires std::integral<T> || std::is_enum_v<T>
    constexpr UiValue(T value) : m_form(Form::Integer), m_integer(static_cast<s64>(value)) {}
    constexpr UiValue(f64 value) : m_form(Form::Real), m_real(value) {}
    constexpr UiValue(std::string_view text) : m_form(Form::Text), m_text(text) {}
    constexpr UiValue(const char* text) : UiValue(std::string_view(text)) {}
    UiValue(const std::string& text) : UiValue(std::string_view(text)) {}
    /// Fixed point: `value` counts of 1/`ratio` of the displayed unit; `ratio` is a power of ten.
    constexpr UiValue(s64 value, s64 ratio) : m_form(Form::Fixed), m_integer(value), m_ratio(ratio) {}

    std::string lineText() const;
    /// What the cache compares: the raw integer of a fixed-point value, six decimals of a floating-point one.
    std::string cacheText() const;

private:
    enum class Form { Integer, Real, Text, Fixed };

    Form m_form;
    s64 m_integer = 0;
    s64 m_ratio = 1;
    f64 m_real = 0;
    std::string_view m_text;
};

/// Whether a menu item is enabled or shown. Never cached.
void SyncUI_Menu_Update(TSignUICodeEnum code, int sid, int mid, bool value);
void SyncUI_Menu_Update(TSignUICodeEnum code, int sid, std::string_view key, bool value);

/// A value. While the front panel's own command is served, one that it cannot need is left out.
void SyncUI_Parm_Update(TSignUICodeEnum code, int sid, UiParam mid, const UiValue& value);
void SyncUI_Parm_Update(TSignUICodeEnum code, int sid, UiParam mid, s64 value, s64 ratio);

/// A value with its limits. Left out when it repeats the last one of that parameter.
void SyncUI_Parm_Range_Update(TSignUICodeEnum code, int sid, UiParam mid, const UiValue& value, const UiValue& minValue,
                              const UiValue& maxValue);
void SyncUI_Parm_Range_Update(TSignUICodeEnum code, int sid, UiParam mid, s64 value, s64 minValue, s64 maxValue,
                              s64 ratio);

void SyncUI_Warning(TSignUICodeEnum code, int strmid);

/// A parameter was set to the limit `value`. Never cached.
void SyncUI_ParmLimit(TSignUICodeEnum code, int sid, UiParam mid, int strmid, const UiValue& value);
void SyncUI_ParmLimit(TSignUICodeEnum code, int sid, UiParam mid, int strmid, s64 value, s64 ratio);

/// With true, the next value goes out even if the cache would leave it out.
void SyncUI_Parm_ForceUpdate(bool bForce);

/// Forgets the value of a deleted list element, so that its successor at that index is reported as new.
void SyncUI_Parm_Remove(TSignUICodeEnum code, int sid, int mid, int extra);

void SyncUI_Cache_Clear();

/// The connection slot of the front panel's own command channel.
inline constexpr int FRONT_PANEL_SLOT = 6;

/// Start-up tells the layers below the SCPI engine how to ask it for the slot whose command is being served.
void setServedConnectionProbe(int (*probe)());

/// The slot of the command that is being served, or was served last; 0 before the first.
int servedConnection();

inline bool servingFrontPanel() {
    return servedConnection() == FRONT_PANEL_SLOT;
}

/// Starts the thread that connects to the front panel on 127.0.0.1, now and whenever the link is lost. Lines are
/// dropped while there is no connection. The default scheduler has no priorities, so `s32Prior` has no effect.
void SocketClientThredCreate(int s32Prior, int s32SockPort);

/// `s64Val` / `s64Ratio` in scientific notation with at least `s32FmtLen` - 5 digits: "+1.500000000000000E+03".
std::string ll2eFmt(s64 s64Val, s64 s64Ratio, int s32FmtLen = 21);
