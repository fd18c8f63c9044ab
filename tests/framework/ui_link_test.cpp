#include "io/client/sync_ui.h"

#include "io/client/ui_batch.h"
#include "platform/sockets.h"
#include "support/front_panel.h"

#include <gmock/gmock.h>

#include <chrono>

using support::Lines;
using testing::ElementsAre;

namespace {

// The probe reads this at each call, so a test chooses whose command is being served by assigning
// it.
int servedSlot = 0;

class UiLink : public testing::Test {
protected:
    UiLink() {
        setServedConnectionProbe([] { return servedSlot; });
        SocketClientThredCreate(0, panel->port());
        // Reports sent before the connection stands could miss the panel, so each test starts only
        // after it does.
        panel->awaitConnections();
    }

    /// Whether a report of `value` for one and the same parameter reaches the panel.
    bool isSent(const UiValue& value) {
        // Empties the panel first, so that only a line caused by this report counts.
        panel->takeLines();
        SyncUI_Parm_Update(SIGN_UI_UPDATE, 1, 1286, value);
        return !panel->takeLines().empty();
    }

    // Optional, so that a test can take the panel away and put a new one on the same port.
    std::optional<support::FrontPanel> panel{std::in_place};
};

TEST(FixedPointText, KeepsEveryDigit) {
    EXPECT_EQ(ll2eFmt(0, 100), "+0.000000000000000E+00");
    EXPECT_EQ(ll2eFmt(999, 1000), "+9.990000000000000E-01");
    EXPECT_EQ(ll2eFmt(-2500, 100), "-2.500000000000000E+01");
    EXPECT_EQ(ll2eFmt(3, 10'000'000'000), "+3.000000000000000E-10");
    // All 19 digits are kept, which a conversion through double would lose.
    EXPECT_EQ(ll2eFmt(std::numeric_limits<s64>::min(), 1), "-9.223372036854775808E+18");
}

TEST_F(UiLink, EachTypeTakesItsOwnForm) {
    // This text tries to close its line and begin a warning of its own. Quotes arrive as
    // apostrophes and the newline as a space, so it remains one field.
    const std::string forged = "a\"]\n[\"301";
    SyncUI_Menu_Update(SIGN_UI_MENU_UPDATE, 1, 1299, true);
    SyncUI_Parm_Update(SIGN_UI_UPDATE, 1, 1288, 2.5);
    SyncUI_Parm_Update(SIGN_UI_UPDATE, 1, 1306, 9000, 100);
    SyncUI_Parm_Update(SIGN_UI_UPDATE, 2, indexed(1305, 3), forged.c_str());
    // A text of this length is left out; the expected lines go straight from 1305 to 1320.
    SyncUI_Parm_Update(SIGN_UI_UPDATE, 2, 1305, std::string(23'000, 'x'));
    // Index 0 is sent as a field of its own, unlike a parameter reported without any index.
    SyncUI_Parm_Range_Update(SIGN_UI_RANGE_UPDATE, 1, indexed(1320, 0), 5, -1, 10'000'000'000);
    SyncUI_ParmLimit(SIGN_UI_PARMLIMIT, 1, indexed(1306, 4), 2586, 9000, 100);
    SyncUI_Warning(SIGN_UI_WARNING, 2764);
    EXPECT_THAT(panel->takeLines(),
                ElementsAre(R"(["201","1","1299","1"])", R"(["202","1","1288","2.500000000000000e+00"])",
                            R"(["202","1","1306","+9.000000000000000E+01"])", R"(["202","2","1305","3","a'] ['301"])",
                            R"(["203","1","1320","0","5","-1","10000000000"])",
                            R"(["302","1","1306","2586","4","+9.000000000000000E+01"])", R"(["301","2764"])"));
}

TEST_F(UiLink, OnlyThePanelsOwnCommandsLeaveValuesOut) {
    EXPECT_TRUE(isSent(50) && isSent(50));

    servedSlot = FRONT_PANEL_SLOT;
    EXPECT_FALSE(isSent(50));
    EXPECT_TRUE(isSent(51));
    SyncUI_Parm_ForceUpdate(true);
    EXPECT_TRUE(isSent(51));
    EXPECT_FALSE(isSent(51)) << "the force flag serves once";
    // Makes the link forget the value held for this parameter, so the same 51 is sent once more.
    SyncUI_Parm_Remove(SIGN_UI_UPDATE, 1, 1286, 0);
    EXPECT_TRUE(isSent(51));

    // The range now counts as what the panel holds. A value from 10 to 100 is left out, while 9 is
    // sent each time.
    SyncUI_Parm_Range_Update(SIGN_UI_RANGE_UPDATE, 1, 1286, 51, 10, 100);
    EXPECT_FALSE(isSent(100)) << "inside the range that the panel holds";
    EXPECT_TRUE(isSent(9) && isSent(9)) << "compared as numbers";
}

TEST_F(UiLink, ABatchHoldsItsLinesBackAndKeepsTheirOrder) {
    {
        const UiBatch outer;
        {
            const UiBatch inner;
            SyncUI_Warning(SIGN_UI_WARNING, 1);
        }
        SyncUI_Warning(SIGN_UI_WARNING, 2);
        // The inner batch has ended by now, yet nothing was sent: only the end of the outermost
        // one releases the lines.
        EXPECT_EQ(panel->takeLines(), Lines{});
    }
    EXPECT_THAT(panel->takeLines(), ElementsAre(R"(["301","1"])", R"(["301","2"])"));
}

TEST_F(UiLink, ARangeIsSentOnlyWhenItChanges) {
    for (const int max : {100, 100, 101})
        SyncUI_Parm_Range_Update(SIGN_UI_RANGE_UPDATE, 1, 1286, 50, 10, max);
    SyncUI_Cache_Clear();
    SyncUI_Parm_Range_Update(SIGN_UI_RANGE_UPDATE, 1, 1286, 50, 10, 101);
    // Of 100, 100 and 101 the repeat is dropped, which leaves two. Clearing the cache makes the
    // unchanged range go out again as the third.
    EXPECT_EQ(panel->takeLines().size(), 3U);
}

TEST_F(UiLink, ARestartedPanelIsFoundAgainAndToldEverything) {
    const auto port = panel->port();
    // Only while the panel's own command is served are repeated values left out. Under any other
    // slot the checks below would pass without proving anything.
    servedSlot = FRONT_PANEL_SLOT;
    ASSERT_TRUE(isSent(1));

    panel.emplace(port);
    EXPECT_TRUE(isSent(2)) << "the line that finds the old connection dead";

    panel.reset();
    // No panel is there to take this 3. It must not be remembered as delivered, or the same value
    // would be left out after the reconnection.
    SyncUI_Parm_Update(SIGN_UI_UPDATE, 1, 1286, 3);
    panel.emplace(port).awaitConnections();
    EXPECT_TRUE(isSent(3));
}

TEST_F(UiLink, APanelThatStopsReadingIsDropped) {
    const auto port = panel->port();
    panel.reset();
    {
        // Listens but never reads, so the 2000 reports of 20,000 characters, 40 million in all,
        // outgrow the socket buffers. It closes at the end of the block, which frees the port for
        // the new panel.
        const platform::Descriptor neverReads = platform::listenTcp(platform::LOOPBACK, port);
        const std::string text(20'000, 'x');
        std::chrono::steady_clock::duration longest{};
        for (int i = 0; i < 2000; ++i) {
            const auto start = std::chrono::steady_clock::now();
            SyncUI_Parm_Update(SIGN_UI_UPDATE, 1, 1305, text);
            // The longest single call is kept, because one long stall would disappear in an
            // average.
            longest = std::max(longest, std::chrono::steady_clock::now() - start);
        }
        EXPECT_LT(longest, std::chrono::seconds(1)) << "a report waits a moment at most";
    }
    panel.emplace(port);
    SyncUI_Warning(SIGN_UI_WARNING, 1);
    panel->awaitConnections();
    EXPECT_TRUE(isSent(1));
}

} // namespace
