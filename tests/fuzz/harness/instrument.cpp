#include "fuzz/harness/instrument.h"

#include "fgen/api/calibration/calibration.h"
#include "fgen/api/memory/memory.h"
#include "fgen/api/mmemory/mmemory.h"
#include "fgen/api/multichannel/sync_track.h"
#include "fgen/api/output/output.h"
#include "fgen/api/source/advance/advance.h"
#include "fgen/api/source/channel_services.h"
#include "fgen/api/source/source.h"
#include "fgen/api/trigger/trigger.h"
#include "fgen/api_factory.h"
#include "io/client/sync_ui.h"
#include "io/client/ui_batch.h"
#include "platform/host_detached.h"
#include "platform/instrument_lock.h"
#include "platform/settings.h"
#include "platform/sockets.h"
#include "scpi/scpifunc/scpiInterface/scpi_interface.h"
#include "support/build_paths.h"
#include "support/scpi_exchange.h"
#include "support/setup_record.h"
#include "utility/display/display.h"
#include "utility/io/io.h"
#include "utility/utility.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <poll.h>
#include <sys/resource.h>
#include <thread>

namespace fs = std::filesystem;

namespace fuzz {
namespace {

constexpr rlim_t LARGEST_FILE = 1 << 20;
constexpr std::string_view WAVE_LIBRARY = "/tarvo/data/ArbWaveData.dat";

void shortenWaves() {
    constexpr s64 IQ_SYMBOLS = 256, SAMPLES_PER_TONE_PERIOD = 2'000, ITEM_SAMPLES = 1 << 16;
    for (int channel = 1; channel <= 2 * CApiMemory::getMaxChanNum(); ++channel) {
        CApiAdvance& advance = *findSource(channel)->m_advance;
        advance.m_iq->m_s64CodeLength = std::min(advance.m_iq->m_s64CodeLength, IQ_SYMBOLS);
        CApiMTone& tones = *advance.m_MTone;
        const s64 slowest = std::min(tones.m_s64LowFreq, tones.m_s64SpacingFreq);
        tones.m_s64MToneRate = std::min(tones.m_s64MToneRate, saturatingMultiply(slowest, SAMPLES_PER_TONE_PERIOD));
        for (CApiSequenceItem& item : std::span(advance.m_Seq->m_ListItems).first(advance.m_Seq->m_s32ItemCount))
            item.s64WaveLength = std::min(item.s64WaveLength, ITEM_SAMPLES);
    }
}

void configureEngine() {
    SCPI_MODULE_CFG_STRU config = AF_EngineConfig();
    SCP_CMD_TREE_STRU tree = config.stCmdTree.front();
    static std::vector<pFunc> handlers;
    for (const pFunc& handler : tree.pfCallback) {
        handlers.emplace_back([&handler] {
            shortenWaves();
            return handler();
        });
    }
    tree.pfCallback = handlers;
    config.stCmdTree = {&tree, 1};
    if (SCP_ModuleCfg(config) != SCP_OK)
        fail("the engine refuses its configuration");
    setServedConnectionProbe(SCP_GetCurrInterfaceType);
}

/// Listens as the front panel and the beeper do, since nothing is formatted for a peer that is not there. All peers are
/// read at once, each until it goes: every reset connects the beeper anew, while the link of the utility service that
/// the start built stays open, set aside with it. Peers left to wait would fill the queue of the listener after a few
/// thousand inputs, and each connection after that would time out.
std::uint16_t startSink() {
    platform::Descriptor listener = platform::listenTcp(platform::LOOPBACK, 0);
    const std::uint16_t port = platform::localPort(listener);
    std::thread([listener = std::move(listener)] {
        std::vector<platform::Descriptor> peers;
        std::vector<pollfd> watched;
        std::vector<char> buffer(1 << 16);
        for (;;) {
            watched.assign(1, {listener.get(), POLLIN, 0});
            for (const platform::Descriptor& peer : peers)
                watched.push_back({peer.get(), POLLIN, 0});
            if (::poll(watched.data(), watched.size(), -1) < 0)
                continue;
            for (size_t peer = watched.size() - 1; peer > 0; --peer) {
                if (watched[peer].revents == 0)
                    continue;
                const ssize_t got = ::read(watched[peer].fd, buffer.data(), buffer.size());
                if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
                    peers.erase(peers.begin() + static_cast<std::ptrdiff_t>(peer - 1));
            }
            if (watched.front().revents != 0) {
                for (platform::Descriptor peer; (peer = platform::acceptPeer(listener, platform::PeersOn::ThisHost));)
                    peers.push_back(std::move(peer));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }).detach();
    return port;
}

} // namespace

Instrument& Instrument::fresh(int cards) {
    static Instrument instrument(cards);
    instrument.reset();
    return instrument;
}

void Instrument::reset() {
    // The boards' output paths follow the output type, which only this command sets back.
    if (CApiUtility::getOutputType() != OUTPUT_TYPE_SINGLE)
        ask("SYST:MODE SND");
    restoreFiles();
    platform::replaceHost(std::make_unique<platform::DetachedHost>());
    // A connection of its own for each input, as a client that connects anew has: its error queue, status registers
    // and replies, and no transfer of the mass memory's.
    SCP_InterfaceFree(m_slot);
    m_slot = SCP_InterfaceAlloc(SCP_LAN_SOCKET, {});

    // The services that keep what *RST leaves alone are built anew, as the start built them, and read their files
    // again: the calibration and the settings of each channel that no state file holds, the mass memory's transfers
    // that closed connections left under way and its current folder, the display, network and system settings.
    const int pairs = CApiMemory::getMaxChanNum();
    for (int channel = 1; channel <= 2 * pairs; ++channel) {
        const int slot = MAX_CARDS - pairs + 1 + (channel - 1) % pairs;
        restart<CApiCalibration>(SERV_ID_CALIBRATION + channel, slot);
        restart<CApiSource>(SERV_ID_SOURCE + channel, slot);
        restart<CApiOutput>(SERV_ID_OUTPUT + channel, slot);
        restart<CApiTrigger>(SERV_ID_TRIGGER + channel, slot);
        restart<CApiSyncTrack>(SERV_ID_SYNCTRACK + channel, slot);
    }
    restart<CApiDisplay>(SERV_ID_DISPLAY);
    // A version that a command gave is held in memory only, by every utility service alike.
    restart<CApiUtility>(SERV_ID_UTILITY, m_cards).ApiUtility_SetSoftVer(m_version);
    restart<CApiMMemory>(SERV_ID_MMEMORY);
    ask("*RST");
    // These two come after the recall, as at the start. The memory service reads the slot table, and takes the state
    // that stands in for a lost default file from the services as *RST left them, which is how the start built them.
    restart<CApiIO>(SERV_ID_IO);
    restart<CApiMemory>(SERV_ID_MEMORY).prepareStart();
}

Instrument::Instrument(int cards) {
    root.adopt((0b11110U << (MAX_CARDS - cards)) & 0b11110U);
    for (int card = MAX_CARDS - cards; card < MAX_CARDS; ++card)
        m_cards |= cardBit(card);
    platform::Settings settings = platform::settings();
    settings.beeperPort = startSink();
    platform::replaceSettings(settings);
    SocketClientThredCreate(0, startSink());

    restoreFiles();
    support::writeSetupRecord(root, cards);
    const rlimit largestFile{LARGEST_FILE, LARGEST_FILE};
    ::setrlimit(RLIMIT_FSIZE, &largestFile);
    std::signal(SIGXFSZ, SIG_IGN);

    CApiFactory::Api_Create();
    m_version = CApiUtility::getSystemVersion();
    // Never released: the auto-save thread would make runs differ.
    static const auto* const held [[maybe_unused]] = new InstrumentLock;
    configureEngine();
    m_slot = SCP_InterfaceAlloc(SCP_LAN_SOCKET, {});

    for (const auto& entry : fs::recursive_directory_iterator(root.path())) {
        const std::string path = entry.path().string().substr(root.path().size());
        if (entry.is_regular_file() && path != WAVE_LIBRARY)
            m_filesAtStart[path] = root.read(path);
    }
}

void Instrument::restoreFiles() const {
    const fs::path library = root.onHost(WAVE_LIBRARY);
    for (const auto& entry : fs::directory_iterator(root.path()))
        fs::remove_all(entry);
    for (const auto& [path, content] : m_filesAtStart)
        root.write(path, content);
    fs::create_directories(root.onHost(USER_FOLDER));
    fs::create_directories(library.parent_path());
    fs::create_symlink(support::builtFile(library.filename()), library);
}

std::string Instrument::ask(std::string_view message) const {
    const UiBatch oneSend;
    std::string reply = support::exchange(m_slot, message);
    SCP_ClearErrQueue(m_slot);
    if (reply.empty())
        return reply;
    if (!reply.ends_with('\n'))
        fail("a reply without its line feed");
    reply.pop_back();
    return reply;
}

void Instrument::setOutputType(TOutputTypeEnum type) const {
    constexpr const char* NAMES[] = {"SND", "HBW", "AMP"};
    if (type != CApiUtility::getOutputType())
        ask(std::string("SYST:MODE ") + NAMES[type]);
}

void Instrument::run(std::string_view lines) const {
    for (const std::string& line : split(lines, '\n'))
        ask(line);
}

} // namespace fuzz
