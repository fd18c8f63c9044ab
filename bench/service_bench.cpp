// The service as a process: how soon it answers, what it costs when idle, and whether it grows with use.

#include "report.h"
#include "support/running_service.h"

#include <fstream>

using namespace std::chrono_literals;

namespace {

constexpr int COMMANDS = 1'000'000;
constexpr int CONNECTIONS = 10'000;
constexpr int BATCH = 500;

std::string procPath(const support::RunningService& service, const char* file) {
    return "/proc/" + std::to_string(service.pid()) + "/" + file;
}

double residentMiB(const support::RunningService& service) {
    double total = 0;
    double resident = 0;
    std::ifstream(procPath(service, "statm")) >> total >> resident;
    return resident * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1 << 20);
}

double processorSeconds(const support::RunningService& service) {
    clockid_t clock{};
    timespec time{};
    ::clock_getcpuclockid(service.pid(), &clock);
    ::clock_gettime(clock, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

void use(support::RunningService& service, int commands, int connections) {
    const std::string messages[] = {"SOUR2:FREQ ", "VOLT:OFFS 0.", "SOUR3:PHAS 1.", "NONSENSE ", "FUNC:PULS:DCYC 4"};
    for (int sent = 0; sent < commands;) {
        std::string batch;
        for (int i = 0; i < BATCH; ++i, ++sent)
            batch += messages[sent % std::size(messages)] + std::to_string(sent) + "\n";
        service.client().run(batch + "FREQ?");
        service.takePanelLines();
    }
    for (int i = 0; i < connections; ++i)
        support::ScpiClient(service.scpiPort()).ask("*IDN?");
    std::this_thread::sleep_for(100ms);
}

} // namespace

int main() {
    support::RunningService service({.settings = {{"HARROWMERE_TRACE", ""}}, .startNow = false});
    const double firstStart = bench::bestSeconds(1, [&] {
        service.start();
        service.ask("*IDN?");
    });
    bench::reportAtMost("Seconds from the first start to the first reply", firstStart, 0.5);

    constexpr std::chrono::seconds IDLE = 5s;
    const double busyBefore = processorSeconds(service);
    std::this_thread::sleep_for(IDLE);
    bench::reportAtMost("Idle: percent of a core", (processorSeconds(service) - busyBefore) / IDLE.count() * 100, 1);
    bench::reportAtMost("Idle: MiB resident", residentMiB(service), 64);

    use(service, COMMANDS / 100, CONNECTIONS / 100);
    const double memory = residentMiB(service);
    const auto descriptors = static_cast<double>(service.openDescriptors());
    use(service, COMMANDS, CONNECTIONS);
    bench::reportAtMost("Memory after a million commands and ten thousand connections / before",
                        residentMiB(service) / memory, 1.05);
    bench::reportAtMost("Descriptors after them / before", static_cast<double>(service.openDescriptors()) / descriptors,
                        1);
}
