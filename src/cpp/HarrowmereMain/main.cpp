#include "fgen/api/mmemory/mmemory.h"
#include "fgen/api_factory.h"
#include "io/client/sync_ui.h"
#include "io/libVxiService/vxi_service.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/process.h"
#include "platform/settings.h"
#include "platform/sockets.h"
#include "platform/spi_bus.h"
#include "platform/transport/pelorin.h"
#include "scpi/scpifunc/scpi2ApiSystem/system.h"
#include "scpi/scpifunc/scpiInterface/scpi_interface.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr int VXI_PRIORITY = 18;
constexpr int UI_LINK_PRIORITY = 16;

void interfaceInit() {
    vxiServiceThredCreate(VXI_PRIORITY);
    SocketClientThredCreate(UI_LINK_PRIORITY, platform::settings().uiPort);
}

std::string at(const std::string& address, std::uint16_t port) {
    return address + ":" + std::to_string(port);
}

/// The internal drive takes the user's files: one that cannot take them is said at start, not at the first command
/// that stores one. The start goes on.
void checkInternalDrive() {
    const std::string_view drive = CApiMMemory::INTERNAL_ROOT;
    if (const int error = platform::whyNoFileCanBeMadeIn(drive)) {
        const std::string folder = platform::hostPath(drive);
        LOG("Cannot %s %s: %s. The internal drive INT:/ takes no file until it can.\n",
            platform::refusedFolderStep(drive), folder.c_str(), std::strerror(error));
    }
}

/// Once the service answers: where, and how it is stopped. Without its cards it has no service to answer with.
void announce(bool hasCards) {
    const platform::Settings& settings = platform::settings();
    std::vector<std::string> places = {
        "raw SCPI on " + at(settings.bindAddress, settings.scpiPort),
        "VXI-11 on " + at(settings.bindAddress, settings.vxiPort) +
            (vxiServiceIsRegistered() ? " (found through the port mapper)"
                                      : " (not registered with a port mapper, so clients must be given the port)"),
        "the front panel's channel on " + at(platform::LOOPBACK, settings.localPort),
    };
    if (AF_Interface_ServesUsbTmc())
        places.push_back("USBTMC on " + platform::hostPath(Pelorin::SOCKET_PATH));
    std::string list = places.front();
    for (size_t place = 1; place < places.size(); ++place)
        list.append(place + 1 < places.size() ? ", " : " and ").append(places[place]);
    if (!hasCards) {
        platform::logPlain("No card answers, as %s, so Harrowmere answers none of the instrument's commands, only the "
                           "command reader's own *OPC?, SYSTem:ERRor? and SYSTem:VERSion?, on %s. HARROWMERE_CARDS "
                           "gives it simulated cards. Ctrl-C stops it.\n",
                           platform::spiBusFailure().c_str(), list.c_str());
        return;
    }
    platform::logPlain("Harrowmere answers %s, and reports to the front panel's listener on %s. Ctrl-C stops it.\n",
                       list.c_str(), at(platform::LOOPBACK, settings.uiPort).c_str());
}

} // namespace

int main(int argc, char** argv) {
    platform::carryFactoryPasswordWith(factoryPasswordCanBeEntered);
    platform::prepareProcess(std::span(argv, static_cast<size_t>(argc)).subspan(std::min<size_t>(argc, 1)));
    LOG("Harrowmere Business is Starting... \n");

    // An instrument whose cards cannot be reached still listens on its remote interfaces.
    const bool hasCards = CApiFactory::Api_Create() == API_OK;
    checkInternalDrive();
    g_stInterfaceOpt.init();
    interfaceInit();
    announce(hasCards);

    // A stop leaves files as they are: every file is whole at every moment.
    platform::sleepForEver();
}
