// SYSTem:KEY, which presses the front panel's keys.

#include "scpi/scpifunc/adapter_frame.h"
#include "utility/utility.h"

namespace {

struct Key {
    std::string_view name;
    std::string_view shortName;
};

/// A key's code is its place here.
// clang-format off
constexpr Key KEYS[] = {
    {"SINE", "SIN"},     {"SQUARE", "SQU"},     {"RAMP", "RAMP"},    {"PULSE", "PULS"},   {"NOISE", "NOIS"},
    {"ARB", "ARB"},      {"OUTPUT1", "OUT1"},   {"OUTPUT2", "OUT2"}, {"ALIGN", "ALIG"},   {"TRIGGER", "TRIG"},
    {"DEFAULT", "DEF"},  {"LOCAL", "LOC"},      {"HOME", "HOME"},    {"MENU", "MENU"},    {"LEFT", "LEFT"},
    {"RIGHT", "RIGH"},   {"KNOBLEFT", "CCW"},   {"KNOBRIGHT", "CW"}, {"ENTER", "ENT"},    {"BACKSPACE", "BACK"},
    {"NUMBER0", "N0"},   {"NUMBER1", "N1"},     {"NUMBER2", "N2"},   {"NUMBER3", "N3"},   {"NUMBER4", "N4"},
    {"NUMBER5", "N5"},   {"NUMBER6", "N6"},     {"NUMBER7", "N7"},   {"NUMBER8", "N8"},   {"NUMBER9", "N9"},
    {"POINT", "POIN"},   {"SIGN", "SIGN"},      {"CANCEL", "CANC"},  {"UNITGIGA", "GIGA"}, {"UNITMEGA", "MEGA"},
    {"UNITKILO", "KILO"}, {"UNITMILLI", "MILL"}, {"UNITMICRO", "MICR"}, {"UNITX1", "X1"},
};
// clang-format on
constexpr int KEY_COUNT = std::size(KEYS);

std::optional<int> codeOf(Param param) {
    for (int code = 0; code < KEY_COUNT; ++code) {
        const Key& key = KEYS[code];
        if (isKeyword(param, key.name) || isKeyword(param, key.shortName) || param == std::to_string(code))
            return code;
    }
    return std::nullopt;
}

std::string entryOf(int code) { return "[" + std::string(KEYS[code].name) + "," + std::to_string(code) + "]"; }

} // namespace

s32 SCPISystKeySet(const Command& command) {
    return setParsed<&CApiUtility::ApiUtility_SetKey>(command, codeOf(command[0]));
}

s32 SCPISystKeyQuery(const Command& command) {
    return with<CApiUtility>(command, [](const CApiUtility& utility) {
        const std::optional<int> code = get<&CApiUtility::ApiUtility_GetKey>(utility);
        return replyText(code ? entryOf(*code) : "NO KEYSTROKES");
    });
}

s32 SCPISystKeyCatalogQuery(const Command& /*command*/) {
    std::string catalogue = entryOf(0);
    for (int code = 1; code < KEY_COUNT; ++code)
        catalogue += "," + entryOf(code);
    return replyText(catalogue);
}
