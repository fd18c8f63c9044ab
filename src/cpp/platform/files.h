// Files, by the instrument's own absolute paths. Only this layer knows where they lie on the host.
#pragma once

#include "platform/descriptor.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Where the instrument keeps its own files: setup, states, calibration and settings.
inline constexpr const char* DATA_FOLDER = "/tarvo/data";

inline std::string dataFile(std::string_view name) {
    return std::string(DATA_FOLDER).append("/").append(name);
}

/// Resolves ".", ".." and repeated slashes in the text alone. The result is absolute; ".." stops at "/".
std::string normalPath(std::string_view path);

/// Where the instrument's `path` lies on this host: always below the root.
std::string hostPath(std::string_view path);

/// Whether `path` is `folder` or lies below it, and no symbolic link on the way leads out of it or to nowhere.
/// Neither has to exist.
bool staysWithin(std::string_view path, std::string_view folder);

bool exists(std::string_view path);
bool isFolder(std::string_view path);
bool isLink(std::string_view path);

/// The size of a regular file.
std::optional<std::uint64_t> fileSize(std::string_view path);

/// In bytes. What is reserved for the superuser counts as free.
struct StorageSpace {
    std::uint64_t used = 0;
    std::uint64_t free = 0;
};

/// Of the file system that holds `path`.
std::optional<StorageSpace> storageSpace(std::string_view path);

/// The names in a folder, in the storage's own order, without ".", ".." and the temporary files of FileReplacement.
std::optional<std::vector<std::string>> readFolder(std::string_view path);

/// The same names, sorted; none when the folder cannot be read.
std::vector<std::string> listFolder(std::string_view path);

/// Creates the folder and its missing parents; true when it exists afterwards.
bool makeFolders(std::string_view path);

/// These three are on the storage when they return true.
bool removeFile(std::string_view path);
bool removeEmptyFolder(std::string_view path); ///< abandoned temporary files go with it
bool renamePath(std::string_view from, std::string_view to);

Descriptor openForReading(std::string_view path);
/// For reading and writing in place. A missing file is created with mode 0666, whatever the umask.
Descriptor openShared(std::string_view path, bool truncate);

/// The C library's stream in that `mode`, or null.
std::FILE* openStream(std::string_view path, const char* mode);
/// True when all that was written to the stream is on the storage.
bool syncStream(std::FILE* stream);

/// A regular file, open for reading.
class InputFile {
public:
    /// Tests false when the path is missing, unreadable or not a regular file.
    explicit InputFile(std::string_view path);

    explicit operator bool() const { return static_cast<bool>(m_file); }
    std::uint64_t size() const { return m_size; }

    /// Fills as much of `buffer` as the file holds from `offset`: the number of bytes, or nothing on an error.
    std::optional<size_t> readSome(std::uint64_t offset, std::span<std::byte> buffer) const;

    /// Fills all of `buffer`, or fails.
    bool readExactly(std::uint64_t offset, std::span<std::byte> buffer) const {
        return readSome(offset, buffer) == buffer.size();
    }

private:
    Descriptor m_file;
    std::uint64_t m_size = 0;
};

/// The whole file; nothing when it cannot be read or is longer than `maxSize`.
std::optional<std::string> readFile(std::string_view path, size_t maxSize);

/// Replaces a file so that, whatever happens, it is afterwards the old or the new one, whole.
/// The bytes go to a temporary file beside it, which is removed unless commit() succeeds.
class FileReplacement {
public:
    explicit FileReplacement(std::string_view path);
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    ~FileReplacement();

    /// False from the first failure on, so a caller may write on and look only at commit().
    explicit operator bool() const { return m_healthy; }
    bool write(std::span<const std::byte> bytes);
    bool write(std::string_view text) { return write(std::as_bytes(std::span(text))); }

    /// True when the new file is in place and on the storage.
    [[nodiscard]] bool commit();

private:
    std::string m_target;    ///< host path
    std::string m_temporary; ///< host path; empty once there is nothing to remove
    Descriptor m_file;
    bool m_healthy = false;
};

[[nodiscard]] bool replaceFile(std::string_view path, std::span<const std::byte> bytes);
[[nodiscard]] bool replaceFile(std::string_view path, std::string_view text);

enum class WriteResult { Done, NotOpened, NotWritten };

/// Grows a file by appends that survive a kill or a power cut whole or not at all. The length reached after the last
/// append that returned Done is kept in a small record of the instrument's own, never in the file, whose bytes stay
/// the caller's alone; repair() at the next start cuts off whatever lies beyond it. Each journal follows one file at a
/// time and has a record of its own. For one thread.
class AppendJournal {
public:
    /// `record`: an instrument path, beside the instrument's own files.
    explicit AppendJournal(std::string record) : m_record(std::move(record)) {}

    /// Cuts the file that a former run was growing back to its last whole append, and forgets it. For the start,
    /// before anything reads that file. A file that has been replaced since, or is not longer, is left as it is.
    void repair();

    /// Replaces the file at `path` by `bytes`, whole or not at all, as the first part of it.
    [[nodiscard]] WriteResult start(std::string_view path, std::span<const std::byte> bytes);

    /// Appends to the file, and creates it when it is missing. After Done the bytes are on the storage; otherwise the
    /// file has its former length. The `last` append leaves the file to itself from then on.
    [[nodiscard]] WriteResult append(std::string_view path, std::span<const std::byte> bytes, bool last);

    /// What the record says: the file at `path`, by its identity, is whole up to `length` bytes.
    struct Entry {
        std::string path;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::uint64_t length = 0;
        bool operator==(const Entry&) const = default;
    };

private:
    bool keep(const Entry& entry);
    bool forget();

    std::string m_record;
    std::optional<Entry> m_kept; ///< what the record holds, while that is sure
    bool m_mayExist = true;      ///< whether there may be a record that m_kept does not describe
};

/// For tests: makes the `n`th (from 1) coming create, write, sync, rename or removal fail; 0 for none. With
/// `everyLater`, every one after it fails too, as after a power cut at that step.
void failFileOperation(int n, bool everyLater = false);

/// For tests: whether the failure that failFileOperation() asked for is still to come.
bool fileFailurePending();

} // namespace platform
