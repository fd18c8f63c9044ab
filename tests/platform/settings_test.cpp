/*
 * Feeds platform::parseSettings from a map of variables and checks the values it returns or the
 * exception it throws. parse() is the common entry: its lookup yields null for a name the map
 * lacks, so a test lists just the variables it is about. The wording of a refusal is checked
 * apart, by calling platform::refusedSetting directly.
 */
#include "platform/settings.h"
#include "support/temp_root.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <map>

namespace {

platform::Settings parse(const std::map<std::string, std::string>& variables) {
    return platform::parseSettings([&](const char* name) {
        const auto found = variables.find(name);
        // The pointer refers to a string in the map, which outlives the parseSettings call.
        return found != variables.end() ? found->second.c_str() : nullptr;
    });
}

TEST(Settings, UnsetMeansTheRealInstrument) {
    const platform::Settings settings = parse({});
    EXPECT_EQ(settings.root, "");
    EXPECT_FALSE(settings.simulatedSlots);
    EXPECT_FALSE(settings.factoryPassword);
    EXPECT_EQ(settings.delayScale, 1.0);
}

TEST(Settings, ReadsSlotsAndRoot) {
    // Slot numbers become bit positions: 4 and 1 give 16 + 2, which is 0b10010.
    EXPECT_EQ(parse({{"HARROWMERE_CARDS", "4,1"}}).simulatedSlots, 0b10010U);
    EXPECT_EQ(parse({{"HARROWMERE_CARDS", "none"}}).simulatedSlots, 0U);
    EXPECT_EQ(parse({{"HARROWMERE_ROOT", "/"}}).root, "");
}

TEST(Settings, TakesTheRootAsTheKernelFindsIt) {
    namespace fs = std::filesystem;
    const support::TempRoot folder;
    const std::string& top = folder.path();
    fs::create_directory(top + "/real");
    fs::create_directory_symlink(top + "/real", top + "/link");
    const std::string relative = fs::relative(top + "/real", fs::current_path());
    // In the third case new/.. cancels out although new does not exist, link/.. leads from real
    // back to the top, and y/.. drops y, which leaves real/x.
    const std::pair<std::string, std::string> cases[] = {
        {top + "/link/missing/..", top + "/real"},
        {top + "/link//./new/", top + "/real/new"},
        {top + "/new/../link/../real/x/y/..", top + "/real/x"},
        {"./" + relative + "//", top + "/real"},
    };
    for (const auto& [given, root] : cases)
        EXPECT_EQ(parse({{"HARROWMERE_ROOT", given}}).root, root) << given;
}

TEST(Settings, AnUnusableValueNamesItsVariable) {
    // 65536 is one above the largest port, and 3,4,3 names a slot twice.
    const std::pair<std::string, std::string> cases[] = {
        {"HARROWMERE_CARDS", "5"},
        {"HARROWMERE_CARDS", "3,"},
        {"HARROWMERE_DELAY_SCALE", "-1"},
        {"HARROWMERE_DELAY_SCALE", "nan"},
        {"HARROWMERE_SCPI_PORT", "65536"},
        {"HARROWMERE_UI_PORT", "88x"},
        {"HARROWMERE_BIND", "example.org"},
        {"HARROWMERE_CARDS", "3,4,3"},
        {"HARROWMERE_ROOT", ""},
        {"HARROWMERE_ROOT", "/dev/null/x"},
        {"HARROWMERE_FACTORY_PASSWORD", "fourteen-chars"},
    };
    for (const auto& setting : cases) {
        EXPECT_THAT([&] { parse({setting}); },
                    testing::ThrowsMessage<std::invalid_argument>(testing::StartsWith(setting.first)));
    }
}

TEST(Settings, ShowsARefusedValueAsItWasRead) {
    const std::pair<std::string, std::string> cases[] = {
        {"", R"("")"},
        {"a\"b\\c", R"("a\"b\\c")"},
        {"3,4\n\r\t", R"("3,4\n\r\t")"},
        {"\x01\x1f\x7f", R"("\x01\x1f\x7f")"},
        {"\u00e9t\u00e9 \u20ac", "\"\u00e9t\u00e9 \u20ac\""},
        {"\u0085\u00a0\u200b\ufeff", R"("\u0085\u00a0\u200b\ufeff")"},
        // A variation selector and a tag, which show as nothing.
        {"1\ufe0f\U000e0031", R"("1\ufe0f\U000e0031")"},
        // Not UTF-8: a lone byte, a cut sequence, an overlong form and a surrogate.
        {"\xff", R"("\xff")"},
        {"a\xc3", R"("a\xc3")"},
        {"\xc0\xaf", R"("\xc0\xaf")"},
        {"\xed\xa0\x80", R"("\xed\xa0\x80")"},
    };
    for (const auto& [value, shown] : cases)
        EXPECT_EQ(platform::refusedSetting("NAME", value, "why"), "NAME cannot be " + shown + ": why") << shown;
}

TEST(Settings, TakesAnAddressOfTheMachineToBindTo) {
    for (const char* address : {"0.0.0.0", "127.0.0.1", "127.0.0.2"})
        EXPECT_EQ(parse({{"HARROWMERE_BIND", address}}).bindAddress, address);
}

} // namespace
