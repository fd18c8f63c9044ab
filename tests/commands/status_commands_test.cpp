/*
 * Runs the status commands in sequence on one connection and follows their effect on the event
 * register, its enable mask, the status byte and the error queue. The steps build on each other,
 * since reading the events clears them.
 */
#include "scpi/scpifunc/scpiParseCom/common_commands.h"
#include "support/scpi_exchange.h"
#include "support/small_instrument.h"

#include <gtest/gtest.h>

namespace {

TEST(StatusCommands, ReportAndClearTheConnectionsEvents) {
    support::SmallInstrument instrument;
    SCP_ModuleCfg(instrument.config());
    const s32 slot = SCP_InterfaceAlloc(SCP_LAN_SOCKET, {});
    const auto run = [&](void (*body)()) {
        // Running the body as a command's handler lets it act for the connection that sent the
        // command.
        instrument.bodies["SOUR:DATA"] = [body] {
            body();
            return SCP_OK;
        };
        return support::exchange(slot, "DATA");
    };

    run([] { IEEE488_ESE_Excu(16); });
    run([] { IEEE488_SRE_Excu(32); });
    run(IEEE488_OPC_Excu);
    EXPECT_EQ(run(IEEE488_STB_Query_Excu), "+0\n");
    // The refused 2 adds event 16 to the 1 from OPC, hence 17 below. The mask of 16 lets it
    // through, so the status byte is 64 + 32 + 4 = 100.
    run([] { IEEE488_PSC_Excu(2); });
    EXPECT_EQ(run(IEEE488_STB_Query_Excu), "+100\n") << "service request, event summary and error queue";
    EXPECT_EQ(run(IEEE488_ESR_Query_Excu), "+17\n");
    EXPECT_EQ(run(IEEE488_STB_Query_Excu), "+4\n");
    EXPECT_EQ(readScpiErrMsg(100), "-222,\"Data out of range\"\n");

    support::exchange(slot, "FOO");
    // CLS empties the events and the error queue, but the enable mask stays at 16.
    run(IEEE488_CLS_Excu);
    EXPECT_EQ(run(IEEE488_ESR_Query_Excu), "+0\n");
    EXPECT_EQ(run(SCPI_SYST_ERR_Query_Excu), "0,\"No error\"\n");
    EXPECT_EQ(run(IEEE488_ESE_Query_Excu), "+16\n");
}

} // namespace
