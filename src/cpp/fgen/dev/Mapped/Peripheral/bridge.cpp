#include "fgen/dev/Mapped/Peripheral/bridge.h"

#include "fgen/dev/cmu/dev_cmu.h"
#include "platform/pause.h"

namespace {

constexpr Field STROBE{29}, READ_DIRECTION{31}; // of the address register
constexpr Field READ_DATA{16, 16};              // of the data register

TDevStatusEm paced(const Bridge& bridge, TDevStatusEm stepResult) {
    if (bridge.stepPause > 0)
        platform::pauseMicroseconds(bridge.stepPause);
    return stepResult;
}

TDevStatusEm strobeAddress(const Bridge& bridge, int card, u32 word) {
    TDevStatusEm status = paced(bridge, DevCmu_WriteReg(card, bridge.addressRegister, word | STROBE.mask()));
    return status |= paced(bridge, DevCmu_WriteReg(card, bridge.addressRegister, word));
}

} // namespace

TDevStatusEm Bridge::write(int card, u32 address, u32 data) const {
    TDevStatusEm status = paced(*this, DevCmu_WriteReg(card, dataRegister, dataField.holding(data)));
    return status |= strobeAddress(*this, card, addressField.holding(address));
}

TDevStatusEm Bridge::writeAll(int card, std::span<const ChipWrite> sequence) const {
    TDevStatusEm status = DEV_NO_ERR;
    for (const ChipWrite& row : sequence)
        for (u32 i = 0; i < row.count; ++i)
            status |= write(card, row.address + i, row.value);
    return status;
}

TDevStatusEm Bridge::read(int card, u32 address, u32& data) const {
    TDevStatusEm status = strobeAddress(*this, card, addressField.holding(address) | READ_DIRECTION.mask());
    return status |= paced(*this, readField(card, dataRegister, READ_DATA, data));
}
