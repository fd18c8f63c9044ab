/*
 * Checks that a screenshot is sent as a length-prefixed block with its bytes unaltered, in the
 * format last selected.
 */
#include "platform/host_detached.h"
#include "scpi/scpifunc/scp_cmdtree.h"
#include "support/scpi_exchange.h"
#include "utility/display/display.h"

#include <gtest/gtest.h>

using namespace std::string_literals;

namespace {

class HostWithScreen : public platform::DetachedHost {
    // The s suffix keeps the NUL, so the picture ends in three bytes that text handling could
    // mistake for an end or a separator.
    std::optional<std::string> captureScreen(std::string_view type) override { return std::string(type) + "\0;\n"s; }
};

TEST(ScreenDump, IsABlockInTheSelectedFormat) {
    platform::replaceHost(std::make_unique<HostWithScreen>());
    CApiDisplay display("DISPLAY", SERV_ID_DISPLAY);
    SCPI_MODULE_CFG_STRU config;
    config.stCmdTree = {&instrumentCommandTree(), 1};
    ASSERT_EQ(SCP_ModuleCfg(config), SCP_OK);
    const s32 slot = SCP_InterfaceAlloc(SCP_LAN_SOCKET, {});

    // The 9 announces nine digits of length: 3 + 3 = 6 bytes. The last newline ends the reply and
    // is not counted.
    EXPECT_EQ(support::exchange(slot, "HCOP:SDUM:DATA?"), "#9000000006png\0;\n\n"s);
    EXPECT_EQ(support::exchange(slot, "HCOP:SDUM:DATA:FORM JPEG;:HCOP:SDUM:DATA?"), "#9000000006jpg\0;\n\n"s);
}

} // namespace
