#include "fgen/dev/Mapped/Calibration/ddr_calibration.h"

#include "fgen/dev/cmu/dev_cmu.h"
#include "fgen/dev/dev_reg_map.h"

namespace {

constexpr const auto& DDR = gu32AwgRegAddrTable;

ShadowRegister gInt32CalibTapSet(DDR, &TAwgRegAddrTableStru::calib_tap_set);

} // namespace

TDevStatusEm DevDdrCali_SetDdrCalRst(int card, int chan, bool reset) {
    return gInt32CalibTapSet(card, chan).write(TDevAwgCalibTapSetUnion::ddr_cal_rst, reset);
}

TDevStatusEm DevDdrCali_GetDdrCalInitCalibComplete(int card, int chan, bool& complete) {
    Shadow control = gInt32CalibTapSet(card, chan);
    const TDevStatusEm status = control.load();
    complete = control.get(TDevAwgCalibTapSetUnion::init_calib_complete) != 0;
    return status;
}

TDevStatusEm DevDdrCali_SetDdrCalPoCoarseTap(int card, int chan, u32 tap) {
    return DevCmu_WriteReg(card, DDR[chan].ddr_po_coarse_tap, tap);
}

TDevStatusEm DevDdrCali_SetDdrCalPoStg3Taps(int card, int chan, u64 taps) {
    return writeRegisterPair(card, DDR[chan].ddr_po_stg3_taps_l, DDR[chan].ddr_po_stg3_taps_h, taps);
}

TDevStatusEm DevDdrCali_SetDdrCalPoStg2Taps(int card, int chan, u64 taps) {
    return writeRegisterPair(card, DDR[chan].ddr_po_stg2_taps_l, DDR[chan].ddr_po_stg2_taps_h, taps);
}

TDevStatusEm DevDdrCali_SetDdrCalPiStg2Taps(int card, int chan, u64 taps) {
    return writeRegisterPair(card, DDR[chan].ddr_pi_stg2_taps_l, DDR[chan].ddr_pi_stg2_taps_h, taps);
}

TDevStatusEm DevDdrCali_SetDdrCalIdelayTaps(int card, int chan, u64 taps) {
    return writeRegisterPair(card, DDR[chan].ddr_idelay_taps_l, DDR[chan].ddr_idelay_taps_h, taps);
}

TDevStatusEm DevDdrCali_SetDdrCalDeviceTemp(int card, int chan, u32 temperature) {
    return DevCmu_WriteReg(card, DDR[chan].ddr_cal_device_temp, temperature);
}

TDevStatusEm DevDdrCali_SetDdrCalDdr3Temp(int card, int chan, u32 temperature) {
    return DevCmu_WriteReg(card, DDR[chan].ddr3_temp, temperature);
}

TDevStatusEm DevDdrCali_GetDdrCalWrlvlCoarseTapCnt(int card, int chan, u32& tap) {
    return DevCmu_ReadReg(card, DDR[chan].wrlvl_coarse_tap_cnt, tap);
}

TDevStatusEm DevDdrCali_GetDdrCalPrbsFirstEdgeTaps(int card, int chan, u64& taps) {
    return readRegisterPair(card, DDR[chan].prbs_first_edge_taps_l, DDR[chan].prbs_first_edge_taps_h, taps);
}

TDevStatusEm DevDdrCali_GetDdrCalCptTapCnt(int card, int chan, u64& taps) {
    return readRegisterPair(card, DDR[chan].cpt_tap_cnt_l, DDR[chan].cpt_tap_cnt_h, taps);
}

TDevStatusEm DevDdrCali_GetDdrCalPrbsFinalDqsTap(int card, int chan, u64& taps) {
    return readRegisterPair(card, DDR[chan].prbs_final_dqs_tap_l, DDR[chan].prbs_final_dqs_tap_h, taps);
}

TDevStatusEm DevDdrCali_GetDdrCalDqIdelayTap(int card, int chan, u64& taps) {
    return readRegisterPair(card, DDR[chan].dq_idelay_tap_l, DDR[chan].dq_idelay_tap_h, taps);
}
