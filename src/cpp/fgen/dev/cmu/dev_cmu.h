// Register access and sample transport: the only code that calls the hardware-access library.
//
// Until a card has been opened every transfer returns DEV_IO_ERR. A card number that names no board gives
// DEV_PARAMETER_ERR and a failure of the library DEV_READ_ERR or DEV_WRITE_ERR; both are logged here.
#pragma once

#include "fgen/dev/dev_enum.h"
#include "fgen/dev/gl_errno.h"
#include "platform/zhal/zhal_lib_api.h"

#include <span>

/// Tries ten times, a second apart. Whatever the result, the transport is then open for every board.
TDevStatusEm DevCmu_Open(int card);
TDevStatusEm DevCmu_Close(int card);

/// Pauses 50 µs first. `data` is 0 after a failure of the library, and untouched when the library was not asked.
TDevStatusEm DevCmu_ReadReg(int card, u32 address, u32& data);
TDevStatusEm DevCmu_WriteReg(int card, u32 address, u32 data);

/// Selects the card and sends the samples to the byte address in batches of packets.
/// Only the first download allocates.
TDevStatusEm DevCmu_WriteData_SDIO_104package(int card, u32 address, std::span<const u16> samples, ZHAL_DATA_MODE mode);

// Other forms of download. The 2DDR ones raise ddr_wave_down while they last.

/// In compact packets.
TDevStatusEm DevCmu_WriteData_SDIO_package(int card, u32 address, std::span<const u16> samples, ZHAL_DATA_MODE mode);
/// Raw, in one transfer.
TDevStatusEm DevCmu_WriteData(int card, u32 address, std::span<const u16> samples, ZHAL_DATA_MODE mode);
TDevStatusEm DevCmu_WriteData2DDR(int card, u32 address, std::span<const u16> samples);
/// Two samples to a register write.
TDevStatusEm DevCmu_WriteDataSPI(int card, u32 address, std::span<const u16> samples);
TDevStatusEm DevCmu_WriteData2DDRSPI(int card, u32 address, std::span<const u16> samples);

/// While it lives, what is sent to the card goes to its DDR memory.
class DdrDownloadScope {
public:
    explicit DdrDownloadScope(int card);
    DdrDownloadScope(const DdrDownloadScope&) = delete;
    DdrDownloadScope& operator=(const DdrDownloadScope&) = delete;
    ~DdrDownloadScope();

private:
    int m_card;
};
