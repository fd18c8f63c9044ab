#include "platform/settings.h"

#include "platform/descriptor.h"
#include "platform/log.h"

#include <algorithm>
#include <arpa/inet.h>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <netinet/in.h>
#include <span>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {
namespace {

/// Why a value cannot be used. parseSettings() adds the variable and the value.
struct Unusable {
    std::string reason;
};

template <class Number>
std::optional<Number> parseNumber(std::string_view text, Number min, Number max) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !(value >= min && value <= max))
        return std::nullopt;
    return value;
}

std::uint16_t parsePort(const std::string& text) {
    if (const auto port = parseNumber<std::uint16_t>(text, 1, 65535))
        return *port;
    throw Unusable{"it must be a port from 1 to 65535"};
}

double parseScale(const std::string& text) {
    if (const auto scale = parseNumber(std::string_view(text), 0.0, 1000.0))
        return *scale;
    throw Unusable{"it must be a number from 0 to 1000"};
}

unsigned parseSlots(const std::string& given) {
    if (given == "none")
        return 0;
    std::string_view text = given;
    unsigned slots = 0;
    for (;;) {
        const size_t comma = text.find(',');
        const auto slot = parseNumber(text.substr(0, comma), 1U, 4U);
        if (!slot || (slots & 1U << *slot) != 0)
            throw Unusable{R"(it must be "none" or slots from 1 to 4, each named once, such as "3,4")"};
        slots |= 1U << *slot;
        if (comma == std::string_view::npos)
            return slots;
        text.remove_prefix(comma + 1);
    }
}

/// What the interfaces of this machine make of an address.
enum class Held { No, AsItsOwn, AsBroadcast };

/// Asks the kernel's routes, as the listeners will meet them: a datagram socket may not connect to a broadcast address
/// without leave, and an address that no interface holds cannot be bound. Neither sends anything.
Held heldByAnInterface(in_addr address) {
    sockaddr_in endpoint{};
    endpoint.sin_family = AF_INET;
    endpoint.sin_addr = address;
    endpoint.sin_port = htons(9);
    const auto* to = reinterpret_cast<const sockaddr*>(&endpoint);
    const Descriptor datagram(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    if (datagram && ::connect(datagram.get(), to, sizeof endpoint) != 0 && errno == EACCES)
        return Held::AsBroadcast;
    endpoint.sin_port = 0;
    const Descriptor stream(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (stream && ::bind(stream.get(), to, sizeof endpoint) == 0)
        return Held::AsItsOwn;
    if (stream && errno == EADDRNOTAVAIL)
        return Held::No;
    throw Unusable{std::string("the machine cannot say whether an interface holds it: ") + std::strerror(errno)};
}

/// An address that clients reach: all of the machine's, or one that an interface holds as its own. The listeners
/// could also be bound to a multicast or broadcast address, where no connection ever arrives.
std::string parseAddress(const std::string& text) {
    in_addr address{};
    if (::inet_pton(AF_INET, text.c_str(), &address) != 1)
        throw Unusable{"it must be an IPv4 address, such as 127.0.0.1"};
    const std::uint32_t number = ntohl(address.s_addr);
    if (number == INADDR_ANY)
        return text;
    if (IN_MULTICAST(number))
        throw Unusable{"it is a multicast address, to which no client can connect"};
    const Held held = number == INADDR_BROADCAST ? Held::AsBroadcast : heldByAnInterface(address);
    if (held == Held::AsBroadcast)
        throw Unusable{"it is a broadcast address, to which no client can connect"};
    if (held == Held::No)
        throw Unusable{"no interface of this machine holds it"};
    return text;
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
    std::string path;
    if (text.front() != '/') {
        const std::unique_ptr<char, decltype(&std::free)> folder(::getcwd(nullptr, 0), &std::free);
        if (!folder)
            throw Unusable{std::strerror(errno)};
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
            // The kernel goes up from a folder only: through a file it finds nothing.
            struct stat status {};
            if (!resolved.empty() && ::stat(resolved.c_str(), &status) == 0 && !S_ISDIR(status.st_mode))
                throw Unusable{std::strerror(ENOTDIR)};
            resolved.erase(std::min(resolved.rfind('/'), resolved.size()));
            continue;
        }
        std::string next = resolved + "/" + std::string(part);
        const std::unique_ptr<char, decltype(&std::free)> real(::realpath(next.c_str(), nullptr), &std::free);
        if (real)
            next = real.get();
        else if (errno != ENOENT)
            throw Unusable{std::strerror(errno)};
        else if (isLink(next))
            throw Unusable{next + " is a symbolic link to nothing"};
        resolved = next == "/" ? "" : next;
    }
    struct stat status {};
    if (::stat(resolved.empty() ? "/" : resolved.c_str(), &status) == 0 && !S_ISDIR(status.st_mode))
        throw Unusable{std::strerror(ENOTDIR)};
    return resolved;
}

std::string parseText(const std::string& text) {
    return text;
}

/// What the command layer says of a password that SYSTem:FACTory:ENTer? would carry; none until start-up wires it.
FactoryPasswordCarrier& passwordCarrier() {
    static FactoryPasswordCarrier carrier = nullptr;
    return carrier;
}

std::string parsePassword(const std::string& text) {
    const FactoryPasswordCarrier carries = passwordCarrier();
    if (text.size() > MAX_FACTORY_PASSWORD_LENGTH || (carries != nullptr && !carries(text)))
        throw Unusable{
            "SYSTem:FACTory:ENTer? cannot carry it as it stands: a password has 1 to " +
            std::to_string(MAX_FACTORY_PASSWORD_LENGTH) +
            " bytes, no line feed, no blank or control character at either end, no ';' or ',' "
            "outside quotes or parentheses, and no broken block after a '#' first (each byte but these, the quotes and "
            "the parentheses is shown as *, to keep the password out of the log)"};
    return text;
}

/// The password as a refusal shows it: only what the command reads as more than a byte of the text, so that the
/// fault can be seen and the password cannot.
std::string masked(const std::string& text) {
    constexpr std::string_view SYNTAX = ";,#\"'()";
    std::string shown = text;
    for (char& byte : shown) {
        const auto code = static_cast<unsigned char>(byte);
        if (code > ' ' && code != 0x7F && SYNTAX.find(byte) == std::string_view::npos)
            byte = '*';
    }
    return shown;
}

/// The length of the UTF-8 sequence at the start of `text` and the character that it encodes; 0 when it is invalid.
std::pair<size_t, char32_t> decodeUtf8(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text.front());
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || length > text.size())
        return {0, 0};
    char32_t character = length == 1 ? lead : lead & (0x7FU >> length);
    for (size_t index = 1; index < length; ++index) {
        const auto next = static_cast<unsigned char>(text[index]);
        if ((next & 0xC0U) != 0x80U)
            return {0, 0};
        character = character << 6U | (next & 0x3FU);
    }
    constexpr std::array<char32_t, 5> SHORTEST = {0, 0, 0x80, 0x800, 0x10000};
    if (character < SHORTEST.at(length) || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
        return {0, 0};
    return {length, character};
}

