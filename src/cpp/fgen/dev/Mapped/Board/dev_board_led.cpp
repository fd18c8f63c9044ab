#include "fgen/dev/Mapped/Board/dev_board_led.h"

#include "fgen/dev/Mapped/Board/dev_board_uart.h"
#include "platform/log.h"
#include "platform/vendor_storage.h"

#include <algorithm>
#include <bit>
#include <optional>

namespace {

constexpr size_t LED_COUNT = 17;
constexpr size_t GROUP_SIZE = 8;
constexpr int LAST_COLOR = 2;
constexpr u16 VENDOR_ITEM_LED_MODE = 17;

std::array<int, LED_COUNT> led_status{};

std::optional<size_t> ledIndex(int id) {
    const int group = id >> 8;
    const auto bit = static_cast<u8>(id);
    if (group < 1 || !std::has_single_bit(bit))
        return std::nullopt;
    const size_t index = static_cast<size_t>(group - 1) * GROUP_SIZE + static_cast<size_t>(std::countr_zero(bit));
    return index < LED_COUNT ? std::optional(index) : std::nullopt;
}

/// Bit n lights LED n. A group's address is its number.
int sendLitLeds(u32 lit) {
    return sendBoardCommands(
        {{1, static_cast<u8>(lit)}, {2, static_cast<u8>(lit >> 8)}, {3, static_cast<u8>(lit >> 16)}});
}

int setAllLeds(bool on) {
    if (sendLitLeds(on ? ~0U : 0U) != 0)
        return -1;
    led_status.fill(on ? 1 : 0);
    return 0;
}

} // namespace

int DevBoardLed_Init() {
    return SetAllLedOff();
}

int SetAllLedOff() {
    return setAllLeds(false);
}

int SetAllLedOn() {
    return setAllLeds(true);
}

int DevBoardLed_SetColor(int id, int color) {
    const auto index = ledIndex(id);
    if (!index) {
        LOG("LED ID err\n\n");
        return -1;
    }
    if (color < 0 || color > LAST_COLOR) {
        LOG("Color set err\n\n");
        return -1;
    }
    led_status[*index] = color;

    u32 lit = 0;
    for (size_t led = 0; led < LED_COUNT; ++led)
        lit |= u32{led_status[led] != 0} << led;
    return sendLitLeds(lit);
}

int DevBoardLed_GetColor(int id, int& color) {
    const auto index = ledIndex(id);
    if (!index)
        return -1;
    color = led_status[*index];
    return 0;
}

int DevBoardLed_GetCounts(int& count) {
    count = static_cast<int>(std::ranges::count_if(led_status, [](int color) { return color != 0; }));
    return 0;
}

int DevBoardLed_WriteVendor(int mode) {
    const platform::Descriptor storage = platform::openVendorStorage();
    if (!storage) {
        LOG("Vendor stroage open fail\n\n");
        return -1;
    }
    const u8 item[] = {FRAME_HEAD, 0, static_cast<u8>(mode == 1 ? 1 : 2), FRAME_TAIL};
    return platform::writeVendorItem(storage, VENDOR_ITEM_LED_MODE, item) ? 0 : -1;
}
