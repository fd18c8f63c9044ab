#include "fgen/dev/Mapped/Calibration/ppu_calibration.h"

#include "fgen/dev/cmu/dev_cmu.h"
#include "fgen/dev/dev_reg_map.h"
#include "fgen/dev/shadow.h"
#include "platform/log.h"
#include "platform/pause.h"

#include <array>
#include <string>

using platform::MILLISECOND;
using platform::pauseMicroseconds;

namespace {

constexpr u32 TAPS = 32;
constexpr u32 MIN_WINDOW_TAPS = 7;
constexpr u32 LANES = 8;
constexpr u32 ALL_LANES = (1 << LANES) - 1;
constexpr int READY_POLLS = 5;

// How long errors are gathered at each tap, and the gap between the final loads of two lanes; µs.
constexpr s64 TAP_DWELL = 10 * MILLISECOND;
constexpr s64 EIGHT_LANE_TAP_DWELL = 100 * MILLISECOND;
constexpr s64 LANE_GAP = 10;

enum LinkControl : u32 { LINK_RUN = 0, LINK_LOAD_DELAY = 1, LINK_RESET = 4, LINK_AND_CRC_RESET = 6 };

/// For each lane, a bit for each tap at which it saw errors.
using LaneErrors = std::array<u32, LANES>;

void enterReset(int card, u32 block, LinkControl reset) {
    const LinkRegisters link{block};
    DevCmu_WriteReg(card, link.control, reset);
    DevCmu_WriteReg(card, link.cal_done, 0);
    DevCmu_WriteReg(card, link.cal_start, 0);
}

void leaveReset(int card, u32 block) {
    DevCmu_WriteReg(card, LinkRegisters{block}.control, LINK_RUN);
}

/// The delay is taken on the rising edge of the control bit.
void loadDelay(int card, const LinkRegisters& link, u32 lanes) {
    DevCmu_WriteReg(card, link.lane_select, lanes);
    DevCmu_WriteReg(card, link.control, LINK_RUN);
    pauseMicroseconds(1);
    DevCmu_WriteReg(card, link.control, LINK_LOAD_DELAY);
}

void SetIdealyCnt(int card, u32 tap, const LinkRegisters& link) {
    DevCmu_WriteReg(card, link.delay_count, tap);
    loadDelay(card, link, ALL_LANES);
}

void SetFinalIdealyCnt(int card, u32 tap, u32 lane, const LinkRegisters& link) {
    DevCmu_WriteReg(card, link.delay_count, tap);
    pauseMicroseconds(1);
    loadDelay(card, link, 1U << lane);
    pauseMicroseconds(1);
    DevCmu_WriteReg(card, link.lane_select, 0);
}

u32 GetIdelayVal(int card, const LinkRegisters& link) {
    return readRegister(card, link.bit_errors);
}

u32 VerifyIdelayCnt(int card, const LinkRegisters& link) {
    return GetIdelayVal(card, link);
}

void IdelayCalDone(int card, const LinkRegisters& link) {
    DevCmu_WriteReg(card, link.cal_done, 1);
}

void requestCalibration(int card, const LinkRegisters& link) {
    DevCmu_WriteReg(card, link.cal_start, 1);
    readRegister(card, link.cal_start);
}

/// Marks the main board's ends as calibrated and asks the card's end to get ready for a scan.
bool prepareScan(int card, const LinkRegisters& link) {
    SetIdealyCnt(card, 0, link);
    if (isSubCard(card)) {
        ppu_skip_calibration(DEV_CARDX, mainDataLink(card));
        ppu_skip_calibration(DEV_CARDX, mainCommandLink(card));
    }
    requestCalibration(card, link);

    bool ready = false;
    for (int poll = 0; poll < READY_POLLS && !ready; ++poll) {
        ready = readRegister(card, link.ready) != 0;
        readRegister(card, link.cal_start);
        pauseMicroseconds(MILLISECOND);
    }
    return ready;
}

LaneErrors scan(int card, const LinkRegisters& link, s64 dwell) {
    DevCmu_WriteReg(card, link.cal_start, 0);
    LaneErrors errors{};
    for (u32 tap = 0; tap < TAPS; ++tap) {
        SetIdealyCnt(card, tap, link);
        pauseMicroseconds(dwell);
        const u32 flags = GetIdelayVal(card, link);
        readRegister(card, link.lane_data);
        for (u32 lane = 0; lane < LANES; ++lane)
            errors[lane] |= Field{lane}.from(flags) << tap;
    }
    return errors;
}

void logWindow(u32 errorTaps) {
    std::string flags;
    for (u32 tap = 0; tap < TAPS; ++tap)
        flags += Field{tap}.from(errorTaps) ? '1' : '0';
    platform::logPlain("Idelay Window:\r\n%s\r\n", flags.c_str());
}

void finishScan(int card, const LinkRegisters& link) {
    pauseMicroseconds(MILLISECOND);
    VerifyIdelayCnt(card, link);
    IdelayCalDone(card, link);
}

} // namespace

