// The HARROWMERE_* environment variables. Nothing else in the service reads the environment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

/// The instrument's own ports, which the settings may replace.
enum TSocketPortEnum : std::uint16_t {
    SCPI_PC = 5025,    ///< raw SCPI
    SCPI_PORT = 55155, ///< the front panel's command channel
    UI_PORT = 8888,    ///< the front panel's listener
};

namespace platform {

/// The longest factory password that SYSTem:FACTory:ENTer? passes on to be checked, in bytes.
inline constexpr std::size_t MAX_FACTORY_PASSWORD_LENGTH = 13;

struct Settings {
    std::string root;                       ///< stands for "/": absolute and without links, so empty on the instrument
    std::optional<std::string> rootAsRead;  ///< HARROWMERE_ROOT as it was set, for the lines that refuse it
    std::optional<unsigned> simulatedSlots; ///< bit s: slot s (1..4) holds a simulated card; none: the real SPI bus
    double delayScale = 1.0;                ///< factor on hardware pauses
    std::string bindAddress = "0.0.0.0";    ///< of the SCPI and VXI-11 listeners: IPv4, all or an interface's own
    std::uint16_t scpiPort = SCPI_PC;
    std::uint16_t localPort = SCPI_PORT;
    std::uint16_t vxiPort = 20712;
    std::uint16_t uiPort = UI_PORT;
    std::uint16_t beeperPort = 7777;
    std::optional<std::string> factoryPassword; ///< never logged
    std::string traceFile;                      ///< a path of the host, not below the root; empty for no trace
};

/// Reads the settings through `lookup` (null for an unset variable). An empty value is refused, not taken as unset.
/// Throws std::invalid_argument with the line of refusedSetting() when a value cannot be used.
Settings parseSettings(const std::function<const char*(const char*)>& lookup);

/// Whether SYSTem:FACTory:ENTer?, sent with a password as it stands, hands exactly that text to the check.
using FactoryPasswordCarrier = bool (*)(std::string_view password);

/// Start-up wires the command layer's answer in before the settings are read, so that a factory password that can
/// never be entered is refused. Unwired, only the length is checked.
void carryFactoryPasswordWith(FactoryPasswordCarrier carrier);

/// The settings of this process, read from the environment at the first call. A bad value ends the process.
const Settings& settings();

/// The line that ends a start over a setting: `NAME cannot be "value": reason`. The value is shown as it was read,
/// with quotes, backslashes and what cannot be seen (control characters, invalid UTF-8, blanks other than the space)
/// escaped as in C.
std::string refusedSetting(std::string_view name, std::string_view value, std::string_view reason);

/// The line that ends a start over the root, which names HARROWMERE_ROOT as it was read, such as
/// `HARROWMERE_ROOT cannot be "r": cannot create /home/user/r/tarvo/run: Permission denied`.
std::string refusedRoot(std::string_view reason);

/// Ends a start over the root, with the line of refusedRoot().
[[noreturn]] void refuseRoot(std::string_view reason);

/// Ends a start that was given arguments, before anything is made, bound or printed: the service takes none, and its
/// settings are the environment variables. Returns where there are none.
void refuseArguments(std::span<char* const> arguments);

/// For tests, before any thread uses the settings.
void replaceSettings(Settings replacement);

/// Ends a start that cannot use a setting, with the line `<variable> cannot be "<value>": <reason>`. The value is the
/// text as the environment gives it, or `inEffect` where the variable is unset.
[[noreturn]] void refuseSetting(const char* variable, std::string_view inEffect, std::string_view reason);

} // namespace platform
