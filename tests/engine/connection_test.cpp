/*
 * Tests how messages travel from a connection to the instrument and how their failures show up in
 * errors and status registers. Text is queued for a slot in pieces, becomes a message when its end
 * arrives, and runs when the queue is served. The instrument records the calls it gets, which the
 * tests compare with the commands sent. The last tests cover handler results, the error queue and
 * the summary bits.
 */
#include "engine/engine_test.h"

#include <thread>

namespace {

using Connections = EngineTest;
using Status = EngineTest;

// There is no slot to pass: the registers are those SCP_ServedRegs() returns, the same set the
// summary test writes to.
u32 served(SCP_REGS_EN reg) {
    return SCP_RegsRead(SCP_ServedRegs(), SCP_REGS_OPT_READ_ALL, reg);
}

TEST_F(Connections, LanNeverTakesAFixedSlot) {
    // The list starts with the fixture's own slot and ends with the -1 of the first refusal. Slots
    // 1, 2 and 6 are missing although everything else is used up; 6 then goes to the bus
    // connection, and a second one gets nothing.
    Numbers slots{slot};
    while (slots.back() >= 0)
        slots.push_back(SCP_InterfaceAlloc(SCP_LAN_VXI, {}));
    EXPECT_EQ(slots, (Numbers{0, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, -1}));
    EXPECT_EQ(SCP_InterfaceAlloc(SCP_BUS, {}), 6);
    EXPECT_EQ(SCP_InterfaceAlloc(SCP_BUS, {}), -1);
    EXPECT_EQ(SCP_InterfaceAlloc(SCP_USB_NO_TMC_HDR, {}), -1);
}

TEST_F(Connections, MessagesOfAClosedOneRunAndNeverReachItsSuccessor) {
    SCP_WriteInputQueue("FOO;VOLT 1;VOLT?", EOP, slot);
    // This piece never gets an end, so it is dropped when the connection closes. The complete
    // message before it still runs.
    SCP_WriteInputQueue("VOLT 2", NORMAL_PKT, slot);
    SCP_InterfaceFree(slot);
    EXPECT_EQ(SCP_WriteInputQueue("VOLT 3", EOP, slot), UIP_INTERFACE_TYPE);
    // The slot can't be given out again while a message of its old owner is waiting; it becomes
    // free after serveAll().
    EXPECT_NE(SCP_InterfaceAlloc(SCP_LAN_SOCKET, {}), slot);
    serveAll();
    EXPECT_EQ(instrument.takeCalls(), (Texts{"SOUR:VOLT(1)", "SOUR:VOLT?"}));

    ASSERT_EQ(SCP_InterfaceAlloc(SCP_LAN_SOCKET, {}), slot);
    // Neither the error from FOO nor the reply to VOLT? may be left behind for the new owner.
    EXPECT_EQ(ask("SYST:ERR?"), "0,\"No error\"\n");
}

// FREQ runs first because its end came before that of VOLT, though VOLT was begun earlier. The
// discard removes FOO, and an empty piece with an end closes "VO" and "LT 2" into one message.
TEST_F(Connections, PiecesBecomeMessagesInTheOrderOfTheirEnds) {
    const s32 other = SCP_InterfaceAlloc(SCP_BUS, {});
    SCP_WriteInputQueue("FOO", NORMAL_PKT, slot);
    SCP_WriteInputQueue({}, DISCARD_PKT_IND, slot);
    SCP_WriteInputQueue("VO", NORMAL_PKT, slot);
    SCP_WriteInputQueue("FREQ 1", EOP, other);
    SCP_WriteInputQueue("LT 2", NORMAL_PKT, slot);
    SCP_WriteInputQueue({}, EOP, slot);
    serveAll();
    EXPECT_EQ(instrument.takeCalls(), (Texts{"SOUR:FREQ(1)", "SOUR:VOLT(2)"}));
}

TEST_F(Connections, AnOverlongMessageIsDroppedToItsEnd) {
    const std::string half(300'000, ' ');
    EXPECT_EQ(SCP_WriteInputQueue(half, NORMAL_PKT, slot), SCP_OK);
    EXPECT_EQ(SCP_WriteInputQueue(half, NORMAL_PKT, slot), SCP_IN_BUF_OVERFLOW);
    // "VOLT 1" still belongs to the overlong message, so it is swallowed and its end reports -363.
    // The message after it runs normally.
    expectCases({{"VOLT 1", {}, {-363}}, {"VOLT 2", {"SOUR:VOLT(2)"}}});
}

TEST_F(Connections, AFloodIsRefusedWithoutShuttingOthersOut) {
    int taken = 0;
    while (SCP_WriteInputQueue("*OPC", EOP, slot) == SCP_OK)
        ++taken;
    // One connection gets 199 messages in, and another can still add one, which makes the 200
    // calls counted below.
    EXPECT_EQ(taken, 199);
    EXPECT_EQ(SCP_WriteInputQueue("*OPC", EOP, SCP_InterfaceAlloc(SCP_BUS, {})), SCP_OK);
    serveAll();
    EXPECT_EQ(instrument.takeCalls().size(), 200U);

    SCP_WriteInputQueue("*OPC", EOP, slot);
    EXPECT_EQ(SCP_ClearInQueue(slot), 1U);
    EXPECT_FALSE(SCP_ServeNextMessage());

    const std::string large = "*OPC" + std::string(300'000, ' ');
    EXPECT_EQ(SCP_WriteInputQueue(large, EOP, slot), SCP_OK);
    // Size is limited as well as number: a second message of about 300 kB doesn't fit while the
    // first is waiting, and fits once that has been served.
    EXPECT_EQ(SCP_WriteInputQueue(large, EOP, slot), SCP_IN_BUF_FULL);
    serveAll();
    EXPECT_EQ(SCP_WriteInputQueue(large, EOP, slot), SCP_OK);
}

TEST_F(Connections, AnAbortEndsOnlyItsOwnRunningMessage) {
    const s32 usb = SCP_InterfaceAlloc(SCP_USB_WITH_TMC_HDR, {});
    // The handler aborts the USB slot while a message is running, whichever connection sent it.
    // Sent from the first slot, the trailing *OPC still runs.
    instrument.bodies["SYST:HOLD"] = [&] {
        SCP_SetAbortFlg(usb);
        return SCP_OK;
    };
    expectCases({{"SYST:HOLD;*OPC", {"SYST:HOLD", "*OPC"}}});
    // The cases now go out over USB, so the abort hits its own message and the last *OPC is
    // skipped. The next message runs in full, so the abort does not linger.
    slot = usb;
    expectCases({{"*OPC;SYST:HOLD;*OPC", {"*OPC", "SYST:HOLD"}}, {"*OPC;*OPC", {"*OPC", "*OPC"}}});
}

TEST_F(Connections, ACommandWaitsUntilTheOneBeforeHasReportedItsEnd) {
    Texts events;
    std::jthread worker;
    const std::vector<parseKeywordNodeStru> nodes{{"SLOW", "SLOW", SCP_NO_NODE, 1, 0, false, false, true},
                                                  {"NEXT", "NEXT", SCP_NO_NODE, SCP_NO_NODE, 1, false, false, true}};
    const auto finish = [&](const char* name) {
        events.emplace_back(name);
        SCP_ExecuteDoneNotify();
        return SCP_OK;
    };
    // Returns SCP_OK at once and reports the end 30 ms later from another thread. If the engine
    // took the return for the end, "next" would be recorded before "slow".
    const auto finishLater = [&] {
        worker = std::jthread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            finish("slow");
        });
        return SCP_OK;
    };
    const std::vector<pFunc> handlers{finishLater, [&] { return finish("next"); }};
    EXPECT_EQ(SCP_SelectCmdTree(1), SCP_CMD_SET_NOT_AVALIABLE);
    // Set number 0 is taken already, and set 1 can't be selected before it is registered.
    EXPECT_EQ(SCP_RegisterCmdSet(0, {1, handlers, nodes}), SCP_REG_CMD_SET_CONFLICT);
    ASSERT_EQ(SCP_RegisterCmdSet(1, {1, handlers, nodes}), SCP_OK);
    ASSERT_EQ(SCP_SelectCmdTree(1), SCP_OK);
    ask("SLOW;NEXT");
    EXPECT_EQ(events, (Texts{"slow", "next"}));
}

TEST_F(Status, ResultsBecomeRows) {
    // Results from 0xB0000 to 0xB0000 + 127 can raise an error row; one below that block or just
    // above it raises none. The *OPC runs in all cases, so a failing command doesn't end its
    // message.
    const std::pair<s32, Numbers> cases[] = {
        {1, {-295}},       {2, {-109}},         {0x2000C, {-109}},      {0xB0000, {-109}},
        {0xB0001, {-109}}, {0xB0002, {-109}},   {0xB0000 + 56, {-222}}, {0xB0000 + 127, {-800}},
        {0xB0000 - 1, {}}, {0xB0000 + 128, {}}, {0xB0000 + 129, {}},
    };
    for (const auto& row : cases) {
        instrument.bodies["SOUR:DATA"] = [&] { return row.first; };
        expectCases({{"DATA;*OPC", {"SOUR:DATA", "*OPC"}, row.second}});
    }
    // The rows queue codes of several classes, but execution error is the only bit set at the end.
    EXPECT_EQ(served(SCP_ESR), 1U << SCP_EVT_EXECUTION_ERROR);
}

TEST_F(Status, AnErrorQueueIsItsConnectionsOwnAndEndsWithTheOverflowRow) {
    const s32 other = SCP_InterfaceAlloc(SCP_BUS, {});
    support::exchange(other, "SYST");
    // More errors than the queue holds: 20 entries remain, 19 of them -113, and the last is
    // replaced by -350. With the one error of the other connection the total is 21.
    for (int i = 0; i < 25; ++i)
        ask("FOO");
    EXPECT_EQ(SCP_GetErrNum(other), 1U);
    EXPECT_EQ(SCP_GetGeneralErrNum(), 21);
    EXPECT_EQ(served(SCP_STB), 1U << SCP_STB_ERROR_QUEUE);

    Numbers expected(19, -113);
    expected.push_back(-350);
    EXPECT_EQ(errorsOf(slot), expected);
    // Reading the queue empty clears the summary bit in the status byte, while the event bits of
    // both error classes stay.
    EXPECT_EQ(served(SCP_STB), 0U);
    EXPECT_EQ(served(SCP_ESR), 1U << SCP_EVT_COMMAND_ERROR | 1U << SCP_EVT_DEVICE_ERROR);
}

TEST_F(Status, SummariesClimbToTheStatusByte) {
    SCP_REGS_INFO_STRU& regs = SCP_ServedRegs();
    // The event is set before anything is enabled. The summary must be worked out again when an
    // enable is written, or the 8 would never appear below. Both levels above are enabled first,
    // so the lowest enable is the last link.
    SCP_setEvtRegUnitBit(regs, g_stRegQuesStatInstIsum2, 0);
    SCP_writeEnRegUnitAll(regs, g_stRegQuesStat, 1 << 13);
    SCP_writeEnRegUnitAll(regs, g_stRegQuesStatInst, 1 << 2);
    EXPECT_EQ(served(SCP_STB), 0U);
    SCP_writeEnRegUnitAll(regs, g_stRegQuesStatInstIsum2, 1);
    EXPECT_EQ(served(SCP_STB), 8U);
    SCP_writeEvtRegUnitAll(regs, g_stRegQuesStatInstIsum2, 0);
    EXPECT_EQ(served(SCP_STB), 0U);

    SCP_writeEnRegUnitAll(regs, g_stRegStatByte, 0xFFF);
    // The register keeps 8 bits, and bit 6 can't be set: FFF becomes FF, less 40, which is BF.
    EXPECT_EQ(served(SCP_SRE), 0xBFU);
}

} // namespace
