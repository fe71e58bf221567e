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
    };

    /// Opens `dataDir`/prefs.sqlite, creating the directory and the file when missing, and reads
    /// every key into memory. A file that is not a usable database (damaged, or someone else's
    /// table layout) is moved aside as prefs.sqlite.corrupt-<UTC YYYYMMDD-HHMMSS> and a fresh store
    /// is started, with one warning in the log; a name already taken gets a -2, -3... suffix.
    /// Fails only when the directory or the file cannot be written; the game then reports
    /// `error` and stops. The store is for one thread and one process at a time.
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

private:
    SqliteStore(std::filesystem::path path, detail::SqliteHandle db, detail::SqliteStatement upsert, KeyMap values);

    bool write(std::string_view key, std::int32_t value);
    void retryUnsaved();

    std::filesystem::path mPath;
    detail::SqliteHandle mDb;
    detail::SqliteStatement mUpsert;
    KeyMap mValues;
    std::set<std::string, std::less<>> mUnsaved;
    // Primary SQLite result codes already reported since the last time every write succeeded.
    std::bitset<256> mReportedFailures;
};

} // namespace platform
