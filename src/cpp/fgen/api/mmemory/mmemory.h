#pragma once

#include "fgen/api/fem/api_core.h"
#include "include/type/advance_types.h"
#include "platform/files.h"
#include "platform/throttled_log.h"

#include <cstdint>
#include <cstdio>
#include <deque>
#include <list>
#include <map>
#include <span>
#include <unordered_map>

/// The mass-memory service: the user's files on the internal storage ("INT:/") and on a USB stick ("USB:/").
///
/// The ApiMMemory_ operations and the transfers take user paths: "INT:/folder/file", "USB:/folder/file", or a path
/// below the current folder, with any other drive word or none. They refuse a path that leaves its drive.
/// The static queries take absolute paths, of which the empty one names nothing.
class CApiMMemory : public CApiCore, public CSerial {
public:
    static constexpr const char* INTERNAL_ROOT = "/data/UserData/";
    static constexpr const char* USB_MOUNT_FOLDER = "/storage/udiskh/";
    /// The longest text of a new folder, and the longest absolute path of a copy.
    static constexpr size_t MAX_PATH_LENGTH = 200;
    /// The channel that ApiMMemory_LoadData() takes for channel 1.
    static constexpr int DEFAULT_CHANNEL = -1;

    CApiMMemory(const RString& name, int eId);

    MessageTable getCmdEntry() const override;

    // ---- Paths (mmemory.cpp) ----

    /// The absolute path for a user path, whose drive word is remembered.
    /// Empty for one that leaves its drive by ".." or a symbolic link: treat that as a missing file.
    RString formatFilePath(std::string_view strFilePath);
    /// The same, without remembering the drive word: for telling afterwards what an operation found.
    RString pathOf(std::string_view strFilePath) const { return locate(strFilePath).path; }
    /// Turns backslashes into slashes, and runs of slashes into one.
    static RString convertFilePath(std::string_view strFilePath);

    /// API_ERR_INVALID_CONFIG unless the drive is INT or USB; API_ERR_FILE_NOT_FOUND when there is no such folder.
    ApiStatus ApiMMemory_SetDefDir(std::string_view strFolder);
    /// Leaves `strFolder` alone when the current folder lies on neither drive any more.
    ApiStatus ApiMMemory_GetDefDir(RString& strFolder) const;
    /// Takes an absolute path. Only the front panel may name one outside INTERNAL_ROOT and USB_MOUNT_FOLDER.
    ApiStatus ApiMMemory_SetUSBFilePath(std::string_view strUSBPath);
    ApiStatus ApiMMemory_GetUSBFilePath(RString& strUSBPath) const { return copyOut(strUSBPath, m_strUSBFilePath); }

    static bool isExist(std::string_view path);
    /// A symbolic link is neither of these, unless a closing '/' asks for the folder behind it.
    static bool isDir(std::string_view path);
    static bool isFile(std::string_view path);
    /// 0 unless the path names a file; API_ERR_FILE_NOT_FOUND for the empty one.
    static s64 fileSize(std::string_view path);
    /// "<used bytes>,<free bytes>," of the file system that holds the path, or "0.0".
    static RString getDiskSize(std::string_view path);

    // ---- Catalogues (catalog.cpp) ----
    // Building one gives API_ERR_FILE_NAME and no text for what is not a folder, and API_ERR_FILE_NOT_FOUND and the
    // header alone for a folder that cannot be read.

    /// On API_ERR_FILE_NAME it also leaves a current folder that has vanished.
    ApiStatus ApiMMemory_SetAllCatalog(std::string_view strFolder);
    ApiStatus ApiMMemory_SetDataCatalog(std::string_view strFolder);
    ApiStatus ApiMMemory_SetStateCatalog(std::string_view strFolder);
    ApiStatus ApiMMemory_GetAllCatalog(RString& text) const { return copyOut(text, m_strAllCatalog); }
    ApiStatus ApiMMemory_GetDCatalog(RString& text) const { return copyOut(text, m_strArbCatalog); }
    ApiStatus ApiMMemory_GetSCatalog(RString& text) const { return copyOut(text, m_strStateCatalog); }
    /// Moves as much as fits from the front of the all-entries catalogue, and returns the number of bytes.
    size_t ApiMMemory_FillCatalog2Buff(std::span<char> buffer);

    /// These two keep nothing, and write `text` only on success.
    ApiStatus ApiMMemory_GetDataCatalog(std::string_view strFolder, RString& text);
    ApiStatus ApiMMemory_GetStateCatalog(std::string_view strFolder, RString& text);
    /// The files of an absolute folder that end in `suffix`, which may lack its dot.
    static std::vector<RString> getAllFileNames(std::string_view folder, std::string_view suffix);

    // ---- Files and folders (file_operations.cpp). None replaces a file, or removes or moves the root of a drive. ----

