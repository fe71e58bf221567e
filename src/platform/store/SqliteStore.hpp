#pragma once
// The game's preferences on disk: one SQLite file in the data directory, read into memory when
// opened and written through on every change.

#include "platform/store/KeyStore.hpp"

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

namespace detail {
struct SqliteCloser {
    void operator()(sqlite3* db) const;
};
struct SqliteFinalizer {
    void operator()(sqlite3_stmt* statement) const;
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;

/// An open file descriptor holding an advisory lock, released when it closes.
class FileLock {
public:
    FileLock() = default;
    explicit FileLock(int fd) : mFd(fd) {}
    FileLock(FileLock&& other) noexcept : mFd(std::exchange(other.mFd, -1)) {}
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

private:
    int mFd = -1;
};
} // namespace detail

class SqliteStore final : public KeyStore {
public:
    static constexpr std::string_view kFileName = "prefs.sqlite";

    struct OpenResult {
        /// The open store; null when opening failed.
        std::unique_ptr<SqliteStore> store;
        /// Why opening failed, naming the path and the operating system's reason; empty on success.
        std::string error;
        /// Where a file that was not a usable database was moved before starting afresh; its
        /// -wal, -shm and -journal files sit beside it under the same name with their suffixes.
        /// Empty when nothing was moved.
        std::filesystem::path movedAside;
        /// Values read back from the moved file into the fresh store (what its undamaged pages
        /// still held).
        std::size_t salvaged = 0;
        /// Where a -wal journal that did not belong to the file beside it was moved (it was not
        /// replayed); empty when none was.
        std::filesystem::path journalMovedAside;
        /// For the player, once: what was repaired and where the old file is. Empty when nothing was.
        std::string notice;
    };

    /// The files of the store in `dataDir`: the database, its journals and its lock. Nothing
    /// else may write to them (a recording, say).
    static std::vector<std::filesystem::path> files(const std::filesystem::path& dataDir);

    /// Opens `dataDir`/prefs.sqlite, creating the directory and the file when missing, and reads
    /// every key into memory. A file that is not a usable database (damaged, or someone else's
    /// table layout) is moved aside as prefs.sqlite.corrupt-<UTC YYYYMMDD-HHMMSS> and a fresh store
    /// is started with every value that can still be read from the moved file (keys on undamaged
    /// pages), with one warning in the log and a `notice` for the player; a name already taken gets
    /// a -2, -3... suffix. A -wal journal written for another database (or an older copy of this
    /// one) is moved aside as prefs.sqlite-wal.foreign-<stamp> instead of being replayed into it.
    /// The store holds a lock on the directory while it is open: a second store on the same
    /// directory (a second game instance) fails to open, saying so. Fails also when the directory
    /// or the file cannot be written; the game then reports `error` and stops. The store is for one
    /// thread at a time.
    static OpenResult open(const std::filesystem::path& dataDir);

    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;
    /// Makes a last attempt at saving the values whose writes failed, then closes the file.
    ~SqliteStore() override;

    std::int32_t getInt(std::string_view key) const override;
    /// Storing the value a key already holds writes nothing. Otherwise the value is committed to
    /// the file before this returns. When the write fails (disk full, file made read-only) the
    /// error is logged once per kind of failure, the new value stays what getInt returns for the
    /// rest of the run, and saving it is retried after each later successful write and at close.
    void setInt(std::string_view key, std::int32_t value) override;
    std::vector<std::pair<std::string, std::int32_t>> entries() const override;

    const std::filesystem::path& path() const { return mPath; }
    /// Rows this store has written to the file since it was opened.
    std::int64_t rowsWritten() const;
    /// Keys whose latest value is in memory only, because writing it failed.
    std::size_t unsavedCount() const { return mUnsaved.size(); }
    /// Tries once more to save the values whose writes failed; returns how many are still unsaved
    /// (lost if the game ends now).
    std::size_t saveUnsaved();

private:
    SqliteStore(std::filesystem::path path, detail::SqliteHandle db, detail::SqliteStatement upsert, KeyMap values,
                detail::FileLock lock);

    bool write(std::string_view key, std::int32_t value);
    void retryUnsaved();

    // Declared first, so released only after the database has closed.
    detail::FileLock mLock;
    std::filesystem::path mPath;
    detail::SqliteHandle mDb;
    detail::SqliteStatement mUpsert;
    KeyMap mValues;
    std::set<std::string, std::less<>> mUnsaved;
    // Primary SQLite result codes already reported since the last time every write succeeded.
    std::bitset<256> mReportedFailures;
    int mCommitsSinceMark = 0;
};

} // namespace platform
