#include "support/temp_root.h"

#include "platform/files.h"
#include "platform/settings.h"
#include "support/build_paths.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace support {
namespace {

/// Leads the instrument's paths of this process below a file, where nothing can be made: a test that adopts no root
/// fails instead of writing into the machine's "/" or into the folder of a root that has ended.
bool leadNowhere() {
    platform::Settings settings = platform::settings();
    settings.root = "/dev/null";
    platform::replaceSettings(settings);
    return true;
}

/// Until a test adopts a root.
const bool unadopted = leadNowhere();

} // namespace

TempRoot::TempRoot() : m_path(fs::temp_directory_path() / "harrowmere-XXXXXX") {
    if (::mkdtemp(m_path.data()) == nullptr)
        throw std::runtime_error("cannot create " + m_path);
    // As the service names its root: without links.
    m_path = fs::canonical(m_path);
}

TempRoot::~TempRoot() {
    if (platform::settings().root == m_path)
        leadNowhere();
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

void TempRoot::adopt(unsigned slots) const {
    platform::Settings settings;
    settings.root = m_path;
    settings.simulatedSlots = slots;
    settings.delayScale = 0;
    settings.bindAddress = "127.0.0.1";
    platform::replaceSettings(settings);
    platform::failFileOperation(0);
}

void TempRoot::installWaveLibrary() const {
    fs::create_directories(onHost("/tarvo/data"));
    fs::copy_file(builtFile("ArbWaveData.dat"), onHost("/tarvo/data/ArbWaveData.dat"), fs::copy_options::skip_existing);
}

void TempRoot::write(std::string_view path, std::string_view content) const {
    fs::create_directories(fs::path(onHost(path)).parent_path());
    if (!(std::ofstream(onHost(path), std::ios::binary) << content << std::flush))
        throw std::runtime_error("cannot write " + onHost(path));
}

std::string TempRoot::read(std::string_view path) const {
    std::ostringstream content;
    content << std::ifstream(onHost(path), std::ios::binary).rdbuf();
    return content.str();
}

bool TempRoot::has(std::string_view path) const {
    return fs::exists(onHost(path));
}

std::vector<std::string> TempRoot::list(std::string_view folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(onHost(folder)))
        names.push_back(entry.path().filename());
    std::ranges::sort(names);
    return names;
}

} // namespace support