/// Control characters, and the blanks and marks that show as a space or not at all, which may stray into a value that
/// was copied from a document.
bool isUnseen(char32_t character) {
    constexpr std::pair<char32_t, char32_t> RANGES[] = {
        {0x00, 0x1F},     {0x7F, 0x9F},     {0xA0, 0xA0},     {0xAD, 0xAD},       {0x1680, 0x1680},
        {0x180E, 0x180E}, {0x2000, 0x200F}, {0x2028, 0x202F}, {0x205F, 0x206F},   {0x3000, 0x3000},
        {0xFEFF, 0xFEFF}, {0x034F, 0x034F}, {0x061C, 0x061C}, {0x115F, 0x1160},   {0x3164, 0x3164},
        {0xFE00, 0xFE0F}, {0xFFA0, 0xFFA0}, {0xFFF0, 0xFFFB}, {0xE0000, 0xE0FFF},
    };
    return std::ranges::any_of(
        RANGES, [&](const auto& range) { return character >= range.first && character <= range.second; });
}

void appendHex(std::string& shown, const char* prefix, std::uint32_t number, int digits) {
    shown += prefix;
    for (int digit = digits - 1; digit >= 0; --digit)
        shown += "0123456789abcdef"[(number >> (4 * digit)) & 0xFU];
}

