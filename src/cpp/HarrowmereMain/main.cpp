#include "fgen/api_factory.h"
#include "io/client/sync_ui.h"
#include "io/libVxiService/vxi_service.h"
#include "platform/log.h"
#include "platform/process.h"
#include "platform/settings.h"
#include "scpi/scpifunc/scpiInterface/scpi_interface.h"

namespace {

constexpr int VXI_PRIORITY = 18;
constexpr int UI_LINK_PRIORITY = 16;

void interfaceInit() {
    vxiServiceThredCreate(VXI_PRIORITY);
    SocketClientThredCreate(UI_LINK_PRIORITY, platform::settings().uiPort);
}

} // namespace

int main() {
    platform::prepareProcess();
    LOG("Harrowmere Business is Starting... \n");

    // An instrument whose cards cannot be reached still answers its remote interfaces.
    CApiFactory::Api_Create();
    g_stInterfaceOpt.init();
    interfaceInit();

    // There is no shut-down path: every file is whole at every moment.
    platform::sleepForEver();
}
