/*
 * Adapts the driver's values to the device layer where the two signatures differ. The functions
 * unpack grouped values, narrow or convert numbers, drop arguments the device does not take, and
 * turn output parameters into return values.
 */
#include "fgen/ivifgen/Dev2Drv/dev2drv.h"

#include "include/type/units.h"

GainChoice IviFgen_AttrAmplGain_ReadCallback(int card, int channel, s64 amp, s64 offset, bool limitLink) {
    GainChoice gain;
    // The device call fills all three members by reference, in the order coarse, fine, range.
    Dev_GetAmpGainChange(card, channel, amp, offset, limitLink, gain.coarse, gain.fine, gain.highRange);
    return gain;
}

void IviFgen_AttrEnlargeSquare_WriteDevice(int card, int channel, f64 coefficient) {
    Dev_SetSquaCoef(card, channel, static_cast<f32>(coefficient));
}

void IviFgen_AttrBasicPulse_WriteDevice(int card, int channel, PulseShape pulse) {
    // The device takes the frequency before the width, the reverse of the order in PulseShape.
    Dev_SetPulsWave(card, channel, pulse.riseEdge, pulse.fallEdge, pulse.freq, pulse.width);
}

void IviFgen_AttrRunMode_WriteDevice(int card, int channel, int workMode) {
    Dev_SetWguMode(card, channel, workMode != 0);
}

void IviFgen_AttrOutputMultiChanSkew_WriteDevice(int card, int channel, ChannelSkew skew) {
    Dev_SetChannDelay(card, channel, skew.coarse, skew.fine, 0, 0);
}

void IviFgen_AttrModulationASKInitAmp_WriteDevice(int card, int channel, s64 amp) {
    Dev_SetInitAmpl(card, channel, static_cast<f64>(amp));
}

void IviFgen_AttrModulationASKHopAmp_WriteDevice(int card, int channel, s64 amp) {
    Dev_SetHopAmpl(card, channel, static_cast<f64>(amp));
}

void IviFgen_AttrAWG_PrbsEdgeTime_WriteDevice(int card, int channel, s64 edgeTime) {
    // Keeps the low 32 bits, so 4294967297 would arrive as 1.
    Dev_SetPRBSEdgetime(card, channel, static_cast<u32>(edgeTime));
}

void IviFgen_AttrAWG_PrbsPolynomial_WriteDevice(int card, int channel, PrbsSetting prbs) {
    // The FPGA gets the low bits of the rate, not a saturated one.
    Dev_SetPRBSrateOrder(card, channel, static_cast<u32>(prbs.bitRate), prbs.order);
}

void IviFgen_AttrAWG_EnIQ_WriteDevice(int card, int /*channel*/, bool enable) {
    Dev_SetDacIQEn(card, enable);
}

void IviFgen_AttrAWG_NcoFreq_WriteDevice(int card, int /*channel*/, s64 hertz) {
    Dev_SetNcoFreq(card, hertz);
}

void IviFgen_AttrAWG_AnalogLevel_WriteDevice(int card, int channel, AnalogLevels levels) {
    Dev_SetSequenceAnalogOutput0ptions(card, channel, levels.stop, levels.wait);
}

void IviFgen_AdvanceExtModulationMode_WriteDevice(int card, int channel, int port) {
    // Port 0 gives false and any other number true.
    Dev_SetExtModuSel(card, channel, port != 0);
}

void IviFgen_AttrKavel_WriteDevice(int card, int channel, std::span<const u32> sgaTable, std::span<const u32> regTable,
                                   bool apply) {
    Dev_SetKavelAfePara(card, channel, sgaTable, regTable, {}, apply);
}

TDevDDRCalStru IviFgen_DdrSkipTap_ReadDevice(int card) {
    TDevDDRCalStru taps;
    // The channel is fixed, as the taps belong to the card.
    Dev_GetDdrSkipTap(card, DEV_CH1, true, taps);
    return taps;
}

void IviFgen_ConfigureNcoFreq_WriteDevice(int card, s64 microHertz) {
    // Integer division cuts towards zero: 1999999 µHz becomes 1 Hz, and anything below one hertz
    // becomes 0.
    Dev_SetNcoFreq(card, microHertz / FREQ_RATIO);
}
