/*
 * Passes queries and a few commands for the boards straight to the device adapters. Single words
 * go through readWord(), which turns an output parameter into a return value; pairs are filled in
 * through the caller's own references. No record is consulted, so the card number is not checked
 * here and each call goes to the adapter again.
 */
#include "fgen/ivifgen/Utility/drvsysteminfo.h"

#include "fgen/ivifgen/Dev2Drv/dev2drv.h"

namespace {

// `card` is a pack so that a read without a card, such as that of the trigger level, fits as well:
// the call is then read(word).
u32 readWord(auto read, auto... card) {
    // If the adapter leaves the word alone, the caller gets 0.
    u32 word = 0;
    read(card..., word);
    return word;
}

} // namespace

u32 IviFgen_QueryMbuFPGAVersion0(int card) {
    return readWord(IviFgen_QueryMbuFPGAVersion0_ReadCallback, card);
}

u32 IviFgen_QueryMbuFPGAVersion1(int card) {
    return readWord(IviFgen_QueryMbuFPGAVersion1_ReadCallback, card);
}

u32 IviFgen_QueryMbuHwVersion(int card) {
    return readWord(IviFgen_QueryMbuHwVersion_ReadCallback, card);
}

u32 IviFgen_QueryMbuCarryState(int card) {
    return readWord(IviFgen_QueryMbuCarryState_ReadCallback, card);
}

// No default is set here: unless the adapter assigns them, both variables keep what the caller had
// in them.
void IviFgen_QueryMbuFPGAVintTemp(int card, f64& coreVolts, f64& celsius) {
    IviFgen_QueryMbuFPGAVintTemp_ReadCallback(card, coreVolts, celsius);
}

u32 IviFgen_QuerySubFPGAVersion0(int card) {
    return readWord(IviFgen_QuerySubFPGAVersion0_ReadCallback, card);
}

u32 IviFgen_QuerySubFPGAVersion1(int card) {
    return readWord(IviFgen_QuerySubFPGAVersion1_ReadCallback, card);
}

u32 IviFgen_QuerySubHwVersion(int card) {
    return readWord(IviFgen_QuerySubHwVersion_ReadCallback, card);
}

void IviFgen_QuerySubFPGAVintTemp(int card, f64& coreVolts, f64& celsius) {
    IviFgen_QuerySubFPGAVintTemp_ReadCallback(card, coreVolts, celsius);
}

u32 IviFgen_QuerySubFPGADdrState(int card) {
    return readWord(IviFgen_QuerySubFPGADdrState_ReadCallback, card);
}

void IviFgen_QuerySubFPGAPpuState(int card, u32& dataState, u32& commandState) {
    IviFgen_QuerySubFPGAPpuState_ReadCallback(card, dataState, commandState);
}

void IviFgen_ConfigureTriggerLevel(int code) {
    IviFgen_ConfigureTriggerLevel_ReadCallback(code);
}

u32 IviFgen_QueryTriggerLevel() {
    return readWord(IviFgen_QueryTriggerLevel_ReadCallback);
}

u32 IviFgen_QueryPllUnlockCheck(int card) {
    return readWord(IviFgen_QueryPllUnlockCheck_ReadCallback, card);
}

void IviFgen_QueryMbuUnlockCheck(u32& extClockCount, u32& sysClockCount) {
    IviFgen_QueryMbuUnlockCheck_ReadCallback(extClockCount, sysClockCount);
}

void IviFgen_SetPllUnlockClear() {
    IviFgen_SetPllUnlockClear_ReadCallback();
}
