/*
 * Opens a serial device for writing, then sets its line by reading the termios attributes,
 * changing them and writing them back, so what the code does not name stays as it was.
 */
#include "platform/serial_port.h"

#include "platform/files.h"

#include <fcntl.h>
#include <termios.h>

namespace platform {
namespace {

constexpr struct {
    int baudRate;
    speed_t code;
} SPEEDS[] = {{2400, B2400},     {4800, B4800},     {9600, B9600},       {115200, B115200},  {500000, B500000},
              {576000, B576000}, {921600, B921600}, {1000000, B1000000}, {1500000, B1500000}};

constexpr cc_t READ_TIMEOUT = 10; ///< tenths of a second

void setFlags(tcflag_t& word, tcflag_t flags, bool on) {
    word = on ? word | flags : word & ~flags;
}

} // namespace

Descriptor openSerialPort(std::string_view path) {
    // O_NOCTTY keeps the port from becoming the controlling terminal of the process.
    return Descriptor(::open(hostPath(path).c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
}

bool configureSerialPort(const Descriptor& port, const SerialSettings& settings) {
    termios terminal{};
    if (::tcgetattr(port.get(), &terminal) != 0)
        return false;
    for (const auto& speed : SPEEDS)
        if (speed.baudRate == settings.baudRate)
            ::cfsetspeed(&terminal, speed.code);

    const bool hasParity = settings.parity != 'N';
    // CSIZE is a mask of several bits, so it is cleared first: CS7 set over an earlier CS8 would
    // still read as CS8.
    setFlags(terminal.c_cflag, CSIZE, false);
    setFlags(terminal.c_cflag, CLOCAL | CREAD | (settings.dataBits == 7 ? CS7 : CS8), true);
    setFlags(terminal.c_cflag, PARENB, hasParity);
    // 'E' sets PARENB alone, which means even parity.
    setFlags(terminal.c_cflag, PARODD, settings.parity == 'O');
    setFlags(terminal.c_cflag, CSTOPB, settings.stopBits == 2);
    setFlags(terminal.c_iflag, INPCK | ISTRIP, hasParity);
    setFlags(terminal.c_iflag, ICRNL | INLCR | IXON | IXOFF | IXANY, false);
    setFlags(terminal.c_oflag, OPOST | ONLCR | OCRNL, false);
    setFlags(terminal.c_lflag, ICANON | ECHO | ECHOE | ISIG, false);
    // A read waits without limit for its first byte; VTIME counts only from there.
    terminal.c_cc[VMIN] = 1;
    terminal.c_cc[VTIME] = READ_TIMEOUT;

    ::tcflush(port.get(), TCIFLUSH);
    // TCSANOW does not wait for queued output to drain.
    return ::tcsetattr(port.get(), TCSANOW, &terminal) == 0;
}

} // namespace platform
