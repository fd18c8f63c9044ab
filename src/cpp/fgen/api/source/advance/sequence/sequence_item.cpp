#include "fgen/api/source/advance/sequence/sequence_item.h"

namespace {

constexpr const char* CONDITION_TEXTS[] = {"OFF", "TRIG", "MAN", "TIM"};
constexpr const char* JUMP_TEXTS[] = {"NEXT", "FIRS", "LAST", "SN"};
constexpr const char* GOTO_TEXTS[] = {"NEXT", "FIRS", "LAST", "END", "SN"};

RString textOf(int value, std::span<const char* const> texts) {
    return texts[value >= 0 && value < std::ssize(texts) ? static_cast<size_t>(value) : 0];
}

} // namespace

RString CApiSequenceItem::waveText() const {
    return isFile() ? strArbPath : RString(ToListWaveCmdConvertCmd(euWaveType).value_or("SIN"));
}

RString CApiSequenceItem::GetJumpTypeStr() const {
    return GetJumpSNStr(euJumpType, s64JumpSn);
}

RString CApiSequenceItem::GetGoToTypeStr() const {
    return GetGoToSNStr(euGoToType, s64GoToSn);
}

RString WaitTypeEnumToString(WaitTypeEnum wait) {
    return textOf(wait, CONDITION_TEXTS);
}

RString EventTypeEnumToString(EventTypeEnum event) {
    return textOf(event, CONDITION_TEXTS);
}

RString JumpTypeEnumToString(JumpTypeEnum jump) {
    return textOf(jump, JUMP_TEXTS);
}

RString GoToTypeEnumToString(GoToTypeEnum goTo) {
    return textOf(goTo, GOTO_TEXTS);
}

RString GetJumpSNStr(JumpTypeEnum jump, s64 sn) {
    return jump == JUMP_SN ? RString(std::to_string(sn)) : JumpTypeEnumToString(jump);
}

RString GetGoToSNStr(GoToTypeEnum goTo, s64 sn) {
    return goTo == GOTO_SN ? RString(std::to_string(sn)) : GoToTypeEnumToString(goTo);
}
