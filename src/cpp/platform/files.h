// Files, by the instrument's own absolute paths. Only this layer knows where they lie on the host.
#pragma once

#include "platform/descriptor.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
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
enum class Presence { Absent, Present, Unknown };
/// Whether something stands at `path`, as exists() tells it, but Unknown where the look itself fails.
Presence presence(std::string_view path);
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

/// Creates the folder and its missing parents, each with mode 0777 less the file-creation mask; true when it exists
/// afterwards. Otherwise errno tells why the first folder that was missing could not be made. `made`, where given,
/// gets the host path of each folder that this call made, the outermost first.
bool makeFolders(std::string_view path, std::vector<std::string>* made = nullptr);

/// Why makeFolders(path) and then a file in that folder could not be made, as far as the kernel tells without making
/// anything: the error of the folder that is there and would have to take the first missing folder or the file. 0 where
/// nothing refuses. Makes nothing.
int whyNoFileCanBeMadeIn(std::string_view path);

/// What cannot be done with a folder that takes no file, for the line that says so: "write to" one that is there,
/// "create" one that is missing or has something else in its place, "reach" one that cannot even be looked at.
const char* refusedFolderStep(std::string_view path);

/// These three are on the storage when they return true.
bool removeFile(std::string_view path);
bool removeEmptyFolder(std::string_view path); ///< abandoned temporary files go with it
bool renamePath(std::string_view from, std::string_view to);

Descriptor openForReading(std::string_view path);
/// For reading and writing in place. A missing file is created with mode 0666 less the file-creation mask.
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

/// One of the names that FileReplacement takes for its temporary files: ".replace-0" to ".replace-63", without leading
/// zeros. They are the service's own: no catalogue lists them, each start removes those left behind, and no file of the
/// user's is written under one.
bool isTemporary(std::string_view name);

/// Replaces a file so that, whatever happens, it is afterwards the old or the new one, whole.
/// The bytes go to a temporary file beside it, which is removed unless commit() succeeds. It takes the first of the
/// temporary names that is free or a regular file of its own left behind; anything else under one is passed over.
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

    /// Puts what was written on the storage, under the temporary name: commit() then only renames. Nothing more can be
    /// written.
    [[nodiscard]] bool sync();
    /// True when the new file is in place and on the storage.
    [[nodiscard]] bool commit();
    /// Whether the new file has taken the old one's place, though the folder may not be synced: commit() failed after
    /// the rename.
    bool inPlace() const { return m_inPlace; }

private:
    std::string m_target;    ///< host path
    std::string m_temporary; ///< host path; empty once there is nothing to remove
    Descriptor m_file;
    bool m_healthy = false;
    bool m_synced = false;
    bool m_inPlace = false;
};

[[nodiscard]] bool replaceFile(std::string_view path, std::span<const std::byte> bytes);
[[nodiscard]] bool replaceFile(std::string_view path, std::string_view text);

/// Replaces a file whole, as replaceFile() does, as one step of a change that may fail later, such as one that must be
/// recorded elsewhere too: until the object goes, revoke() puts back what the file held. For that, what a regular file
/// holds is first copied beside it under a temporary name and synced, so that putting it back takes one rename and
/// writes nothing: a storage that has begun to fail mostly still allows that. A regular file that cannot be copied is
/// not replaced at all, nor is a file that cannot even be looked at.
class RevocableReplacement {
public:
    RevocableReplacement(std::string_view path, std::span<const std::byte> bytes);
    RevocableReplacement(std::string_view path, std::string_view text)
        : RevocableReplacement(path, std::as_bytes(std::span(text))) {}
    RevocableReplacement(const RevocableReplacement&) = delete;
    RevocableReplacement& operator=(const RevocableReplacement&) = delete;

    /// True when the new file is in place and on the storage.
    bool stored() const { return m_stored; }
    /// Makes the file what it was, where the new one has taken its place: the copy goes back, or the file goes where
    /// there was none. True when the file is what it was afterwards, or never changed; otherwise it logs the failure,
    /// and the new file stays. Something other than a regular file (a FIFO, a device) cannot be put back.
    bool revoke();

private:
    std::string m_path;
    std::unique_ptr<FileReplacement> m_copy; ///< what the file held, where it was a regular file
    bool m_missing = false;
    bool m_inPlace = false;
    bool m_stored = false;
};

enum class WriteResult { Done, NotOpened, NotWritten };

/// Grows a file by appends that survive a kill or a power cut whole or not at all. While an append goes in, and only
/// then, a small record of the instrument's own notes the file's identity, its length before the append and once the
/// append is whole, and a checksum of each block of the appended bytes. Once the append is on the storage the record
/// says nothing, so that nothing done to the file afterwards is taken for a torn append; the file's bytes stay the
/// caller's alone. repair() at the next start cuts the file back to its length before the append only while it is
/// still that file, its length lies strictly between the two at the end of a block, and every byte from the append's
/// start on is the append's own. A file that is whole, shorter, longer, replaced or reborn under its name, or torn
/// inside a block, is left as it is. For one thread.
class AppendJournal {
public:
    /// The bytes that one checksum covers, in blocks that begin at multiples of it. The page cache takes a write in
    /// pages, whose size is a multiple of this, so a write that a kill or a power cut tears ends at such an offset.
    static constexpr std::uint64_t CHECKED_BLOCK = 4096;

    /// `record`: an instrument path, beside the instrument's own files.
    explicit AppendJournal(std::string record) : m_record(std::move(record)) {}

    /// Cuts off the torn tail of the append that a former run left unfinished, and drops the record. For the start,
    /// before anything reads that file.
    void repair();

    /// Replaces the file at `path` by `bytes`, whole or not at all, as the first part of it.
    [[nodiscard]] WriteResult start(std::string_view path, std::span<const std::byte> bytes);

    /// Appends to the regular file at `path`, never through a link, and creates it when it is missing. After Done the
    /// bytes are on the storage and the record says nothing; otherwise the file is as it was.
    [[nodiscard]] WriteResult append(std::string_view path, std::span<const std::byte> bytes);

    /// What the record says of the file at `path` while an append goes in.
    struct Entry {
        std::string path;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::optional<std::pair<std::int64_t, std::uint32_t>> birth; ///< seconds and nanoseconds, where kept
        std::uint64_t before = 0;                                    ///< its length before the append
        std::uint64_t after = 0;                                     ///< and once the append is whole
        std::vector<std::uint32_t> sums; ///< the CRC-32 of each block of the appended bytes, from `before` on
        bool operator==(const Entry&) const = default;
    };

private:
    /// Writes the entry into the record, or with none makes it say nothing; true once that is on the storage.
    bool note(const Entry* entry);

    std::string m_record;
    Descriptor m_file; ///< the record, from the first append of this run on
};

/// Removes the temporary files that replacements abandoned in `folder` and in the folders below it. It goes through no
/// link, neither below the folder nor on the way to it from the root: then it removes nothing. For the start: a
/// replacement under way elsewhere keeps its file.
void removeAbandonedReplacements(std::string_view folder);

/// For tests: makes the `n`th (from 1) coming create, write, sync, rename or removal fail; 0 for none. With
/// `everyLater`, every one after it fails too, as after a power cut at that step.
void failFileOperation(int n, bool everyLater = false);

/// For tests: whether the failure that failFileOperation() asked for is still to come.
bool fileFailurePending();

} // namespace platform
