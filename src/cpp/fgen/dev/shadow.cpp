/*
 * Turns operations on fields, strobes and register pairs into single 32-bit accesses through
 * DevCmu_ReadReg() and DevCmu_WriteReg(). Where an operation takes two accesses, the second is
 * made even if the first fails, and the statuses are gathered into one.
 */
#include "fgen/dev/shadow.h"

#include "fgen/dev/cmu/dev_cmu.h"

TDevStatusEm Shadow::write() const {
    return DevCmu_WriteReg(m_card, m_address, m_word);
}

TDevStatusEm Shadow::pulse(Field bit) {
    TDevStatusEm status = write(bit, 1);
    return status |= write(bit, 0);
}

TDevStatusEm Shadow::load() {
    // Reads straight into the copy, so a failure of the library leaves the copy at 0.
    return DevCmu_ReadReg(m_card, m_address, m_word);
}

TDevStatusEm strobeRegister(int card, u32 address, u32 word, u32 idle) {
    TDevStatusEm status = DevCmu_WriteReg(card, address, word);
    return status |= DevCmu_WriteReg(card, address, idle);
}

TDevStatusEm writeRegisterPair(int card, u32 lowAddress, u32 highAddress, u64 word, unsigned width) {
    // Needs a width from 33 to 64. With 48, the upper register gets bits 32 to 47 and zeros above
    // them.
    const Field highPart{0, width - 32};
    TDevStatusEm status = DevCmu_WriteReg(card, lowAddress, static_cast<u32>(word));
    return status |= DevCmu_WriteReg(card, highAddress, highPart.holding(word >> 32));
}

TDevStatusEm readRegisterPair(int card, u32 lowAddress, u32 highAddress, u64& word) {
    u32 low = 0;
    u32 high = 0;
    TDevStatusEm status = DevCmu_ReadReg(card, lowAddress, low);
    status |= DevCmu_ReadReg(card, highAddress, high);
    word = u64{high} << 32 | low;
    return status;
}

TDevStatusEm readField(int card, u32 address, Field field, u32& value) {
    u32 word = 0;
    const TDevStatusEm status = DevCmu_ReadReg(card, address, word);
    value = field.from(word);
    return status;
}

u32 readRegister(int card, u32 address) {
    u32 word = 0;
    DevCmu_ReadReg(card, address, word);
    return word;
}
