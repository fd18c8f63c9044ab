#include "fgen/api/calibration/card_maintenance.h"

#include "fgen/ivifgen/ivifgen.h"
#include "misc/subcard_spi.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/pause.h"
#include "platform/program.h"

#include <algorithm>

namespace maintenance {
namespace {

using platform::MILLISECOND;
using platform::SECOND;

constexpr const char* IMAGE_PROGRAM = "/tarvo/tools/hwicap_test";
constexpr const char* FLASH_PROGRAM = "/tarvo/tools/xspi_test";
constexpr const char* IDENTITY_ADDRESS = "0x00F00000";

/// The flash addresses of the two FPGA images, and how long the card needs after each program.
struct Images {
    const char* maintenance;
    const char* working;
    s64 pause;
};
constexpr Images FOR_IDENTITY_READ{"0x00800000", "0x00400000", 5 * SECOND};
constexpr Images FOR_IDENTITY_WRITE{"0x00800000", "0x00400000", SECOND};
constexpr Images FOR_DDR{"0x800000", "0x400000", 10 * SECOND};

/// The flash program wants an identity also for reading.
constexpr std::string_view PLACEHOLDER_IDENTITY = "CARD000000000000000";
constexpr size_t IDENTITY_MAX_WRITTEN = 22;

constexpr s64 DDR_STEP = 50 * MILLISECOND;
constexpr int DDR_MAX_POLLS = 200;

std::string slotBit(int slot) {
    return formatText("%#x", 1U << slot);
}

bool runAndWait(const platform::CommandLine& command, s64 pause) {
    const bool succeeded = platform::runProgram(command);
    if (!succeeded)
        LOG("%s failed for slot %s\n", command[0].c_str(), command[1].c_str());
    platform::pauseMicroseconds(pause);
    return succeeded;
}

bool inMaintenanceImage(int slot, const Images& images, const std::function<bool()>& work) {
    const bool worked = runAndWait({IMAGE_PROGRAM, slotBit(slot), images.maintenance}, images.pause) && work();
    return runAndWait({IMAGE_PROGRAM, slotBit(slot), images.working}, images.pause) && worked;
}

bool accessIdentity(int slot, const Images& images, std::string_view identity, const char* direction) {
    return inMaintenanceImage(slot, images, [&] {
        return runAndWait({FLASH_PROGRAM, slotBit(slot), IDENTITY_ADDRESS, std::string(identity), direction},
                          images.pause);
    });
}

/// Nothing when the bus cannot be set up.
std::optional<std::vector<int>> occupiedSlots() {
    const auto bus = platform::openSpiBus();
    if (!bus)
        return std::nullopt;
    std::vector<int> slots;
    for (int slot = 1; slot <= MAX_CARDS; ++slot) {
        if (slotHoldsCard(*bus, slot))
            slots.push_back(slot);
    }
    return slots;
}

bool trainDdr(int card) {
    for (const bool reset : {true, false}) {
        LOG("DDR reset of card %d: %d\n", card, reset);
        IviFgen_ConfigureDdrRst(card, reset);
        platform::pauseMicroseconds(DDR_STEP);
    }
    for (int poll = 0; poll < DDR_MAX_POLLS; ++poll) {
        if (IviFgen_DdrCalInitComplete_ReadDevice(card) == 1)
            return true;
        platform::pauseMicroseconds(DDR_STEP);
    }
    LOG("The DDR calibration of card %d does not complete\n", card);
    return false;
}

} // namespace

bool readAllIdentities() {
    const auto slots = occupiedSlots();
    if (!slots)
        return false;
    bool succeeded = true;
    for (const int slot : *slots)
        succeeded &= accessIdentity(slot, FOR_IDENTITY_READ, PLACEHOLDER_IDENTITY, "r");
    return succeeded;
}

ApiStatus writeIdentity(int slot, std::string_view identity) {
    if (identity.empty() || identity.size() > IDENTITY_MAX_WRITTEN || !std::ranges::all_of(identity, isLetterOrDigit))
        return API_ERR_INVALID_CONFIG;
    return accessIdentity(slot, FOR_IDENTITY_WRITE, identity, "w") ? API_OK : API_ERROR;
}

ApiStatus storedIdentity(int ownCard, RString& identity) {
    const auto slots = occupiedSlots();
    if (!slots)
        return API_ERROR;
    const int slot = slots->size() == 1 ? slots->front() : ownCard + 1;
    if (std::ranges::find(*slots, slot) == slots->end())
        return API_OK;

    const RString path = platform::dataFile(formatText("card%d_dna.txt", slot - 1));
    const platform::InputFile file(path);
    if (!file) {
        LOG("Cannot open %s\n", path.c_str());
        return API_ERROR;
    }
    std::string line(PLACEHOLDER_IDENTITY.size(), '\0');
    line.resize(file.readSome(0, std::as_writable_bytes(std::span(line))).value_or(0));
    if (line.empty()) {
        LOG("Cannot read %s\n", path.c_str());
        return API_OK;
    }
    if (const size_t lineEnd = line.find('\n'); lineEnd != std::string::npos)
        line.resize(lineEnd + 1);
    identity = line.substr(0, line.find('\0'));
    LOG("File content: %s\n", identity.c_str());
    return API_OK;
}

std::optional<calDDRStru> measureDdrTaps(int slot, int card, int output) {
    calDDRStru taps;
    const bool measured = inMaintenanceImage(slot, FOR_DDR, [&] {
        if (!trainDdr(card))
            return false;
        IviFgen_ReadDdrCalData(card, output, true, taps.po_coarse_tap, taps.po_stg3_taps, taps.po_stg2_taps,
                               taps.pi_stg2_taps, taps.idelay_taps, taps.cal_device_temp);
        return true;
    });
    return measured ? std::optional(taps) : std::nullopt;
}

} // namespace maintenance
