#include "fgen/api/source/advance/mtone/mtone.h"

s64 CApiMTone::GetMToneMaxFreq() const {
    s32 position = m_s32MToneNum - 1;
    while (position > 0 && !m_MToneItems[static_cast<size_t>(position)].bMToneState)
        --position;
    return m_s64LowFreq + position * m_s64SpacingFreq;
}