std::string quoted(std::string_view text) {
    std::string shown = "\"";
    while (!text.empty()) {
        const auto [length, character] = decodeUtf8(text);
        if (length == 0) {
            appendHex(shown, "\\x", static_cast<unsigned char>(text.front()), 2);
            text.remove_prefix(1);
            continue;
        }
        if (character == '"' || character == '\\')
            shown.append("\\").append(1, static_cast<char>(character));
        else if (character == '\n')
            shown += "\\n";
        else if (character == '\r')
            shown += "\\r";
        else if (character == '\t')
            shown += "\\t";
        else if (isUnseen(character) && character < 0x80)
            appendHex(shown, "\\x", character, 2);
        else if (isUnseen(character) && character <= 0xFFFF)
            appendHex(shown, "\\u", character, 4);
        else if (isUnseen(character))
            appendHex(shown, "\\U", character, 8);
        else
            shown += text.substr(0, length);
        text.remove_prefix(length);
    }
    return shown + "\"";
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

/// One of the ports that must differ, and its text where it was set.
struct PortSetting {
    const char* name;
    std::uint16_t port;
    const char* text;
};

/// The service connects to the front panel's listener and the beeper, so a port that it listens on itself, or that
/// both are given, would take the service's own connection for theirs.
void checkPortsDiffer(std::span<const PortSetting> ports) {
    for (size_t later = 1; later < ports.size(); ++later) {
        for (size_t earlier = 0; earlier < later; ++earlier) {
            if (ports[later].port != ports[earlier].port)
                continue;
            // The defaults differ, so at least one of the two is set.
            const PortSetting& refused = ports[later].text != nullptr ? ports[later] : ports[earlier];
            const PortSetting& other = &refused == &ports[later] ? ports[earlier] : ports[later];
            const std::string port = "port " + std::to_string(refused.port);
            const std::string taken = other.text != nullptr
                                          ? std::string(other.name) + " gives " + port + " too"
                                          : port + " is the default of " + other.name + ", which is unset";
            throw std::invalid_argument(
                refusedSetting(refused.name, refused.text, taken + ", and the five ports must all differ"));
        }
    }
}

} // namespace

std::string refusedSetting(std::string_view name, std::string_view value, std::string_view reason) {
    return std::string(name).append(" cannot be ").append(quoted(value)).append(": ").append(reason);
}

std::string refusedRoot(std::string_view reason) {
    const auto& root = settings().rootAsRead;
    if (!root)
        return std::string("HARROWMERE_ROOT is unset, for \"/\": ").append(reason);
    return refusedSetting("HARROWMERE_ROOT", *root, reason);
}

void refuseRoot(std::string_view reason) {
    failStart("%s", refusedRoot(reason).c_str());
}

void refuseArguments(std::span<char* const> arguments) {
    if (arguments.empty())
        return;
    std::string given;
    for (const char* argument : arguments)
        given.append(given.empty() ? "" : " ").append(quoted(argument));
    failStart("takes no arguments, and was given %s: its settings are the environment variables HARROWMERE_ROOT, "
              "HARROWMERE_CARDS and the others that its README lists",
              given.c_str());
}

Settings parseSettings(const std::function<const char*(const char*)>& lookup) {
    // Gives the text that was read, or null where the variable is unset. `shown` gives what a refusal shows of it.
    const auto read = [&](const char* name, auto& member, auto parse, const std::string& unset,
                          std::string (*shown)(const std::string&) = parseText) -> const char* {
        const char* text = lookup(name);
        if (text == nullptr)
            return nullptr;
        try {
            if (*text == '\0')
                throw Unusable{"it is empty: leave it unset for " + unset};
            member = parse(text);
        } catch (const Unusable& unusable) {
            throw std::invalid_argument(refusedSetting(name, shown(text), unusable.reason));
        }
        return text;
    };

    Settings result;
    if (const char* root = read("HARROWMERE_ROOT", result.root, parseRoot, "\"/\""))
        result.rootAsRead = root;
    read("HARROWMERE_CARDS", result.simulatedSlots, parseSlots, "the real SPI device");
    read("HARROWMERE_DELAY_SCALE", result.delayScale, parseScale, "1");
    read("HARROWMERE_BIND", result.bindAddress, parseAddress, "all addresses");
    const std::pair<const char*, std::uint16_t*> portMembers[] = {
        {"HARROWMERE_SCPI_PORT", &result.scpiPort},     {"HARROWMERE_LOCAL_PORT", &result.localPort},
        {"HARROWMERE_VXI_PORT", &result.vxiPort},       {"HARROWMERE_UI_PORT", &result.uiPort},
        {"HARROWMERE_BEEPER_PORT", &result.beeperPort},
    };
    std::vector<PortSetting> ports;
    for (const auto& [name, port] : portMembers) {
        const char* text = read(name, *port, parsePort, std::to_string(*port));
        ports.push_back({name, *port, text});
    }
    checkPortsDiffer(ports);
    read("HARROWMERE_FACTORY_PASSWORD", result.factoryPassword, parsePassword, "none, which refuses every attempt",
         masked);
    read("HARROWMERE_TRACE", result.traceFile, parseText, "no trace");
    return result;
}

void carryFactoryPasswordWith(FactoryPasswordCarrier carrier) {
    passwordCarrier() = carrier;
}

const Settings& settings() {
    return current();
}

void replaceSettings(Settings replacement) {
    current() = std::move(replacement);
}

void refuseSetting(const char* variable, std::string_view inEffect, std::string_view reason) {
    const char* text = std::getenv(variable);
    failStart("%s", refusedSetting(variable, text != nullptr ? std::string_view(text) : inEffect, reason).c_str());
}

} // namespace platform
