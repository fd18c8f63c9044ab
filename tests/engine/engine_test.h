/*
 * Sets the engine up with a small command set, runs messages on one connection and compares the
 * handler calls and error numbers with expected lists. Configuration has to come first, because
 * asking and reading errors both use the slot it opens.
 */
#pragma once

#include "support/scpi_exchange.h"
#include "support/small_instrument.h"

#include <gmock/gmock.h>

using Texts = std::vector<std::string>;
using Numbers = std::vector<int>;

/// The engine with the small command set and one open connection. Messages run on the test's thread.
class EngineTest : public testing::Test {
protected:
    struct Case {
        std::string message;
        Texts calls;
        Numbers errors = {};
    };

    EngineTest() { configure(instrument.config()); }

    void configure(const SCPI_MODULE_CFG_STRU& config) {
        ASSERT_EQ(SCP_ModuleCfg(config), SCP_OK);
        slot = SCP_InterfaceAlloc(SCP_LAN_SOCKET, {});
    }

    std::string ask(std::string_view message) const { return support::exchange(slot, message); }

    static void serveAll() {
        while (SCP_ServeNextMessage()) {
        }
    }

    static Numbers errorsOf(s32 connection) {
        Numbers numbers;
        for (const std::string& row : support::takeErrors(connection))
            numbers.push_back(std::stoi(row));
        // Each row starts with its number, and stoi stops at the comma after it, so
        // -113,"Undefined header..." gives -113.
        return numbers;
    }

    // Calls and errors are taken after each message, so no case sees leftovers of the one before.
    void expectCases(const std::vector<Case>& cases) {
        for (const Case& each : cases) {
            SCOPED_TRACE(each.message.substr(0, 80));
            ask(each.message);
            EXPECT_EQ(instrument.takeCalls(), each.calls);
            EXPECT_EQ(errorsOf(slot), each.errors);
        }
    }

    support::SmallInstrument instrument;
    s32 slot = -1;
};