    /// Creates the last level only.
    ApiStatus ApiMMemory_MakeDirectory(std::string_view strFolder);
    ApiStatus ApiMMemory_RemoveDirectory(std::string_view strFolder);
    /// The destination is the new file, or the folder for it. No partial copy is ever seen under that name.
    ApiStatus ApiMMemory_CopyFile(std::string_view source, std::string_view destination);
    /// Copies the sequence file, not the waveform files that it names.
    ApiStatus ApiMMemory_CopySeqFile(std::string_view source, std::string_view destination);
    /// The destination is another folder, or a new name in the same one.
    ApiStatus ApiMMemory_MoveFile(std::string_view source, std::string_view destination);
    /// These two remove a file or an empty folder, and succeed for a missing one too.
    ApiStatus ApiMMemory_DeleteFile(std::string_view strFile);
    static ApiStatus delateFile(std::string_view path);

    // ---- Waveforms, sequences and states (user_data.cpp), told apart by their extension ----

    /// Channel DEFAULT_CHANNEL stands for channel 1. A sequence file brings its own separators and data types.
    ApiStatus ApiMMemory_LoadData(int channel, std::string_view strFileName, StorWaveDataSeparatorEu separator,
                                  StorWaveDataTypeEu dataType);
    /// Stores the channel's sequence in a new file, or its carrier table as text in place of any old one.
    ApiStatus ApiMMemory_StoreData(int channel, std::string_view strFileName);
    ApiStatus ApiMMemory_LoadState(std::string_view strFileName);
    ApiStatus ApiMMemory_StoreState(std::string_view strFileName);

    /// Names the file that ApiMMemory_DownloadData() replaces, and creates it when it is missing.
    ApiStatus ApiMMemory_DownloadFileName(std::string_view strFileName);
    ApiStatus ApiMMemory_DownloadData(std::string_view strData);
    /// Only tests that the file can be read.
    ApiStatus ApiMMemory_UploadData(std::string_view strFileName);
    ApiStatus ApiMMemory_LoadAll(std::string_view /*strFileName*/) { return API_OK; }
    ApiStatus ApiMMemory_StoreAll(std::string_view /*strFileName*/) { return API_OK; }
    ApiStatus ApiMMemory_LoadList(std::string_view /*strFileName*/) { return API_OK; }
    ApiStatus ApiMMemory_StoreList(std::string_view /*strFileName*/) { return API_OK; }

    // ---- A waveform in chunks, written as raw 16-bit samples (wave_transfer.cpp) ----
    // An accepted chunk is on the storage. One that would leave the total outside the lengths of a wave is dropped with
    // API_ERR_INVALID_CONFIG. Each connection has a transfer of each kind of its own. A chunk that continues none of
    // its connection's continues the one that a connection which has gone left under way into that file, if any; where
    // that one was dropped, as too many others were left, it is refused with API_ERR_LIMIT until a chunk starts the
    // file anew. A transfer that starts a file anew takes it over from the transfers of other connections that were
    // writing it: their later chunks are dropped with API_ERR_LIMIT until they start anew or end. After a kill or a
    // power cut, the file holds whole chunks only: those accepted, and perhaps the one that was being written. A later
    // chunk goes to the end of the regular file of that name, never through a link.

    /// How transfers of different connections are told apart: the number of the connection whose command is served,
    /// which no other connection takes, and whether a connection is still there. Start-up sets it; without it, every
    /// command comes from one connection.
    struct ConnectionProbe {
        std::uint64_t (*served)() = nullptr;
        bool (*inUse)(std::uint64_t connection) = nullptr;
        /// Has every transport take note now of the clients that have closed their connections.
        void (*noteHangUps)() = nullptr;
    };
    static void setConnectionProbe(ConnectionProbe probe);

    ApiStatus SetArbDACData(std::string_view strFileName, DAC16HeaderTypeEnum part, std::span<const s16> codes);
    /// -1 and +1 are full scale; values beyond are clamped.
    ApiStatus SetArbData(std::string_view strFileName, DAC16HeaderTypeEnum part, std::span<const f64> values);

    // The transfer buffer. A length of -1, or beyond its end, stands for all of it.

    /// The first `length` bytes, after clearing those that were handed out before.
    std::span<std::byte> ApiMMemory_getDataTransBuf(s32 length);
    ApiStatus ApiMMemory_clearDataBuf(s32 length);
    s32 ApiMMemory_getDataTransBufLen() const { return static_cast<s32>(m_pvDataBuf.size()); }

    // ---- C streams on absolute paths, and change notifications (streams.cpp) ----

    /// Succeeds with a null `handle` when the file cannot be opened.
    static ApiStatus ApiMMemory_openFile(std::string_view path, const RString& mode, std::FILE*& handle);
    static ApiStatus ApiMMemory_closeFile(std::FILE* handle);
    static ApiStatus ApiMMemory_readFile(std::FILE* handle, s64 offset, std::span<std::byte> data);
    static ApiStatus ApiMMemory_saveFile(std::FILE* handle, s64 offset, std::span<const std::byte> data);
    /// Prints the files created and deleted in one batch of notifications; -1 when there is none.
    static int watch_inotify_events(int fd);