void PpuCaliRst(int card) {
    enterReset(DEV_CARDX, mainCommandLink(card), LINK_RESET);
    enterReset(DEV_CARDX, mainDataLink(card), LINK_RESET);
    enterReset(card, CARD_DATA_LINK, LINK_RESET);
    enterReset(card, CARD_COMMAND_LINK, LINK_RESET);
    leaveReset(card, CARD_DATA_LINK);
    leaveReset(card, CARD_COMMAND_LINK);
    leaveReset(DEV_CARDX, mainCommandLink(card));
    leaveReset(DEV_CARDX, mainDataLink(card));
}

void ppu_crc_clear(int card, u32 block) {
    strobeRegister(card, LinkRegisters{block}.crc_clear, 1);
    enterReset(DEV_CARDX, mainDataLink(card), LINK_AND_CRC_RESET);
    enterReset(card, CARD_DATA_LINK, LINK_AND_CRC_RESET);
    leaveReset(card, CARD_DATA_LINK);
    leaveReset(DEV_CARDX, mainDataLink(card));
}

bool ppu_crc_check(int card, u32 block) {
    return readRegister(card, LinkRegisters{block}.crc_error) != 0;
}

bool ppu_calibration(int card, u32 block) {
    const LinkRegisters link{block};
    if (!prepareScan(card, link))
        return false;
    const u32 errorTaps = scan(card, link, TAP_DWELL)[0];
    logWindow(errorTaps);

    const auto centre = centreOfWindow(errorTaps);
    if (!centre)
        return false;
    SetFinalIdealyCnt(card, *centre, 0, link);
    finishScan(card, link);
    return true;
}

void ppu_calibration_8Lane(int card, u32 block) {
    const LinkRegisters link{block};
    prepareScan(card, link);
    const LaneErrors errors = scan(card, link, EIGHT_LANE_TAP_DWELL);
    for (u32 lane = 0; lane < LANES; ++lane) {
        logWindow(errors[lane]);
        const auto centre = centreOfWindow(errors[lane]);
        if (!centre)
            platform::logPlain("Calibrition Failed\r\n");
        SetFinalIdealyCnt(card, centre.value_or(0), lane, link);
        pauseMicroseconds(LANE_GAP);
    }
    finishScan(card, link);
}

void ppu_skip_calibration(int card, u32 block) {
    const LinkRegisters link{block};
    requestCalibration(card, link);
    pauseMicroseconds(MILLISECOND);
    DevCmu_WriteReg(card, link.cal_start, 0);
    IdelayCalDone(card, link);
}

std::optional<u32> centreOfWindow(u32 errorTaps) {
    u32 head = 0; // the first tap after the latest error
    for (u32 rear = 0; rear < TAPS; ++rear) {
        const bool error = Field{rear}.from(errorTaps) != 0;
        if (error ? rear - head >= MIN_WINDOW_TAPS : rear == TAPS - 1 && head < rear)
            return (rear + head - 1) / 2;
        if (error)
            head = rear + 1;
    }
    return std::nullopt;
}
