#include "fgen/api_factory.h"
#include "io/client/sync_ui.h"
#include "io/libVxiService/vxi_service.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/process.h"
#include "platform/settings.h"
#include "platform/sockets.h"
#include "platform/transport/pelorin.h"
#include "scpi/scpifunc/scpi2ApiSystem/system.h"
#include "scpi/scpifunc/scpiInterface/scpi_interface.h"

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

/// Once the service answers: where, and how it is stopped.
void announce() {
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
    platform::logPlain("Harrowmere answers %s, and reports to the front panel's listener on %s. Ctrl-C stops it.\n",
                       list.c_str(), at(platform::LOOPBACK, settings.uiPort).c_str());
}

} // namespace

int main() {
    platform::carryFactoryPasswordWith(factoryPasswordCanBeEntered);
    platform::prepareProcess();
    LOG("Harrowmere Business is Starting... \n");

    // An instrument whose cards cannot be reached still answers its remote interfaces.
    CApiFactory::Api_Create();
    g_stInterfaceOpt.init();
    interfaceInit();
    announce();

    // A stop leaves files as they are: every file is whole at every moment.
    platform::sleepForEver();
}
