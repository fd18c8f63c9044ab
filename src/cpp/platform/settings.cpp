#include "platform/settings.h"

#include "platform/log.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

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
        if (!slot || (slots & 1U << *slot) != 0)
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

bool isLink(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

/// The root as the kernel finds it: absolute, with no link, "." or ".." left in it, so that nothing has to be created
/// to reach it but its own missing folders. Where a part is missing, what follows is taken as written: folders that the
/// service creates are no links. A link to nothing is refused: the kernel cannot follow it to a "..", and no folder can
/// be created through it.
std::string parseRoot(const std::string& text) {
    const auto refuse = [&](const std::string& reason) {
        return std::invalid_argument("HARROWMERE_ROOT cannot be \"" + text + "\": " + reason);
    };
    if (text.empty())
        throw refuse("an empty text is no folder; leave it unset for \"/\"");
    std::string path;
    if (text.front() != '/') {
        const std::unique_ptr<char, decltype(&std::free)> folder(::getcwd(nullptr, 0), &std::free);
        if (!folder)
            throw refuse(std::strerror(errno));
        path = folder.get();
    }
    path.append("/").append(text);

    std::string resolved; // empty for "/"
    for (size_t start = 0; start < path.size();) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = std::string_view(path).substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            resolved.erase(std::min(resolved.rfind('/'), resolved.size()));
            continue;
        }
        std::string next = resolved + "/" + std::string(part);
        const std::unique_ptr<char, decltype(&std::free)> real(::realpath(next.c_str(), nullptr), &std::free);
        if (real)
            next = real.get();
        else if (errno != ENOENT)
            throw refuse(std::strerror(errno));
        else if (isLink(next))
            throw refuse(next + " is a symbolic link to nothing");
        resolved = next == "/" ? "" : next;
    }
    struct stat status {};
    if (::stat(resolved.empty() ? "/" : resolved.c_str(), &status) == 0 && !S_ISDIR(status.st_mode))
        throw refuse(std::strerror(ENOTDIR));
    return resolved;
}

std::optional<std::string> parseText(const std::string& text) {
    return text;
}

std::optional<std::string> parsePassword(const std::string& text) {
    return text.size() <= MAX_FACTORY_PASSWORD_LENGTH ? std::optional(text) : std::nullopt;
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
    const auto read = [&](const char* name, auto& member, auto parse, const std::string& expected) {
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
    if (const char* root = lookup("HARROWMERE_ROOT"))
        result.root = parseRoot(root);
    read("HARROWMERE_CARDS", result.simulatedSlots, parseSlots,
         "\"none\" or slots from 1 to 4, each named once, such as \"3,4\"");
    read("HARROWMERE_DELAY_SCALE", result.delayScale, parseScale, "a number from 0 to 1000");
    read("HARROWMERE_BIND", result.bindAddress, parseAddress, "an IPv4 address");
    read("HARROWMERE_SCPI_PORT", result.scpiPort, parsePort, port);
    read("HARROWMERE_LOCAL_PORT", result.localPort, parsePort, port);
    read("HARROWMERE_VXI_PORT", result.vxiPort, parsePort, port);
    read("HARROWMERE_UI_PORT", result.uiPort, parsePort, port);
    read("HARROWMERE_BEEPER_PORT", result.beeperPort, parsePort, port);
    read("HARROWMERE_FACTORY_PASSWORD", result.factoryPassword, parsePassword,
         "a text of at most " + std::to_string(MAX_FACTORY_PASSWORD_LENGTH) +
             " characters, as SYSTem:FACTory:ENTer? takes none longer");
    read("HARROWMERE_TRACE", result.traceFile, parseText, "a file");
    return result;
}

const Settings& settings() {
    return current();
}

void replaceSettings(Settings replacement) {
    current() = std::move(replacement);
}

void refuseSetting(const char* variable, std::string_view inEffect, std::string_view reason) {
    const char* text = std::getenv(variable);
    const std::string value(text != nullptr ? std::string_view(text) : inEffect);
    failStart("%s cannot be \"%s\": %.*s", variable, value.c_str(), static_cast<int>(reason.size()), reason.data());
}

} // namespace platform
