#include "fgen/dev/Mapped/Board/dev_board_uart.h"

#include "platform/log.h"

namespace {

constexpr const char* PORT_PATH = "/dev/ttyS7";
constexpr uartDepolyInfoStru stUartDepolyInfo{.baudRate = 1'500'000, .dataBits = 8, .parity = 'N', .stopBits = 1};

BoardFrame makeFrame(BoardCommand command) {
    const u8 payload[] = {command.address, command.data};
    return {FRAME_HEAD, command.address, command.data, crc7_mmc(payload), FRAME_TAIL};
}

} // namespace

platform::Descriptor UART_OPen() {
    platform::Descriptor port = platform::openSerialPort(PORT_PATH);
    if (port && uartSetup(port, stUartDepolyInfo) != 0)
        LOG("Cannot set up %s\n", PORT_PATH);
    return port;
}

int uartSetup(const platform::Descriptor& port, const uartDepolyInfoStru& settings) {
    return platform::configureSerialPort(port, settings) ? 0 : -1;
}

int uartDataSeed(const platform::Descriptor& port, std::span<const u8> bytes) {
    return ::write(port.get(), bytes.data(), bytes.size()) == std::ssize(bytes) ? 0 : -1;
}

int uartDataRecv(const platform::Descriptor& port, std::span<u8> bytes) {
    return ::read(port.get(), bytes.data(), bytes.size()) < 0 ? -1 : 0;
}

void Uart_Close(platform::Descriptor& port) {
    port.reset();
}

u8 crc7_mmc(std::span<const u8> bytes) {
    constexpr unsigned POLYNOMIAL = 0x09 << 1; // the remainder is kept in the upper seven bits of a byte
    u8 remainder = 0;
    for (const u8 byte : bytes) {
        remainder ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            remainder = static_cast<u8>((remainder << 1) ^ ((remainder & 0x80) != 0 ? POLYNOMIAL : 0));
    }
    return remainder >> 1;
}

int CheckValidData(const BoardFrame& frame) {
    if (frame.front() != FRAME_HEAD || frame.back() != FRAME_TAIL)
        return -2;
    return frame == makeFrame({frame[1], frame[2]}) ? 0 : -3;
}

int sendBoardCommands(std::initializer_list<BoardCommand> commands) {
    const platform::Descriptor port = UART_OPen();
    if (!port) {
        LOG("open uart fail\n\n");
        return -1;
    }
    for (const BoardCommand command : commands)
        if (uartDataSeed(port, makeFrame(command)) != 0)
            return -1;
    return 0;
}
