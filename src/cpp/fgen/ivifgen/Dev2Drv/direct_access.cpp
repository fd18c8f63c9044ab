/*
 * Forwards start-up calls, register access and status reads straight to the Dev_ functions and
 * keeps no state; a call with a channel first reduces it to one of two device channels, and a read
 * returns by value what the device call stored in a local variable.
 */
#include "fgen/ivifgen/Dev2Drv/direct_access.h"

#include "fgen/dev/Runtime/fgen_dev.h"
#include "fgen/ivifgen/driver_status.h"

namespace {

/// No family has checked the channel of these calls.
int deviceChannel(int channel) {
    // Even numbers give DEV_CH1 and odd ones DEV_CH2, so 2 lands on the same channel as 0.
    // Comparing with 0 instead of 1 matters for negatives: -1 % 2 is -1, which still counts as
    // odd.
    return channel % 2 != 0 ? DEV_CH2 : DEV_CH1;
}

} // namespace

int IviFgen_Attr_InitWriteDevice(int card) {
    Dev_FgenInit(card);
    return DRV_OK;
}

int IviFgen_MainBoardInit_Callback(int slotMask) {
    Dev_MainBoardInit(slotMask);
    return DRV_OK;
}

void IviFgen_AttrKavelAfe_WriteDevice(int card, int channel, u32 address, u32 value) {
    Dev_KavelAfeWrite(card, deviceChannel(channel), address, value);
}

u32 IviFgen_AttrKavelAfe_ReadDevice(int card, int channel, u32 address) {
    // The zero is what the caller gets if the device call leaves the variable untouched.
    u32 value = 0;
    Dev_KavelAfeRead(card, deviceChannel(channel), address, value);
    return value;
}

void IviFgen_AttrKavelPa_WriteDevice(int card, int channel, u32 address, u32 value) {
    Dev_KavelPaWrite(card, deviceChannel(channel), address, value);
}

u32 IviFgen_AttrKavelPa_ReadDevice(int card, int channel, u32 address) {
    u32 value = 0;
    Dev_KavelPaRead(card, deviceChannel(channel), address, value);
    return value;
}

void IviFgen_AttrDAC_WriteDevice(int card, u32 address, u32 value) {
    Dev_DacWrite(card, address, value);
}

void IviFgen_AttrDACOffset_WriteDevice(int card, int channel, s64 code) {
    Dev_SetOffsetDac(card, deviceChannel(channel), code);
}

void IviFgen_AttrKavelOffset_WriteDevice(int card, int channel, int code) {
    Dev_SetKavelOffSet(card, deviceChannel(channel), code);
}

u32 IviFgen_DdrCalInitComplete_ReadDevice(int card) {
    bool complete = false;
    Dev_GetDdrCalComplete(card, complete);
    return complete ? 1 : 0;
}
