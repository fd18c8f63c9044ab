// The cards' sample memories: downloads, the links that carry them and the DDR controller's calibration.
#include "fgen/dev/Runtime/fgen_dev.h"

#include "fgen/dev/Mapped/Calibration/ddr_calibration.h"
#include "fgen/dev/Mapped/Calibration/ppu_calibration.h"
#include "fgen/dev/Mapped/SysCtrl/dev_sysctrl.h"
#include "fgen/dev/Runtime/facade_state.h"
#include "fgen/dev/cmu/dev_cmu.h"
#include "fgen/dev/dev_reg_map.h"
#include "platform/log.h"
#include "platform/pause.h"

namespace {

constexpr int DDR_POLLS = 10;
constexpr s64 DDR_POLL_PAUSE = 800; ///< µs

/// False when the link has seen a CRC error.
bool send(int card, u32 address, std::span<const u16> samples) {
    DevCmu_WriteData_SDIO_104package(card, address, samples, DATA_NORMAL);
    return !ppu_crc_check(card, CARD_DATA_LINK);
}

/// A CRC error costs one calibration of the links and one more attempt.
void download(int card, u32 address, std::span<const u16> samples) {
    if (send(card, address, samples))
        return;
    // This clears the CRC record as well, so that the second check judges the second attempt and
    // not the first.
    Dev_FgenPPUInit(card);
    if (!send(card, address, samples))
        LOG("Card %d: CRC error again in the download to 0x%08x\n", card, address);
}

// Tables of fixed length go out whole or not at all. A short one is dropped with a log entry,
// which also keeps first() within the span; samples beyond the length are left off.
void downloadTable(int card, u32 address, std::span<const u16> samples, size_t length) {
    if (samples.size() < length)
        LOG("Card %d: the table for 0x%08x has %zu samples, not %zu\n", card, address, samples.size(), length);
    else
        download(card, address, samples.first(length));
}

// Loads the tap settings for the calibration. Dev_FgenDDRInit calls this while the calibration is
// held in reset, so that they are in place when it starts.
void Fun_InitDdrSkipTap(int card, int chan, const TDevDDRCalStru& taps) {
    DevDdrCali_SetDdrCalPoCoarseTap(card, chan, taps.po_coarse_tap);
    DevDdrCali_SetDdrCalPoStg3Taps(card, chan, taps.po_stg3_taps);
    DevDdrCali_SetDdrCalPoStg2Taps(card, chan, taps.po_stg2_taps);
    DevDdrCali_SetDdrCalPiStg2Taps(card, chan, taps.pi_stg2_taps);
    DevDdrCali_SetDdrCalIdelayTaps(card, chan, taps.idelay_taps);
    DevDdrCali_SetDdrCalDeviceTemp(card, chan, taps.cal_device_temp);
}

} // namespace

// Downloads

void Dev_SetBasicWave(int card, int chan, std::span<const u16> samples) {
    downloadTable(card, gu32WaveformRegAddrTable[chan].afg_basic_carr_wave, samples, DEV_BASIC_WAVE_LENGTH);
}

void Dev_SetCompWave(int card, int chan, std::span<const u16> samples) {
    downloadTable(card, gu32WaveformRegAddrTable[chan].afg_comp_wave, samples, DEV_TABLE_WAVE_LENGTH);
}

void Dev_SetModuWave(int card, int chan, std::span<const u16> samples) {
    downloadTable(card, gu32WaveformRegAddrTable[chan].afg_modu_wave, samples, DEV_TABLE_WAVE_LENGTH);
}

void Dev_SetSweepWave(int card, int chan, std::span<const u16> samples) {
    downloadTable(card, gu32WaveformRegAddrTable[chan].afg_sweep_wave, samples, DEV_TABLE_WAVE_LENGTH);
}

// The list has no fixed length, so it goes out just as the caller gives it.
void Dev_SetSequenceList(int card, int chan, std::span<const u16> words) {
    download(card, gu32WaveformRegAddrTable[chan].awg_squence_list, words);
}

void Dev_SetSequenceWave(int card, int chan, std::span<const u16> samples) {
    // Keeps the card switched to its DDR memory until the function returns. That covers the second
    // attempt too, and the link calibration before it.
    const DdrDownloadScope toDdr(card);
    download(card, gu32WaveformRegAddrTable[chan].awg_squence_wave, samples);
}

// Links

void Dev_FgenPPUInit(int card) {
    ppu_crc_clear(card, CARD_DATA_LINK);
    PpuCaliRst(card);
    // A failure is logged but does not end the sequence: the command link is calibrated even when
    // the data link could not be.
    if (!ppu_calibration(card, CARD_DATA_LINK))
        LOG("Card %d: the calibration of the data link failed\n", card);
    if (!ppu_calibration(card, CARD_COMMAND_LINK))
        LOG("Card %d: the calibration of the command link failed\n", card);
}

// Any loss of lock leads to a new calibration of the links. The counter is reset only afterwards,
// so the next call counts from there, while the caller still gets the number that was read. A
// failed read triggers nothing.
void Dev_GetPllUnlockCount(int card, u32& count) {
    if (DevSysCtrl_GetPllUnlockCnt(card, count) != DEV_NO_ERR || count == 0)
        return;
    Dev_FgenPPUInit(card);
    DevSysCtrl_ResetPllUnlockCnt(card);
}

// DDR controller

void Dev_FgenDDRInit(int card, const TDevDDRCalStru& taps) {
    channelStates[card][DEV_CH1].g_u32DDRCalParam = taps;
    // The reset is held while the taps are written and released afterwards, which lets the
    // calibration start from them.
    Dev_SetDdrCalRst(card, true);
    Fun_InitDdrSkipTap(card, DEV_CH1, taps);
    Dev_SetDdrCalRst(card, false);

    bool complete = false;
    // Ends at the first report of completion or after ten polls, which makes 10 * 800 µs = 8 ms of
    // pauses at most. The function returns in the same way in both cases.
    for (int poll = 0; poll < DDR_POLLS && !complete; ++poll) {
        platform::pauseMicroseconds(DDR_POLL_PAUSE);
        Dev_GetDdrCalComplete(card, complete);
    }
}

// Reads what a finished calibration has found into the same fields that Fun_InitDdrSkipTap writes,
// so the result has the form that Dev_FgenDDRInit takes. Without ddrInit the caller's values stay
// untouched.
void Dev_GetDdrSkipTap(int card, int chan, bool ddrInit, TDevDDRCalStru& taps) {
    if (!ddrInit)
        return;
    DevDdrCali_GetDdrCalWrlvlCoarseTapCnt(card, chan, taps.po_coarse_tap);
    DevDdrCali_GetDdrCalPrbsFirstEdgeTaps(card, chan, taps.po_stg3_taps);
    DevDdrCali_GetDdrCalCptTapCnt(card, chan, taps.po_stg2_taps);
    DevDdrCali_GetDdrCalPrbsFinalDqsTap(card, chan, taps.pi_stg2_taps);
    DevDdrCali_GetDdrCalDqIdelayTap(card, chan, taps.idelay_taps);
    // The temperature is not read from the card; the result carries 0 in its place.
    taps.cal_device_temp = 0;
}
