/*
 * Checks the frames sent to the board controller by reading them back from a named pipe that sits
 * where the serial port would be. A frame is 0xFA, a command, a value, a CRC and 0xAF. The fixture
 * opens the reading end before a test sends, so a refused request shows as an empty read.
 */
#include "fgen/dev/Mapped/Board/dev_board_led.h"
#include "fgen/dev/Mapped/Board/dev_board_power.h"
#include "fgen/dev/Mapped/Board/dev_board_uart.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

using Bytes = std::vector<u8>;

/// A pipe stands for the serial port.
class BoardControllerTest : public testing::Test {
protected:
    BoardControllerTest() {
        root.adopt();
        root.write("/dev/other", "");
        ::mkfifo(port.c_str(), 0600);
        // Without O_NONBLOCK this open would wait for a writer.
        controller.reset(::open(port.c_str(), O_RDONLY | O_NONBLOCK));
    }

    Bytes received() const {
        Bytes bytes(64);
        // An empty pipe gives 0 or -1; both become an empty list.
        bytes.resize(static_cast<size_t>(std::max<ssize_t>(0, ::read(controller.get(), bytes.data(), bytes.size()))));
        return bytes;
    }

    support::TempRoot root;
    // Built from root, so it must be declared after it.
    const std::string port = root.onHost("/dev/ttyS7");
    platform::Descriptor controller;
};

TEST_F(BoardControllerTest, AColourSendsTheMasksOfAllGroups) {
    // The id has the group in its high byte and one bit in its low byte: 0x0180 is bit 0x80 of
    // group 1. That bit stays in the frames of the next call.
    EXPECT_EQ(DevBoardLed_SetColor(0x0180, 2), 0);
    EXPECT_EQ(received(), (Bytes{0xFA, 1, 0x80, 0x4A, 0xAF, 0xFA, 2, 0, 0x16, 0xAF, 0xFA, 3, 0, 0x1D, 0xAF}));
    EXPECT_EQ(DevBoardLed_SetColor(0x0301, 1), 0);
    EXPECT_EQ(received(), (Bytes{0xFA, 1, 0x80, 0x4A, 0xAF, 0xFA, 2, 0, 0x16, 0xAF, 0xFA, 3, 1, 0x14, 0xAF}));

    int value = 0;
    DevBoardLed_GetColor(0x0180, value);
    EXPECT_EQ(value, 2);
    DevBoardLed_Init();
    DevBoardLed_GetCounts(value);
    EXPECT_EQ(value, 0);
}

TEST_F(BoardControllerTest, PowerOffIsSentTwice) {
    EXPECT_EQ(DevBoardPower_SetPowerOff(1), 0);
    EXPECT_EQ(received(), (Bytes{0xFA, 5, 1, 0x2E, 0xAF, 0xFA, 5, 1, 0x2E, 0xAF}));
}

TEST_F(BoardControllerTest, BadRequestsAndAMissingPortAreRefused) {
    // In turn: negative, group 0, no bit, two bits, a bit that group 3 lacks, and group 4.
    for (const int id : {-1, 0x0001, 0x0100, 0x0103, 0x0302, 0x0401})
        EXPECT_EQ(DevBoardLed_SetColor(id, 1), -1) << id;
    EXPECT_EQ(DevBoardLed_SetColor(0x0101, 3), -1);
    EXPECT_EQ(DevBoardPower_SetPowerOff(3), -1);
    EXPECT_EQ(DevBoardPower_SetSystemPowerOff(0x04FF), -1);
    EXPECT_EQ(received(), Bytes{});

    ::unlink(port.c_str());
    // The reader is still open, but with the path gone the sender finds no port to open.
    EXPECT_EQ(SetAllLedOn(), -1);
    EXPECT_EQ(DevBoardLed_SetColor(0x0101, 1), -1);
    EXPECT_EQ(DevBoardLed_WriteVendor(1), -1);
}

TEST(BoardFrame, IsCheckedForItsEndsAndItsCrc) {
    EXPECT_EQ(CheckValidData({0xFA, 0xFF, 4, 0x38, 0xAF}), 0);
    EXPECT_EQ(CheckValidData({0xFA, 5, 1, 0x2E, 0xAE}), -2);
    EXPECT_EQ(CheckValidData({0xFA, 5, 1, 0x2F, 0xAF}), -3);
}

} // namespace
