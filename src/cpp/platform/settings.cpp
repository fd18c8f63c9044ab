#include "platform/settings.h"

#include "platform/log.h"

#include <arpa/inet.h>
#include <charconv>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace platform {
namespace {

template <class Number>
std::optional<Number> parseNumber(std::string_view text, Number min, Number max) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !(value >= min && value <= max))
        return std::nullopt;
    return value;
}

std::optional<std::uint16_t> parsePort(std::string_view text) {
    return parseNumber<std::uint16_t>(text, 1, 65535);
}

std::optional<double> parseScale(std::string_view text) {
    return parseNumber(text, 0.0, 1000.0);
}

std::optional<unsigned> parseSlots(std::string_view text) {
    if (text == "none")
        return 0;
    unsigned slots = 0;
    for (;;) {
        const size_t comma = text.find(',');
        const auto slot = parseNumber(text.substr(0, comma), 1U, 4U);
        if (!slot)
            return std::nullopt;
        slots |= 1U << *slot;
        if (comma == std::string_view::npos)
            return slots;
        text.remove_prefix(comma + 1);
    }
}

std::optional<std::string> parseAddress(const std::string& text) {
    in_addr address{};
    return inet_pton(AF_INET, text.c_str(), &address) == 1 ? std::optional(text) : std::nullopt;
}

std::optional<std::string> parseFolder(std::string text) {
    text.erase(text.find_last_not_of('/') + 1);
    return text;
}

std::optional<std::string> parseText(const std::string& text) {
    return text;
}

Settings& current() {
    // Never destroyed: detached threads use it until the process ends.
    static Settings& instance = *new Settings([] {
        try {
            return parseSettings([](const char* name) { return std::getenv(name); });
        } catch (const std::invalid_argument& error) {
            failStart("%s", error.what());
        }
    }());
    return instance;
}

} // namespace

Settings parseSettings(const std::function<const char*(const char*)>& lookup) {
    const auto read = [&](const char* name, auto& member, auto parse, const char* expected) {
        const char* text = lookup(name);
        if (text == nullptr || *text == '\0')
            return;
        const auto value = parse(text);
        if (!value)
            throw std::invalid_argument(std::string(name) + " must be " + expected);
        member = *value;
    };
    constexpr const char* port = "a port number from 1 to 65535";

    Settings result;
    read("HARROWMERE_ROOT", result.root, parseFolder, "a folder");
    read("HARROWMERE_CARDS", result.simulatedSlots, parseSlots, "\"none\" or slots from 1 to 4, such as \"3,4\"");
    read("HARROWMERE_DELAY_SCALE", result.delayScale, parseScale, "a number from 0 to 1000");
    read("HARROWMERE_BIND", result.bindAddress, parseAddress, "an IPv4 address");
    read("HARROWMERE_SCPI_PORT", result.scpiPort, parsePort, port);
    read("HARROWMERE_LOCAL_PORT", result.localPort, parsePort, port);
    read("HARROWMERE_VXI_PORT", result.vxiPort, parsePort, port);
    read("HARROWMERE_UI_PORT", result.uiPort, parsePort, port);
    read("HARROWMERE_BEEPER_PORT", result.beeperPort, parsePort, port);
    read("HARROWMERE_FACTORY_PASSWORD", result.factoryPassword, parseText, "a text");
    read("HARROWMERE_TRACE", result.traceFile, parseText, "a file");
    return result;
}

const Settings& settings() {
    return current();
}

void replaceSettings(Settings replacement) {
    current() = std::move(replacement);
}

} // namespace platform