    // ---- State; none of it is saved. The folders are absolute and end with '/'. ----

    RString m_strFolder = INTERNAL_ROOT;
    RString m_strUSBFilePath = INTERNAL_ROOT;
    RString m_strPathHead; ///< the drive word that formatFilePath() saw last
    RString m_strAllCatalog;
    RString m_strArbCatalog;
    RString m_strStateCatalog;
    RString m_strDownloadFileName;      ///< absolute
    std::vector<std::byte> m_pvDataBuf; ///< the transfer buffer; empty, as chunks go straight to their file

private:
    /// Where a user path leads.
    struct Location {
        RString path; ///< empty when it would lie outside `root`
        RString root;
    };

    struct Transfer {
        DAC16HeaderTypeEnum lastPart = DAC_END;
        s64 samplesWritten = 0;
        RString file;           ///< what its first chunk wrote
        bool overtaken = false; ///< a transfer of another connection has started that file anew since

        bool isUnderWay() const { return lastPart != DAC_END; }
    };

    /// The transfers of one connection.
    struct Transfers {
        Transfer codes;
        Transfer values;
    };

    enum class Catalog { All, Data, DataInFull, State };

    Location locate(std::string_view userPath) const;
    bool isDriveRoot(std::string_view path) const;

    ApiStatus buildCatalog(Catalog catalog, std::string_view strFolder, RString& text);
    ApiStatus buildCatalogOrKeep(Catalog catalog, std::string_view strFolder, RString& text);
    void leaveVanishedFolder();

    /// Cuts a file that a transfer was writing when the service last ended back to its whole chunks, and removes what
    /// replacements left unfinished in the folders that the service writes.
    void repairFiles();
    ApiStatus receiveChunk(Transfer Transfers::*kind, std::string_view strFileName, DAC16HeaderTypeEnum part,
                           std::span<const s16> samples);
    /// Keeps, of the transfers of connections other than `connection` that have gone, those under way that no other
    /// has overtaken, as left ones, and drops the oldest left ones beyond MAX_LEFT_TRANSFERS.
    void leaveGoneConnections(std::uint64_t connection);
    void dropLeftTransfer();
    /// The left transfer of that kind into `path`, taken from the left ones, or a new one: a client that opens a
    /// connection for each chunk goes on with its upload.
    Transfer takeLeftTransfer(Transfer Transfers::*kind, const RString& path);
    /// Whether a chunk of that kind into `path`, on a connection without a transfer under way, would have continued a
    /// left transfer that was dropped since that file was last started anew.
    bool continuesDropped(Transfer Transfers::*kind, std::string_view path) const;
    static std::size_t droppedKey(Transfer Transfers::*kind, std::string_view path);
    /// The transfers under way of the connections other than `connection` whose first chunk wrote `path`.
    std::vector<Transfer*> transfersOfOthersInto(std::uint64_t connection, std::string_view path);
    /// Starts the file anew at offset 0, and appends at any other.
    ApiStatus WriteArbDataToFile(std::string_view strFileName, s64 samplesBefore, std::span<const s16> samples);

    /// The root of the drive on which m_strFolder was chosen; "USB:/" may have been given another one since.
    RString m_strFolderRoot = INTERNAL_ROOT;
    /// Far more uploads left under way than a lab leaves: each costs its file's name and a few numbers.
    static constexpr size_t MAX_LEFT_TRANSFERS = 4'096;
    /// Dropped left transfers whose continuation is refused: each costs a hash and a number.
    static constexpr size_t MAX_DROPPED_TRANSFERS = 65'536;
    /// By connection, while it is there or has not been seen to go. One whose transfers are not under way may be
    /// missing.
    std::map<std::uint64_t, Transfers> m_transfers;
    /// A transfer that a connection which has gone left under way, until its file is started anew.
    struct LeftTransfer {
        Transfer Transfers::*kind;
        Transfer transfer;
    };
    std::list<LeftTransfer> m_leftTransfers; ///< the one left longest ago first
    /// The left transfers by their file; no two are under way into one file.
    std::map<RString, std::list<LeftTransfer>::iterator, std::less<>> m_leftByFile;
    /// The kinds and files of dropped left transfers, hashed, with the number of the drop; a record whose number is
    /// not the last drop's of that file has been taken back.
    std::unordered_map<std::size_t, std::uint64_t> m_droppedTransfers;
    std::deque<std::pair<std::size_t, std::uint64_t>> m_dropOrder; ///< the oldest drop first
    std::uint64_t m_drops = 0;
    static std::string dropLogText();
    static void sayInLog(std::string_view line);
    platform::ThrottledLog m_dropLog{dropLogText(), sayInLog};
    /// Notes the chunk that is being appended, of any transfer, so that a kill leaves whole chunks only.
    platform::AppendJournal m_transferRecord{platform::dataFile("wave_transfer.rec")};
    s32 m_s32UsedBufLen = 0;
};

/// CApiMMemory::formatFilePath() of the one service; empty while there is none.
RString userFilePath(std::string_view strFilePath);
