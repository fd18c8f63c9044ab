/*
 * Checks the bytes that the engine sends back for queries: how answers are joined, how numbers and
 * data blocks are written, and how a host fetches a reply. A test installs a handler body for a
 * query, asks it and compares the whole reply, with its closing newline. The last test leaves ask
 * aside and drives the input queue and the output buffer by hand, so that it can stop between
 * serving and fetching.
 */
#include "engine/engine_test.h"

#include <limits>

using namespace std::string_literals;

namespace {

class Reply : public EngineTest {
protected:
    /// The reply to a query whose handler is `body`.
    std::string replyOf(pFunc body) {
        // The body stays installed after the call. One that captures locals by reference must not
        // be queried again once they are gone.
        instrument.bodies["SOUR:DATA?"] = std::move(body);
        return ask("DATA?");
    }
};

TEST_F(Reply, DeliversEverySuccessfulAnswer) {
    // The output call runs before the error code is added to its result, so this handler writes
    // first and fails afterwards. Its text must vanish from the reply together with its separator.
    instrument.bodies["SOUR:DATA?"] = [] { return SCP_StrOutput("half") + UIP_PARA_INVALID; };
    instrument.bodies["DISP:TEXT?"] = [] { return SCP_OK; };
    EXPECT_EQ(ask("FREQ?;VOLT 1;VOLT?"), "SOUR:FREQ?;SOUR:VOLT?\n");
    EXPECT_EQ(ask("FOO?;FREQ?;DATA?;VOLT?;BAR"), "SOUR:FREQ?;SOUR:VOLT?\n");
    EXPECT_EQ(errorsOf(slot), (Numbers{-113, -109, -113}));
    EXPECT_EQ(ask("SYST:ECHO?"), "\n");
    // An empty answer keeps its place: nothing, a and nothing joined by semicolons give ;a; and
    // not just a.
    EXPECT_EQ(ask("SYST:ECHO?;ECHO? a;ECHO?"), ";a;\n");
    EXPECT_EQ(ask("DISP:TEXT?"), "") << "a query that formats nothing has not answered";
}

// The value is divided by its scale in decimal: -2500 over 1000 is -2.5. The smallest s64 keeps
// all its 19 digits, more than a double could hold.
TEST_F(Reply, WritesScaledIntegersWithoutRounding) {
    const std::tuple<s64, s64, std::string> cases[] = {
        {0, 1, "+0.000000000000000E+00"},
        {1'000'000, 1'000'000, "+1.000000000000000E+00"},
        {999'999, 1'000'000, "+9.999990000000000E-01"},
        {-2500, 1000, "-2.500000000000000E+00"},
        {1, 10'000'000'000, "+1.000000000000000E-10"},
        {123, 1, "+1.230000000000000E+02"},
        {std::numeric_limits<s64>::min(), 100, "-9.223372036854775808E+16"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(replyOf([&] { return SCP_DoubleFormatter(std::get<0>(row), std::get<1>(row), 21); }),
                  std::get<2>(row) + "\n");
}

TEST_F(Reply, RefusesTextBeyondTheFormatBuffer) {
    const std::string text(30'700, 'x');
    // A refused call leaves earlier text alone and the handler may go on. The first call would
    // need 61,400 characters and adds nothing, the second adds 30,700, and the closing 12 still
    // fits behind them. The text given to SCP_Print is not part of the reply.
    const std::string reply = replyOf([&] {
        EXPECT_EQ(SCP_RspFormatter("%s%s", text.c_str(), text.c_str()), -1);
        EXPECT_EQ(SCP_RspFormatter("%s", text.c_str()), 0);
        EXPECT_EQ(SCP_DoubleFormatter(1, 1, 21), -1);
        EXPECT_EQ(SCP_Print("%15d", 1), 15);
        EXPECT_EQ(SCP_Print("%16d", 1), -1);
        return SCP_RspFormatter("%d", 12);
    });
    EXPECT_EQ(reply, text + "12\n");
}

// The header is #9 and nine count digits. Swapping works on whole groups, so abcde becomes badce
// in pairs and dcbae in fours, with the odd byte left in place. Two floats of 14 characters and a
// comma make the count 29.
TEST_F(Reply, RendersBlocks) {
    // These are the bytes of 1.5F, 0x3FC00000, lowest first. The s suffix keeps the leading NULs.
    const std::string oneAndHalf = "\0\0\xC0\x3F"s;
    const std::tuple<std::string, DATA_BLOCK_FMT_TYPE_EN, std::string> cases[] = {
        {"a\n\0"s, DT_8BITS, "#9000000003a\n\0\n"s},
        {"abcde", DT_16BITS, "#9000000005badce\n"},
        {"abcde", DT_32BITS, "#9000000005dcbae\n"},
        {oneAndHalf + oneAndHalf, DT_ASCII_FLOAT, "#9000000029  1.500000e+00,  1.500000e+00\n"},
        {std::string(40'000, 'x'), DT_STRING, std::string(40'000, 'x') + "\n"},
        {"", DT_8BITS, ""},
        {"a", DATA_BLOCK_FMT_TYPE_BUTT, ""},
    };
    for (const auto& row : cases)
        EXPECT_EQ(replyOf([&] { return SCP_RspFmtDataBlock(std::get<0>(row), std::get<1>(row), true); }),
                  std::get<2>(row));
}

TEST_F(Reply, CopiesBlocksWhenTheQueryRunsAndKeepsTheirPlace) {
    static char next;
    // Set on each run, because a static keeps its last value when the test is repeated in one
    // process.
    next = 'a';
    SCPI_MODULE_CFG_STRU config = instrument.config();
    // Returns how many bytes it wrote. The newline it puts last does not show in the reply, where
    // a separator follows the letter directly.
    config.stCallback.pfunUserDefFmtFun = [](DATA_BLOCK_FMT_TYPE_EN, std::span<char> bytes) {
        bytes[0] = next++;
        bytes[1] = '\n';
        return u32{2};
    };
    // Configures the engine a second time, and slot then names the connection opened by this call.
    configure(config);
    instrument.bodies["SOUR:DATA?"] = [] { return SCP_RspFmtDataBlock("..", DT_USER_DEF_01, false); };
    EXPECT_EQ(ask("FREQ?;DATA?;DATA?;VOLT?"), "SOUR:FREQ?;a;b;SOUR:VOLT?\n");
}

TEST_F(Reply, IsFetchedInPiecesAndInterruptedByTheNextMessage) {
    std::array<char, 100> buffer{};
    EXPECT_EQ(SCP_TxData2IOBuf(buffer, slot), SCP_TX_DATA_WAIT_DATA);
    SCP_WriteInputQueue("FREQ?", EOP, slot);
    serveAll();
    // The host takes 4 of the 11 characters. The reported length stays at 11 until the rest has
    // gone and then drops to 0.
    SCP_SetHostFetchLen(4, slot);
    EXPECT_EQ(SCP_TxData2IOBuf(buffer, slot), 4);
    EXPECT_EQ(SCP_GetOutBufLen(slot), 11u);
    EXPECT_EQ(support::fetchReply(slot), ":FREQ?\n");
    EXPECT_EQ(SCP_GetOutBufLen(slot), 0u);
    EXPECT_EQ(SCP_TxData2IOBuf(buffer, slot), SCP_TX_DATA_NO_DATA);
    EXPECT_EQ(SCP_TxData2IOBuf(buffer, 19), SCP_TX_DATA_INVALID_PTR);

    const s32 link = SCP_InterfaceAlloc(SCP_LAN_VXI, {});
    SCP_WriteInputQueue("FREQ?", EOP, link);
    // The second message is queued before the first is served, so the first reply is never handed
    // out. The host gets only the second one, and -410 records the loss.
    SCP_WriteInputQueue("VOLT?", EOP, link);
    SCP_ServeNextMessage();
    EXPECT_EQ(SCP_TxData2IOBuf(buffer, link), SCP_TX_DATA_WAIT_DATA) << "that reply is as good as interrupted";
    serveAll();
    EXPECT_EQ(support::fetchReply(link), "SOUR:VOLT?\n");
    EXPECT_EQ(errorsOf(link), Numbers{-410});
}

} // namespace
