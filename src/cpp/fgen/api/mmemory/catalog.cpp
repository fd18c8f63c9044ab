// A folder as one line: <used>,<free>,"<name>,<type>,<size>",...
#include "fgen/api/mmemory/file_names.h"
#include "fgen/api/mmemory/file_reports.h"
#include "fgen/api/mmemory/mmemory.h"
#include "io/client/ui_report.h"
#include "platform/files.h"

namespace {

/// The type word of a file in each catalogue, in the order of CApiMMemory::Catalog; null where it is not listed.
struct FileType {
    std::string_view extension;
    const char* words[4];
};

// clang-format off
constexpr FileType FILE_TYPES[] = {
    //          All     Data     DataInFull  State
    {".sta",  {"STAT", nullptr, nullptr,    "STAT"}},
    {".csv",  {"ASC",  nullptr, nullptr,    nullptr}},
    {".arb",  {"ARB",  "ARB",   "ARB",      nullptr}},
    {".barb", {"ARB",  "ARB",   "ARB",      nullptr}},
    {".seq",  {"SEQ",  "SEQ",   "SEQUENCE", nullptr}},
    {".GEL",  {"GEL",  nullptr, nullptr,    nullptr}},
    {".gel",  {"GEL",  nullptr, nullptr,    nullptr}},
};
constexpr FileType OTHER_TYPE = {{}, {"", nullptr, nullptr, nullptr}};
constexpr FileType UNLISTED   = {};
// clang-format on

const FileType& typeOf(std::string_view name) {
    const std::string_view extension = extensionOf(name);
    for (const FileType& type : FILE_TYPES) {
        if (type.extension == extension)
            return type;
    }
    return extension.empty() ? UNLISTED : OTHER_TYPE;
}

std::optional<std::vector<std::string>> visibleNames(std::string_view folder) {
    auto names = platform::readFolder(folder);
    if (names)
        std::erase_if(*names, [](const std::string& name) { return name.starts_with('.'); });
    return names;
}

/// A link that leaves the drive tells nothing of what it points to.
s64 listedSize(const std::string& path, std::string_view driveRoot) {
    return platform::isLink(path) && !platform::staysWithin(path, driveRoot) ? 0 : CApiMMemory::fileSize(path);
}

} // namespace

ApiStatus CApiMMemory::buildCatalog(Catalog catalog, std::string_view strFolder, RString& text) {
    if (strFolder.empty())
        return API_ERR_INVALID_CONFIG;
    const RString folder = formatFilePath(strFolder);
    text.clear();
    if (!isDir(folder))
        return API_ERR_FILE_NAME;
    text = getDiskSize(folder);
    const auto names = visibleNames(folder);
    if (!names)
        return API_ERR_FILE_NOT_FOUND;

    const bool all = catalog == Catalog::All;
    const RString root = locate(strFolder).root;
    for (const std::string& name : *names) {
        const std::string path = asFolder(folder) + name;
        const RString shown = all ? ValidName(name) : RString(name);
        if (isDir(path))
            text += all ? '"' + shown + ",FOLD,\"," : "";
        else if (const char* word = typeOf(name).words[static_cast<size_t>(catalog)])
            text += '"' + shown + ',' + word + ',' + std::to_string(listedSize(path, root)) + "\",";
    }
    text.pop_back();
    if (all)
        text += '\n';
    return API_OK;
}

ApiStatus CApiMMemory::buildCatalogOrKeep(Catalog catalog, std::string_view strFolder, RString& text) {
    RString built;
    const ApiStatus status = buildCatalog(catalog, strFolder, built);
    return status == API_OK ? copyOut(text, built) : status;
}

void CApiMMemory::leaveVanishedFolder() {
    if (isDir(m_strFolder))
        return;
    RString drive;
    if (m_strPathHead == "INT" || m_strPathHead == "USB") {
        m_strFolder = m_strFolderRoot = m_strPathHead == "INT" ? INTERNAL_ROOT : USB_MOUNT_FOLDER;
        drive = m_strPathHead + ":/";
    }
    showValue(SERV_ID_MMEMORY, UI_CURRENT_FOLDER, drive);
}

ApiStatus CApiMMemory::ApiMMemory_SetAllCatalog(std::string_view strFolder) {
    const ApiStatus status = buildCatalog(Catalog::All, strFolder, m_strAllCatalog);
    if (status == API_ERR_FILE_NAME)
        leaveVanishedFolder();
    return status;
}

ApiStatus CApiMMemory::ApiMMemory_SetDataCatalog(std::string_view strFolder) {
    return buildCatalog(Catalog::Data, strFolder, m_strArbCatalog);
}

ApiStatus CApiMMemory::ApiMMemory_SetStateCatalog(std::string_view strFolder) {
    return buildCatalog(Catalog::State, strFolder, m_strStateCatalog);
}

ApiStatus CApiMMemory::ApiMMemory_GetDataCatalog(std::string_view strFolder, RString& text) {
    return buildCatalogOrKeep(Catalog::DataInFull, strFolder, text);
}

ApiStatus CApiMMemory::ApiMMemory_GetStateCatalog(std::string_view strFolder, RString& text) {
    return buildCatalogOrKeep(Catalog::State, strFolder, text);
}

size_t CApiMMemory::ApiMMemory_FillCatalog2Buff(std::span<char> buffer) {
    const size_t count = m_strAllCatalog.copy(buffer.data(), buffer.size());
    m_strAllCatalog.erase(0, count);
    return count;
}

std::vector<RString> CApiMMemory::getAllFileNames(std::string_view folder, std::string_view suffix) {
    const std::string extension = (suffix.starts_with('.') ? "" : ".") + std::string(suffix);
    const auto names = isDir(folder) ? visibleNames(folder) : std::nullopt;
    std::vector<RString> files;
    for (const std::string& name : names.value_or(std::vector<std::string>{})) {
        if (extensionOf(name) == extension && !isDir(asFolder(folder) + name))
            files.emplace_back(name);
    }
    return files;
}
