// One entry of a sequence, and the texts of its conditions.
#pragma once

#include "fgen/api/source/function/wave_library.h"
#include "include/type/advance_types.h"
#include "include/type/rstring.h"

struct CApiSequenceItem {
    static constexpr s64 DEFAULT_LENGTH = LIBRARY_WAVE_POINTS;

    s32 s32LoopCount = 1;
    TBasicWaveTypeEnum euWaveType = BASIC_WAVE_SIN; ///< BASIC_ARB_DDRII for a user file
    s64 s64WaveLength = DEFAULT_LENGTH;             ///< samples
    WaitTypeEnum euWaitType = WAIT_OFF;             ///< what the item waits for before it plays
    EventTypeEnum euEventType = EVENT_OFF;          ///< what makes it jump
    WaitTypeEnum euLastWaitType = WAIT_OFF;         ///< as of the last apply
    EventTypeEnum euLastEventType = EVENT_OFF;      ///< as of the last apply
    JumpTypeEnum euJumpType = JUMP_NEXT;
    GoToTypeEnum euGoToType = GOTO_NEXT;
    s64 s64JumpSn = 0;    ///< item number for JUMP_SN
    s64 s64GoToSn = 0;    ///< item number for GOTO_SN
    RString strArbPath{}; ///< as the user gave it
    StorWaveDataSeparatorEu emSeparator = STOR_WAVE_DATA_SEP_ENTER;
    StorWaveDataTypeEu emDataType = STOR_WAVE_DATA_TYPE_VOL;

    void InitItem() { *this = {}; }
    bool isFile() const { return euWaveType == BASIC_ARB_DDRII; }

    /// The path of a file item, else the name of the wave ("SIN" when it has none).
    RString waveText() const;
    RString GetJumpTypeStr() const;
    RString GetGoToTypeStr() const;
};

// A value outside its enum reads as the first member.
RString WaitTypeEnumToString(WaitTypeEnum wait);
RString EventTypeEnumToString(EventTypeEnum event);
RString JumpTypeEnumToString(JumpTypeEnum jump);
RString GoToTypeEnumToString(GoToTypeEnum goTo);

/// The kind's text, with the number `sn` in place of "SN".
RString GetJumpSNStr(JumpTypeEnum jump, s64 sn);
RString GetGoToSNStr(GoToTypeEnum goTo, s64 sn);
