#include "fgen/dev/Mapped/Board/dev_board_power.h"

#include "fgen/dev/Mapped/Board/dev_board_uart.h"
#include "platform/log.h"

namespace {

constexpr u8 POWER_LED_ADDRESS = 4;
constexpr u8 POWER_ADDRESS = 5;
constexpr u8 POWER_ON_MODE_ADDRESS = 0xFF;

constexpr BoardCommand POWER_OFF{POWER_ADDRESS, 1};
constexpr BoardCommand POWER_OFF_CANCELLED{POWER_ADDRESS, 2};
constexpr BoardCommand POWER_OFF_REQUEST{POWER_ADDRESS, 3};
constexpr BoardCommand POWER_ON_MODE_ON{POWER_ON_MODE_ADDRESS, 4};
constexpr BoardCommand POWER_ON_MODE_OFF{POWER_ON_MODE_ADDRESS, 5};

enum PowerStatus : int { SWITCH_OFF = 1, ASK_TO_SWITCH_OFF = 2 };

int flashPowerLed(int id, int lowestAddress) {
    const int address = id >> 8;
    LOG("power led Id:%d\n", address);
    if (address < lowestAddress) {
        LOG("ERROR Power led ID\n\n");
        return -1;
    }
    LOG("power led flashtime:%d\n", static_cast<std::int8_t>(id));
    return sendBoardCommands({{static_cast<u8>(address), static_cast<u8>(id)}});
}

} // namespace

int DevBoardPower_SetPowerOff(int status) {
    switch (status) {
    case SWITCH_OFF:
        if (sendBoardCommands({POWER_OFF}) != 0)
            return -1;
        return DevBoardPower_SetSystemPowerOff(POWER_OFF.address << 8 | POWER_OFF.data);
    case ASK_TO_SWITCH_OFF:
        return sendBoardCommands({POWER_OFF_REQUEST});
    default:
        return status < SWITCH_OFF ? sendBoardCommands({}) : -1;
    }
}

int DevBoardPower_SendAppUICancelPowerOffStatus() {
    return sendBoardCommands({POWER_OFF_CANCELLED});
}

int DevBoardPower_SetPowerOnMode(bool on) {
    return sendBoardCommands({on ? POWER_ON_MODE_ON : POWER_ON_MODE_OFF});
}

int DevBoardPower_SetSystemPowerOff(int id) {
    return flashPowerLed(id, POWER_ADDRESS);
}

int DevBoard_Power_Led_SetColor(int id) {
    return flashPowerLed(id, POWER_LED_ADDRESS);
}
