#include "platform/files.h"

#include "platform/crc32.h"
#include "platform/log.h"
#include "platform/settings.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr const char* TEMPORARY_PREFIX = ".replace-";
constexpr unsigned MAX_TEMPORARIES = 64; ///< names in use at once in one folder

std::atomic<int> operationsUntilFailure{0};
std::atomic<bool> laterOperationsFail{false};
std::atomic<bool> storageGone{false};

/// Stands before every operation that changes the storage.
bool mayOperate() {
    if (!storageGone.load() && (operationsUntilFailure.load() <= 0 || operationsUntilFailure.fetch_sub(1) != 1))
        return true;
    storageGone = laterOperationsFail.load();
    errno = EIO;
    return false;
}

std::string folderOf(const std::string& file) {
    return file.substr(0, file.rfind('/') + 1);
}

bool syncFolderOf(const std::string& file) {
    const Descriptor folder(::open(folderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // EINVAL: a file system that cannot sync folders, as on some USB sticks.
    return mayOperate() && folder && (::fsync(folder.get()) == 0 || errno == EINVAL);
}

std::optional<struct stat> statusOf(std::string_view path) {
    struct stat status {};
    return ::stat(hostPath(path).c_str(), &status) == 0 ? std::optional(status) : std::nullopt;
}

bool isAtOrBelow(const std::string& path, const std::string& folder) {
    return folder == "/" || (path + "/").starts_with(folder + "/");
}

/// The host path with every link resolved; nothing when it leads nowhere.
std::optional<std::string> resolved(std::string_view path) {
    char result[PATH_MAX];
    return ::realpath(hostPath(path).c_str(), result) ? std::optional<std::string>(result) : std::nullopt;
}

/// Whether the open file, which this writer has locked, is a regular file under `name` in `folder` and nowhere else.
bool isOwnTemporary(const Descriptor& file, int folder, const char* name) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(file.get(), &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_nlink == 1 &&
           ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

/// Takes the temporary file `name` in `folder` for this writer alone, until it closes `file`. False when another one
/// has it, or has renamed it since we opened it, or when it is not a regular file or has another name too: that one is
/// someone's file, which the writer would cut.
bool claim(const Descriptor& file, int folder, const char* name) {
    return ::flock(file.get(), LOCK_EX | LOCK_NB) == 0 && isOwnTemporary(file, folder, name);
}

/// The host's `name` in `folder`, as lstat() shows it.
std::optional<struct stat> entryStatus(int folder, const char* name) {
    struct stat status {};
    return ::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0 ? std::optional(status) : std::nullopt;
}

} // namespace

bool isTemporary(std::string_view name) {
    const std::string_view prefix = TEMPORARY_PREFIX;
    if (!name.starts_with(prefix) || (name.size() > prefix.size() + 1 && name[prefix.size()] == '0'))
        return false;
    unsigned number = 0;
    const char* const end = name.data() + name.size();
    const auto [stop, error] = std::from_chars(name.data() + prefix.size(), end, number);
    return error == std::errc{} && stop == end && number < MAX_TEMPORARIES;
}

namespace {

/// Every name in the open folder but "." and ".."; takes the stream over.
std::optional<std::vector<std::string>> namesIn(DIR* opened) {
    const std::unique_ptr<DIR, int (*)(DIR*)> stream(opened, ::closedir);
    if (!stream)
        return std::nullopt;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(stream.get())) {
        if (const std::string_view name = entry->d_name; name != "." && name != "..")
            names.emplace_back(name);
    }
    return names;
}

/// Every name in the host's `folder` but "." and "..".
std::optional<std::vector<std::string>> entriesOf(const std::string& folder) {
    return namesIn(::opendir(folder.c_str()));
}

/// The folder below `folder` named `name`, which must be no link.
Descriptor openFolderIn(int folder, const char* name) {
    return Descriptor(::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

/// Removes the temporary files that replacements abandoned in `folder`, and in the folders below it down to `levels`
/// deep. Everything is reached through the open folders, so no link is followed even where one is put in a folder's
/// place meanwhile.
void removeAbandonedTemporaries(const Descriptor& folder, int levels) {
    const int copy = ::fcntl(folder.get(), F_DUPFD_CLOEXEC, 0);
    DIR* const stream = copy < 0 ? nullptr : ::fdopendir(copy);
    if (copy >= 0 && !stream)
        ::close(copy);
    for (const std::string& name : namesIn(stream).value_or(std::vector<std::string>{})) {
        const auto status = entryStatus(folder.get(), name.c_str());
        if (!status) {
            continue;
        } else if (S_ISREG(status->st_mode) && isTemporary(name)) {
            const Descriptor file(::openat(folder.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
            if (file && claim(file, folder.get(), name.c_str()))
                ::unlinkat(folder.get(), name.c_str(), 0);
        } else if (S_ISDIR(status->st_mode) && levels > 0) {
            if (const Descriptor below = openFolderIn(folder.get(), name.c_str()))
                removeAbandonedTemporaries(below, levels - 1);
        }
    }
}

bool writeAll(const Descriptor& file, std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        const ssize_t count = mayOperate() ? ::write(file.get(), bytes.data(), bytes.size()) : -1;
        if (count > 0)
            bytes = bytes.subspan(static_cast<size_t>(count));
        else if (count == 0 || errno != EINTR)
            return false;
    }
    return true;
}

/// Fills as much of `buffer` as the file holds from `offset`: the number of bytes, or nothing on an error.
std::optional<size_t> readAt(const Descriptor& file, std::uint64_t offset, std::span<std::byte> buffer) {
    size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t count =
            ::pread(file.get(), buffer.data() + done, buffer.size() - done, static_cast<off_t>(offset + done));
        if (count == 0)
            break;
        if (count > 0)
            done += static_cast<size_t>(count);
        else if (errno != EINTR)
            return std::nullopt;
    }
    return done;
}

} // namespace

std::string normalPath(std::string_view path) {
    // The kernel would stop at a NUL, so what follows one must not take part in the resolution.
    path = path.substr(0, path.find('\0'));
    std::string result;
    while (!path.empty()) {
        const std::string_view name = path.substr(0, path.find('/'));
        path.remove_prefix(std::min(path.size(), name.size() + 1));
        if (name == "..")
            result.erase(std::min(result.size(), result.rfind('/')));
        else if (!name.empty() && name != ".")
            result.append("/").append(name);
    }
    return result.empty() ? "/" : result;
}

std::string hostPath(std::string_view path) {
    return settings().root + normalPath(path);
}

bool staysWithin(std::string_view path, std::string_view folder) {
    const std::string whole = normalPath(path);
    const std::string top = normalPath(folder);
    if (!isAtOrBelow(whole, top))
        return false;
    // A link on the way to the folder itself may lead anywhere below the root, one beneath it only into the folder.
    for (size_t end = 0; end < whole.size();) {
        end = whole.find('/', end + 1);
        const std::string_view step = std::string_view(whole).substr(0, end);
        if (isLink(step)) {
            const auto target = resolved(step);
            const auto bound = resolved(step.size() > top.size() ? top : "/");
            if (!target || !bound || !isAtOrBelow(*target, *bound))
                return false;
        } else if (!exists(step)) {
            break;
        }
    }
    return true;
}

bool exists(std::string_view path) {
    return statusOf(path).has_value();
}

Presence presence(std::string_view path) {
    struct stat status {};
    if (::stat(hostPath(path).c_str(), &status) == 0)
        return Presence::Present;
    return errno == ENOENT || errno == ENOTDIR ? Presence::Absent : Presence::Unknown;
}

bool isFolder(std::string_view path) {
    const auto status = statusOf(path);
    return status && S_ISDIR(status->st_mode);
}

bool isLink(std::string_view path) {
    struct stat status {};
    return ::lstat(hostPath(path).c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

std::optional<std::uint64_t> fileSize(std::string_view path) {
    const auto status = statusOf(path);
    if (!status || !S_ISREG(status->st_mode))
        return std::nullopt;
    return static_cast<std::uint64_t>(status->st_size);
}

std::optional<StorageSpace> storageSpace(std::string_view path) {
    struct statvfs status {};
    if (::statvfs(hostPath(path).c_str(), &status) != 0)
        return std::nullopt;
    const std::uint64_t block = status.f_frsize;
    return StorageSpace{.used = block * (status.f_blocks - status.f_bfree), .free = block * status.f_bfree};
}

std::optional<std::vector<std::string>> readFolder(std::string_view path) {
    auto names = entriesOf(hostPath(path));
    if (names)
        std::erase_if(*names, isTemporary);
    return names;
}

std::vector<std::string> listFolder(std::string_view path) {
    std::vector<std::string> names = readFolder(path).value_or(std::vector<std::string>{});
    std::ranges::sort(names);
    return names;
}

bool makeFolders(std::string_view path, std::vector<std::string>* made) {
    if (isFolder(path))
        return true;
    const std::string folder = hostPath(path) + "/";
    // The first refusal is the reason: each folder below it is then missing too. A file in the folder's own place
    // refuses nothing on the way.
    int failure = ENOTDIR;
    for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1)) {
        const std::string step = folder.substr(0, slash);
        if (::mkdir(step.c_str(), 0777) == 0) {
            if (made != nullptr)
                made->push_back(step);
            if (step.find('/') != std::string::npos)
                syncFolderOf(step);
        } else if (errno != EEXIST && failure == ENOTDIR) {
            failure = errno;
        }
    }
    // With its final slash, only a folder passes.
    struct stat status {};
    if (::stat(folder.c_str(), &status) == 0)
        return true;
    // Where no step was refused, what stands in the folder's place says why: a file, a link to nothing, a failing disk.
    errno = failure == ENOTDIR ? errno : failure;
    return false;
}

int whyNoFileCanBeMadeIn(std::string_view path) {
    const std::string folder = hostPath(path);
    std::string reached = "/";
    for (size_t start = 1; start < folder.size();) {
        const size_t end = std::min(folder.find('/', start), folder.size());
        const std::string next = folder.substr(0, end);
        start = end + 1;
        if (next.size() == reached.size())
            continue;
        struct stat status {};
        if (::stat(next.c_str(), &status) != 0) {
            const int error = errno;
            // A link to nothing takes no folder in its place.
            if (error != ENOENT || ::lstat(next.c_str(), &status) == 0)
                return error;
            // The folders from here down are made in the one that is there.
            break;
        }
        if (!S_ISDIR(status.st_mode))
            return ENOTDIR;
        reached = next;
    }
    return ::faccessat(AT_FDCWD, reached.c_str(), W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
}

const char* refusedFolderStep(std::string_view path) {
    if (isFolder(path))
        return "write to";
    struct stat status {};
    return ::lstat(hostPath(path).c_str(), &status) == 0 || errno == ENOENT || errno == ENOTDIR ? "create" : "reach";
}

bool removeFile(std::string_view path) {
    const std::string file = hostPath(path);
    return mayOperate() && ::unlink(file.c_str()) == 0 && syncFolderOf(file);
}

bool removeEmptyFolder(std::string_view path) {
    const std::string folder = hostPath(path);
    if (const Descriptor opened{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)})
        removeAbandonedTemporaries(opened, 0);
    return mayOperate() && ::rmdir(folder.c_str()) == 0 && syncFolderOf(folder);
}

bool renamePath(std::string_view from, std::string_view to) {
    const std::string source = hostPath(from);
    const std::string target = hostPath(to);
    return mayOperate() && ::rename(source.c_str(), target.c_str()) == 0 && syncFolderOf(target) &&
           (folderOf(source) == folderOf(target) || syncFolderOf(source));
}

// O_NONBLOCK: opening a FIFO that someone left among the user's files must not hang the service.
Descriptor openForReading(std::string_view path) {
    return Descriptor(::open(hostPath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
}

Descriptor openShared(std::string_view path, bool truncate) {
    return Descriptor(::open(hostPath(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : 0), 0666));
}

std::FILE* openStream(std::string_view path, const char* mode) {
    return std::fopen(hostPath(path).c_str(), mode);
}

bool syncStream(std::FILE* stream) {
    return std::fflush(stream) == 0 && ::fsync(::fileno(stream)) == 0;
}

InputFile::InputFile(std::string_view path) : m_file(openForReading(path)) {
    struct stat status {};
    if (m_file && ::fstat(m_file.get(), &status) == 0 && S_ISREG(status.st_mode))
        m_size = static_cast<std::uint64_t>(status.st_size);
    else
        m_file.reset();
}

std::optional<size_t> InputFile::readSome(std::uint64_t offset, std::span<std::byte> buffer) const {
    return readAt(m_file, offset, buffer);
}

std::optional<std::string> readFile(std::string_view path, size_t maxSize) {
    const InputFile file(path);
    if (!file || file.size() > maxSize)
        return std::nullopt;
    std::string content(file.size(), '\0');
    if (!file.readExactly(0, std::as_writable_bytes(std::span(content))))
        return std::nullopt;
    return content;
}

FileReplacement::FileReplacement(std::string_view path) : m_target(hostPath(path)) {
    // A file under one of these names would be taken for a leftover and removed at the next start.
    if (isTemporary(m_target.substr(m_target.rfind('/') + 1)))
        return;
    // The names in use at one moment differ, and the few that there are recur: what a power cut leaves behind is
    // taken over by a later replacement in that folder instead of piling up.
    for (unsigned number = 0; number < MAX_TEMPORARIES && !m_file; ++number) {
        std::string name = folderOf(m_target) + TEMPORARY_PREFIX + std::to_string(number);
        if (name == m_target || !mayOperate())
            return;
        // A folder, a link, a FIFO or anything else but a regular file under the name is not one of ours: it is passed
        // over, and neither opened nor written. A name that is taken but cannot be opened is passed over too; only a
        // free one that cannot be created ends the search, since the folder then takes no new file.
        if (const auto status = entryStatus(AT_FDCWD, name.c_str()); status && !S_ISREG(status->st_mode))
            continue;
        constexpr int FLAGS = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
        Descriptor file(::open(name.c_str(), FLAGS | O_CREAT | O_EXCL, 0666));
        const bool created = static_cast<bool>(file);
        if (!file && errno == EEXIST)
            file = Descriptor(::open(name.c_str(), FLAGS));
        if (!file && !entryStatus(AT_FDCWD, name.c_str()))
            return;
        if (!file)
            continue;
        const bool locked = ::flock(file.get(), LOCK_EX | LOCK_NB) == 0;
        const bool heldByAnother = !locked && errno == EWOULDBLOCK;
        if (!locked || !isOwnTemporary(file, AT_FDCWD, name.c_str())) {
            // A file that this search made and that no other writer holds goes again, so that a failing look leaves
            // no empty file behind, let alone one under each name.
            if (created && !heldByAnother)
                ::unlink(name.c_str());
            continue;
        }
        m_temporary = std::move(name);
        m_file = std::move(file);
        m_healthy = ::ftruncate(m_file.get(), 0) == 0;
    }
}

FileReplacement::~FileReplacement() {
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
}

bool FileReplacement::write(std::span<const std::byte> bytes) {
    m_healthy = m_healthy && !m_synced && writeAll(m_file, bytes);
    return m_healthy;
}

bool FileReplacement::sync() {
    m_synced = m_healthy && mayOperate() && ::fsync(m_file.get()) == 0;
    m_healthy = m_synced;
    return m_synced;
}

bool FileReplacement::commit() {
    if (!std::exchange(m_healthy, false) || (!m_synced && !(mayOperate() && ::fsync(m_file.get()) == 0)) ||
        !mayOperate() || ::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        return false;
    m_temporary.clear();
    m_inPlace = true;
    return syncFolderOf(m_target);
}

bool replaceFile(std::string_view path, std::span<const std::byte> bytes) {
    FileReplacement file(path);
    return file.write(bytes) && file.commit();
}

bool replaceFile(std::string_view path, std::string_view text) {
    return replaceFile(path, std::as_bytes(std::span(text)));
}

namespace {

constexpr size_t COPY_CHUNK = 64 * 1024;

/// A copy of the regular file at `path`, written and synced beside it under a temporary name, whose commit() puts it
/// back in the file's place; nothing where it cannot be made.
std::unique_ptr<FileReplacement> keptCopy(std::string_view path) {
    const InputFile file(path);
    if (!file)
        return nullptr;
    auto copy = std::make_unique<FileReplacement>(path);
    std::vector<std::byte> chunk(COPY_CHUNK);
    for (std::uint64_t offset = 0; *copy && offset < file.size();) {
        const auto read = file.readSome(offset, chunk);
        if (!read || *read == 0)
            return nullptr;
        copy->write(std::span(chunk).first(*read));
        offset += *read;
    }
    return copy->sync() ? std::move(copy) : nullptr;
}

} // namespace

RevocableReplacement::RevocableReplacement(std::string_view path, std::span<const std::byte> bytes) : m_path(path) {
    // One look decides, so that a later one that fails cannot let a regular file go uncopied.
    struct stat status {};
    if (::stat(hostPath(path).c_str(), &status) != 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            return;
        m_missing = true;
    } else if (S_ISREG(status.st_mode)) {
        // Where the copy cannot be made, nothing is replaced. Anything else in the file's place cannot be put back.
        m_copy = keptCopy(path);
        if (!m_copy)
            return;
    }
    FileReplacement file(path);
    m_stored = file.write(bytes) && file.commit();
    m_inPlace = file.inPlace();
}

bool RevocableReplacement::revoke() {
    if (!m_inPlace)
        return true;
    bool revoked = false;
    if (m_missing)
        revoked = removeFile(m_path) || presence(m_path) == Presence::Absent;
    else if (m_copy)
        revoked = m_copy->commit() || m_copy->inPlace();
    if (!revoked)
        LOG("Cannot put back %s\n", m_path.c_str());
    m_inPlace = !revoked;
    m_stored = m_stored && !revoked;
    return revoked;
}

namespace {

/// Enough for the record of an append of hundreds of MiB.
constexpr size_t MAX_JOURNAL_RECORD = 1 << 20;
/// What the record holds between appends. Whatever the bytes behind it, no entry begins with it.
constexpr std::string_view IDLE_RECORD = "-\n";
/// How deep below a folder removeAbandonedReplacements() looks; the user's folders are not half as deep.
constexpr int MAX_SWEEP_DEPTH = 16;
constexpr int SUM_DIGITS = 8;

std::string hexOf(std::uint32_t sum) {
    char text[SUM_DIGITS + 1];
    std::snprintf(text, sizeof text, "%08x", sum);
    return text;
}

template <typename Number>
bool parse(std::string_view field, Number& number, int base = 10) {
    const auto [stop, error] = std::from_chars(field.data(), field.data() + field.size(), number, base);
    return error == std::errc{} && stop == field.data() + field.size();
}

std::optional<std::uint32_t> sumOfHex(std::string_view text) {
    std::uint32_t sum = 0;
    return text.size() == SUM_DIGITS && parse(text, sum, 16) ? std::optional(sum) : std::nullopt;
}

std::uint32_t crcOf(std::string_view text) {
    return crc32(std::as_bytes(std::span(text)));
}

/// The end of the block that holds `offset`, but no further than `end`.
std::uint64_t blockEnd(std::uint64_t offset, std::uint64_t end) {
    return std::min(end, (offset / AppendJournal::CHECKED_BLOCK + 1) * AppendJournal::CHECKED_BLOCK);
}

/// The number of blocks that hold the bytes from `begin` to `end`.
std::uint64_t blockCount(std::uint64_t begin, std::uint64_t end) {
    return begin < end ? (end - 1) / AppendJournal::CHECKED_BLOCK - begin / AppendJournal::CHECKED_BLOCK + 1 : 0;
}

/// The checksum of each block of `bytes` once they stand at `offset`.
std::vector<std::uint32_t> blockSums(std::uint64_t offset, std::span<const std::byte> bytes) {
    std::vector<std::uint32_t> sums;
    for (std::uint64_t at = offset, end = offset + bytes.size(); at < end; at = blockEnd(at, end))
        sums.push_back(crc32(bytes.subspan(at - offset, blockEnd(at, end) - at)));
    return sums;
}

/// Three lines:
///     <before> <after> <device> <inode> <birth seconds> <birth nanoseconds> <path>
///     <checksum of each block, blank between them>
///     <checksum of the two lines above>
/// where a birth that the storage does not keep is "- -", and the checksums are 8 hexadecimal digits. The path is last
/// on its line, since it may hold blanks.
std::string textOf(const AppendJournal::Entry& entry) {
    const std::string birth =
        entry.birth ? std::to_string(entry.birth->first) + ' ' + std::to_string(entry.birth->second) : "- -";
    std::string text = std::to_string(entry.before) + ' ' + std::to_string(entry.after) + ' ' +
                       std::to_string(entry.device) + ' ' + std::to_string(entry.inode) + ' ' + birth + ' ' +
                       entry.path + '\n';
    for (const std::uint32_t sum : entry.sums)
        text.append(hexOf(sum)).append(&sum == &entry.sums.back() ? "" : " ");
    text += '\n';
    return text + hexOf(crcOf(text)) + '\n';
}

/// The first `count` lines of the text, without their line feeds; nothing when it has fewer.
template <size_t count>
std::optional<std::array<std::string_view, count>> linesOf(std::string_view text) {
    std::array<std::string_view, count> lines;
    for (std::string_view& line : lines) {
        const size_t end = text.find('\n');
        if (end == std::string_view::npos)
            return std::nullopt;
        line = text.substr(0, end);
        text.remove_prefix(end + 1);
    }
    return lines;
}

/// Whatever follows the entry is left from a longer one before it.
std::optional<AppendJournal::Entry> parsedEntry(std::string_view text) {
    const auto lines = linesOf<3>(text);
    if (!lines)
        return std::nullopt;
    const size_t checked = static_cast<size_t>((*lines)[2].data() - text.data());
    if (sumOfHex((*lines)[2]) != crcOf(text.substr(0, checked)))
        return std::nullopt;
    std::string_view rest = (*lines)[0];
    std::string_view fields[6];
    for (std::string_view& field : fields) {
        const size_t blank = rest.find(' ');
        if (blank == std::string_view::npos)
            return std::nullopt;
        field = rest.substr(0, blank);
        rest.remove_prefix(blank + 1);
    }
    AppendJournal::Entry entry;
    if (!parse(fields[0], entry.before) || !parse(fields[1], entry.after) || !parse(fields[2], entry.device) ||
        !parse(fields[3], entry.inode) || !rest.starts_with('/') || entry.after < entry.before)
        return std::nullopt;
    std::pair<std::int64_t, std::uint32_t> birth;
    if (parse(fields[4], birth.first) && parse(fields[5], birth.second))
        entry.birth = birth;
    else if (fields[4] != "-" || fields[5] != "-")
        return std::nullopt;
    entry.path = rest;
    for (std::string_view sums = (*lines)[1]; !sums.empty();) {
        const auto sum = sumOfHex(sums.substr(0, SUM_DIGITS));
        if (!sum || (sums.size() > SUM_DIGITS && sums[SUM_DIGITS] != ' '))
            return std::nullopt;
        entry.sums.push_back(*sum);
        sums.remove_prefix(std::min(sums.size(), SUM_DIGITS + size_t{1}));
    }
    if (entry.sums.size() != blockCount(entry.before, entry.after))
        return std::nullopt;
    return entry;
}

/// When the open file was born, where the storage keeps that.
std::optional<std::pair<std::int64_t, std::uint32_t>> birthOf(const Descriptor& file) {
    struct statx status {};
    if (::statx(file.get(), "", AT_EMPTY_PATH, STATX_BTIME, &status) != 0 || (status.stx_mask & STATX_BTIME) == 0)
        return std::nullopt;
    return std::pair<std::int64_t, std::uint32_t>(status.stx_btime.tv_sec, status.stx_btime.tv_nsec);
}

/// Writes all of `text` at `offset` of the file.
bool writeAllAt(const Descriptor& file, std::uint64_t offset, std::string_view text) {
    while (!text.empty()) {
        const ssize_t count =
            mayOperate() ? ::pwrite(file.get(), text.data(), text.size(), static_cast<off_t>(offset)) : -1;
        if (count > 0) {
            text.remove_prefix(static_cast<size_t>(count));
            offset += static_cast<std::uint64_t>(count);
        } else if (count == 0 || errno != EINTR) {
            return false;
        }
    }
    return true;
}

/// The record at the host's `path`, open for writing in place; created when it is missing, and on the storage.
Descriptor openRecord(const std::string& path) {
    if (!mayOperate())
        return Descriptor();
    Descriptor file(::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644));
    struct stat status {};
    if (file && (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) || !syncFolderOf(path)))
        file.reset();
    return file;
}

/// Whether the bytes of the file from the append's start up to `length`, the end of a block, are the append's own.
bool holdsOwnBytes(const AppendJournal::Entry& entry, const Descriptor& file, std::uint64_t length) {
    std::vector<std::byte> block(AppendJournal::CHECKED_BLOCK);
    auto sum = entry.sums.begin();
    for (std::uint64_t at = entry.before; at < length; at = blockEnd(at, entry.after), ++sum) {
        const auto bytes = std::span(block).first(blockEnd(at, entry.after) - at);
        if (readAt(file, at, bytes) != bytes.size() || crc32(bytes) != *sum)
            return false;
    }
    return true;
}

/// Whether the open file is the one that the entry names, torn in the append that it notes. A handle that cannot be
/// read is judged by all but its bytes.
bool isTornAppend(const AppendJournal::Entry& entry, const Descriptor& file, bool readable) {
    struct stat status {};
    if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<std::uint64_t>(status.st_dev) != entry.device ||
        static_cast<std::uint64_t>(status.st_ino) != entry.inode)
        return false;
    const auto length = static_cast<std::uint64_t>(status.st_size);
    if (length <= entry.before || length >= entry.after || length % AppendJournal::CHECKED_BLOCK != 0)
        return false;
    if (const auto birth = birthOf(file); entry.birth && birth && birth != entry.birth)
        return false;
    return !readable || holdsOwnBytes(entry, file, length);
}

/// True when the file needs no cut, or has been cut back to the length before the append and that is on the storage.
bool cutBack(const AppendJournal::Entry& entry) {
    // Looked at through a handle that opens nothing, so that neither a link nor a device or FIFO put in the file's
    // place is ever opened, and reopened for writing only once it has shown to be the file.
    const Descriptor handle(::open(hostPath(entry.path).c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!handle || !isTornAppend(entry, handle, false))
        return true;
    const std::string reopened = "/proc/self/fd/" + std::to_string(handle.get());
    const Descriptor file(::open(reopened.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
    if (!file)
        return false;
    return !isTornAppend(entry, file, true) ||
           (mayOperate() && ::ftruncate(file.get(), static_cast<off_t>(entry.before)) == 0 && mayOperate() &&
            ::fsync(file.get()) == 0);
}

/// The regular file at the host's `path`, open for reading and appending; `created` tells whether it was missing.
Descriptor openForAppending(const std::string& path, bool& created) {
    constexpr int FLAGS = O_RDWR | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    created = false;
    if (isTemporary(path.substr(path.rfind('/') + 1)) || !mayOperate())
        return Descriptor();
    Descriptor file(::open(path.c_str(), FLAGS));
    if (!file && errno == ENOENT) {
        file = Descriptor(::open(path.c_str(), FLAGS | O_CREAT | O_EXCL, 0666));
        created = static_cast<bool>(file);
    }
    struct stat status {};
    if (file && (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)))
        file.reset();
    return file;
}

} // namespace

void AppendJournal::repair() {
    m_file.reset();
    makeFolders(folderOf(m_record));
    if (const auto text = readFile(m_record, MAX_JOURNAL_RECORD)) {
        const auto entry = parsedEntry(*text);
        if (entry && !cutBack(*entry)) {
            LOG("Cannot cut %s back to its last whole part of %llu bytes\n", entry->path.c_str(),
                static_cast<unsigned long long>(entry->before));
            return;
        }
    }
    if (exists(m_record))
        removeFile(m_record);
}

WriteResult AppendJournal::start(std::string_view path, std::span<const std::byte> bytes) {
    FileReplacement file(path);
    if (!file)
        return WriteResult::NotOpened;
    return file.write(bytes) && file.commit() ? WriteResult::Done : WriteResult::NotWritten;
}

WriteResult AppendJournal::append(std::string_view path, std::span<const std::byte> bytes) {
    const std::string host = hostPath(path);
    bool created = false;
    const Descriptor file = openForAppending(host, created);
    struct stat before {};
    if (!file || ::fstat(file.get(), &before) != 0)
        return WriteResult::NotOpened;
    const auto length = static_cast<std::uint64_t>(before.st_size);
    const Entry entry{.path = normalPath(path),
                      .device = static_cast<std::uint64_t>(before.st_dev),
                      .inode = static_cast<std::uint64_t>(before.st_ino),
                      .birth = birthOf(file),
                      .before = length,
                      .after = length + bytes.size(),
                      .sums = blockSums(length, bytes)};
    // The record notes the append before its first byte goes in, and says nothing once its last is on the storage.
    if (note(&entry) && writeAll(file, bytes) && mayOperate() && ::fsync(file.get()) == 0 &&
        (!created || syncFolderOf(host)) && note(nullptr))
        return WriteResult::Done;
    // Whatever the record still says then, it notes a file that is no longer than before.
    if (mayOperate()) {
        [[maybe_unused]] const int undone = created ? ::unlink(host.c_str()) : ::ftruncate(file.get(), before.st_size);
    }
    [[maybe_unused]] const bool cleared = note(nullptr);
    return WriteResult::NotWritten;
}

bool AppendJournal::note(const Entry* entry) {
    if (!entry && !m_file)
        return true; // this run has noted nothing
    const std::string text = entry ? textOf(*entry) : std::string(IDLE_RECORD);
    if (!m_file)
        m_file = openRecord(hostPath(m_record));
    return m_file && text.size() <= MAX_JOURNAL_RECORD && writeAllAt(m_file, 0, text) && mayOperate() &&
           ::fdatasync(m_file.get()) == 0;
}

void removeAbandonedReplacements(std::string_view folder) {
    // As the commands do not let a link take them out of the root, the sweep takes no link at all: not one on the way
    // to the folder either, such as a storage folder that is a link to one elsewhere.
    Descriptor opened(::open(hostPath("/").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const std::string path = normalPath(folder);
    for (size_t start = 1; opened && start < path.size();) {
        const size_t end = std::min(path.find('/', start), path.size());
        opened = openFolderIn(opened.get(), path.substr(start, end - start).c_str());
        start = end + 1;
    }
    if (opened)
        removeAbandonedTemporaries(opened, MAX_SWEEP_DEPTH);
}

void failFileOperation(int n, bool everyLater) {
    storageGone = false;
    laterOperationsFail = everyLater;
    operationsUntilFailure = n;
}

bool fileFailurePending() {
    return operationsUntilFailure > 0;
}

} // namespace platform
