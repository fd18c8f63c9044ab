#include "fgen/api/source/advance/mpulse/mpulse.h"

void CApiMPulse::init() {
    const AwgAnalogWaitType level = m_emAnalogWaitType;
    *this = {};
    m_emAnalogWaitType = level;
}
