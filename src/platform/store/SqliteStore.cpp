#include "platform/store/SqliteStore.hpp"

#include "platform/core/Log.hpp"
#include "platform/core/Saturate.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <system_error>
#include <utility>

namespace platform {

namespace detail {
void SqliteCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}
void SqliteFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}
FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (mFd >= 0) {
            ::close(mFd);
        }
        mFd = std::exchange(other.mFd, -1);
    }
    return *this;
}
FileLock::~FileLock() {
    if (mFd >= 0) {
        ::close(mFd); // closing the descriptor releases the lock
    }
}
} // namespace detail

namespace {

using detail::SqliteHandle;
using detail::SqliteStatement;
namespace fs = std::filesystem;

// Long enough to ride out another process (a second game instance, the sqlite3 shell) holding
// the write lock for one commit; short enough that the frame stall stays tolerable.
constexpr int kBusyTimeoutMs = 1000;

// Files SQLite keeps beside the database. They belong to it: a stale -wal or -journal left next
// to a fresh database would be replayed into it.
constexpr std::array<std::string_view, 3> kSidecarSuffixes{"-wal", "-shm", "-journal"};

constexpr std::string_view kLockName = "prefs.lock";

// The store's mark in the database header, read without SQLite as well: application_id is the
// store's identifier (random, made when the file is), user_version its generation, raised each
// time the -wal journal starts afresh. Every journal the store writes begins by writing both, so a
// journal carries the identifier and generation of the file it belongs to.
constexpr std::size_t kHeaderSize = 100;
constexpr std::size_t kUserVersionOffset = 60;
constexpr std::size_t kApplicationIdOffset = 68;
// The journal is folded into the file and started afresh (with a new mark) after this many
// commits, instead of by SQLite's own automatic checkpoints, which would start one without it.
constexpr int kCommitsPerCheckpoint = 500;

int checkpointAndMark(sqlite3* db);

constexpr std::string_view kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID";
constexpr std::string_view kSelectAll = "SELECT key, value FROM prefs";
constexpr std::string_view kUpsert =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";

std::string osReason(int err) {
    return std::system_category().message(err);
}

int primary(int rc) {
    return rc & 0xff;
}

bool isDamage(int rc) {
    return primary(rc) == SQLITE_NOTADB || primary(rc) == SQLITE_CORRUPT;
}

// SQLite's description of the last error, plus the OS error behind it for failures that come
// from a system call. SQLite records that error only for some calls, so callers that can pass
// `errnoAfter` (errno cleared before the failing call, read right after it) do.
std::string describe(sqlite3* db, int rc, int errnoAfter = 0) {
    std::string text = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    const int kind = primary(rc);
    const bool fromSystem = kind == SQLITE_IOERR || kind == SQLITE_CANTOPEN || kind == SQLITE_FULL ||
                            kind == SQLITE_READONLY || kind == SQLITE_PERM;
    const int err = errnoAfter != 0 ? errnoAfter : (db != nullptr ? sqlite3_system_errno(db) : 0);
    if (fromSystem && err != 0) {
        text += fmt::format(" ({})", osReason(err));
    }
    return text;
}

SqliteStatement prepare(sqlite3* db, std::string_view sql, int& rc, unsigned flags = 0) {
    sqlite3_stmt* raw = nullptr;
    rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), flags, &raw, nullptr);
    return SqliteStatement(raw);
}

std::string_view columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text == nullptr ? std::string_view{} : std::string_view(text, sqlite3_column_bytes(statement, column));
}

enum class Verdict { opened, unusable, failed };

struct Attempt {
    Verdict verdict = Verdict::failed;
    std::string reason;
    SqliteHandle db;
    SqliteStatement upsert;
    KeyMap values;
};

Attempt refuse(Verdict verdict, std::string reason) {
    Attempt attempt;
    attempt.verdict = verdict;
    attempt.reason = std::move(reason);
    return attempt;
}

Attempt refuse(sqlite3* db, int rc) {
    return refuse(isDamage(rc) ? Verdict::unusable : Verdict::failed, describe(db, rc));
}

// SQL errors from our own statements (a missing column, a conflict target that is not unique)
// mean the file is a database but not one we can use.
Attempt refuseSchema(sqlite3* db, int rc) {
    if (primary(rc) == SQLITE_ERROR) {
        return refuse(Verdict::unusable, fmt::format("unexpected table layout: {}", describe(db, rc)));
    }
    return refuse(db, rc);
}

// Runs a query; `out` receives the first column of its first row, if any.
int firstText(sqlite3* db, std::string_view sql, std::string& out) {
    int rc = SQLITE_OK;
    SqliteStatement statement = prepare(db, sql, rc);
    if (rc != SQLITE_OK) {
        return rc;
    }
    while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
        if (out.empty()) {
            out = columnText(statement.get(), 0);
        }
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::int32_t toInt32(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(value);
}

// Reads one value the way the game will see it. Only someone editing the file by hand produces
// anything but a 32-bit integer; they are told what was read instead.
std::int32_t readValue(sqlite3_stmt* row, const fs::path& file, std::string_view key) {
    switch (sqlite3_column_type(row, 1)) {
    case SQLITE_INTEGER: {
        const std::int64_t stored = sqlite3_column_int64(row, 1);
        const std::int32_t value = saturate32(stored);
        if (value != stored) {
            log::warning("preferences file '{}': key '{}' holds {}, outside the 32-bit integer range; reading it as {}",
                         file.string(), key, stored, value);
        }
        return value;
    }
    case SQLITE_FLOAT: {
        const double stored = sqlite3_column_double(row, 1);
        const std::int32_t value = toInt32(stored);
        log::warning("preferences file '{}': key '{}' holds {}, expected a 32-bit integer; reading it as {}",
                     file.string(), key, stored, value);
        return value;
    }
    case SQLITE_TEXT:
        log::warning("preferences file '{}': key '{}' holds the text '{}', expected a 32-bit integer; reading it as 0",
                     file.string(), key, columnText(row, 1));
        return 0;
    default:
        log::warning("preferences file '{}': key '{}' holds no number, expected a 32-bit integer; reading it as 0",
                     file.string(), key);
        return 0;
    }
}

int loadValues(sqlite3* db, const fs::path& file, KeyMap& values) {
    int rc = SQLITE_OK;
    SqliteStatement select = prepare(db, kSelectAll, rc);
    if (rc != SQLITE_OK) {
        return rc;
    }
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        if (sqlite3_column_type(select.get(), 0) != SQLITE_TEXT) {
            // The game's keys are text; a blob key could never be read or written by it.
            log::warning("preferences file '{}': skipping a row whose key is not text", file.string());
            continue;
        }
        std::string key(columnText(select.get(), 0));
        const std::int32_t value = readValue(select.get(), file, key);
        values.insert_or_assign(std::move(key), value);
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// An existing prefs table must be ours: text `key` as its primary key and an integer `value`,
// nothing else (a further NOT NULL column would make every write fail). Empty `problem` means
// the layout fits or there is no such table yet.
int checkLayout(sqlite3* db, std::string& problem) {
    int rc = SQLITE_OK;
    SqliteStatement columns = prepare(db, "PRAGMA table_info(prefs)", rc);
    if (rc != SQLITE_OK) {
        return rc;
    }
    int count = 0;
    bool keyFits = false;
    bool valueFits = false;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW) {
        ++count;
        const std::string_view name = columnText(columns.get(), 1);
        const std::string_view type = columnText(columns.get(), 2);
        const bool isPrimaryKey = sqlite3_column_int(columns.get(), 5) != 0;
        if (equalsIgnoringCase(name, "key")) {
            keyFits = isPrimaryKey && equalsIgnoringCase(type, "TEXT");
        } else if (equalsIgnoringCase(name, "value")) {
            valueFits = !isPrimaryKey && equalsIgnoringCase(type, "INTEGER");
        }
    }
    if (rc != SQLITE_DONE) {
        return rc;
    }
    if (count == 0) {
        // No table named prefs; a view or index of that name would block creating it.
        std::string other;
        if (rc = firstText(db, "SELECT type FROM sqlite_schema WHERE name = 'prefs' COLLATE NOCASE", other);
            rc != SQLITE_OK) {
            return rc;
        }
        if (!other.empty()) {
            problem = fmt::format("'prefs' is a {}, expected a table", other);
        }
        return SQLITE_OK;
    }
    if (count != 2 || !keyFits || !valueFits) {
        problem = "table prefs does not have exactly the columns key TEXT PRIMARY KEY and value INTEGER";
    }
    return SQLITE_OK;
}

Attempt tryOpen(const fs::path& file) {
    sqlite3* raw = nullptr;
    int rc =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // SQLite hands back a handle even when opening fails; it must be closed all the same.
    SqliteHandle db(raw);
    if (rc != SQLITE_OK) {
        return refuse(db.get(), rc);
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    // Closing normally checkpoints the -wal into the file and deletes it. Until the file has
    // proved usable, closing must leave both exactly as found, so a rejected file is moved
    // aside with its bytes intact.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // SQLite quietly falls back to read-only when the file cannot be written; the game must not
    // run on a store that drops every write.
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        return refuse(Verdict::failed, "the file can only be opened read-only");
    }

    // A prefs file holds a few hundred rows, so checking every page at each start costs little
    // and catches damage here rather than as a failed write in the middle of a game.
    std::string problem;
    if (rc = firstText(db.get(), "PRAGMA quick_check(1)", problem); rc != SQLITE_OK) {
        return refuse(db.get(), rc);
    }
    if (problem != "ok") {
        return refuse(Verdict::unusable, fmt::format("integrity check failed: {}", problem));
    }
    // Judged before anything below writes to the file, so a rejected file is moved aside as found.
    problem.clear();
    if (rc = checkLayout(db.get(), problem); rc != SQLITE_OK) {
        return refuse(db.get(), rc);
    }
    if (!problem.empty()) {
        return refuse(Verdict::unusable, problem);
    }

    // Durability: in WAL mode a commit is a write() of the new pages to the -wal file, which is
    // in the kernel's hands when sqlite3_step returns, so a killed or crashed game loses nothing
    // it was told was saved. synchronous=NORMAL skips the fsync per commit (milliseconds on many
    // disks, on the main thread) and syncs at checkpoints instead; the price is that a power cut
    // or kernel crash can lose the last commits before the next checkpoint, never corrupt the file.
    std::string mode;
    if (rc = firstText(db.get(), "PRAGMA journal_mode=WAL", mode); rc != SQLITE_OK) {
        return refuse(db.get(), rc);
    }
    if (mode != "wal") {
        // Still crash-safe in a rollback journal, only slower; worth knowing about, not fatal.
        log::warning("preferences file '{}': WAL mode unavailable, using journal mode '{}'", file.string(), mode);
    }
    if (rc =
            sqlite3_exec(db.get(), "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
        rc != SQLITE_OK) {
        return refuse(db.get(), rc);
    }
    if (rc = sqlite3_exec(db.get(), kCreateTable.data(), nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        return refuseSchema(db.get(), rc);
    }

    SqliteStatement upsert = prepare(db.get(), kUpsert, rc, SQLITE_PREPARE_PERSISTENT);
    if (rc != SQLITE_OK) {
        return refuseSchema(db.get(), rc);
    }
    KeyMap values;
    if (rc = loadValues(db.get(), file, values); rc != SQLITE_OK) {
        return primary(rc) == SQLITE_ERROR ? refuseSchema(db.get(), rc) : refuse(db.get(), rc);
    }

    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    if (mode == "wal") {
        if (rc = checkpointAndMark(db.get()); rc != SQLITE_OK) {
            log::warning("preferences file '{}': cannot mark its journal: {}", file.string(), describe(db.get(), rc));
        }
    }

    Attempt attempt;
    attempt.verdict = Verdict::opened;
    attempt.db = std::move(db);
    attempt.upsert = std::move(upsert);
    attempt.values = std::move(values);
    return attempt;
}

fs::path withSuffix(const fs::path& file, std::string_view suffix) {
    fs::path result = file;
    result += std::string(suffix);
    return result;
}

// Reads what a damaged file set aside still holds: the keys in order from the first until a
// damaged page stops the scan, then from the last backwards until one stops it again. Only a file
// with our table layout is read; anything unreadable is simply not salvaged.
KeyMap salvage(const fs::path& file) {
    KeyMap out;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    SqliteHandle db(raw);
    if (rc != SQLITE_OK) {
        return out;
    }
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    std::string problem;
    if (checkLayout(db.get(), problem) != SQLITE_OK || !problem.empty()) {
        return out;
    }
    for (const std::string_view order :
         {"SELECT key, value FROM prefs ORDER BY key", "SELECT key, value FROM prefs ORDER BY key DESC"}) {
        int step = SQLITE_OK;
        SqliteStatement select = prepare(db.get(), order, step);
        if (step != SQLITE_OK) {
            return out;
        }
        while (sqlite3_step(select.get()) == SQLITE_ROW) {
            if (sqlite3_column_type(select.get(), 0) != SQLITE_TEXT) {
                continue;
            }
            std::string key(columnText(select.get(), 0));
            if (out.contains(key)) {
                break; // the backward scan has reached what the forward one read
            }
            const std::int32_t value = readValue(select.get(), file, key);
            out.emplace(std::move(key), value);
        }
    }
    return out;
}

std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

struct Mark {
    std::uint32_t id = 0;
    std::uint32_t generation = 0;
};

Mark markIn(const unsigned char* header) {
    return Mark{bigEndian32(header + kApplicationIdOffset), bigEndian32(header + kUserVersionOffset)};
}

std::string readPrefix(const fs::path& file, std::size_t size) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes(size, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
    return bytes;
}

// Why the -wal journal beside `file` is not the file's own, or empty when it is (or when there is
// nothing to judge: no journal, an empty one, a file without the store's mark). The journal's own
// page 1 carries the mark of the file it was written for.
std::string foreignJournal(const fs::path& file) {
    const std::string header = readPrefix(file, kHeaderSize);
    if (header.size() < kHeaderSize || !header.starts_with(std::string_view("SQLite format 3\0", 16))) {
        return {};
    }
    const Mark fileMark = markIn(reinterpret_cast<const unsigned char*>(header.data()));
    if (fileMark.id == 0) {
        return {}; // made before the store marked its files
    }
    std::ifstream wal(withSuffix(file, "-wal"), std::ios::binary);
    unsigned char walHeader[32];
    if (!wal.read(reinterpret_cast<char*>(walHeader), sizeof walHeader)) {
        return {};
    }
    const std::uint32_t magic = bigEndian32(walHeader);
    const std::uint32_t pageSize = bigEndian32(walHeader + 8);
    if ((magic != 0x377f0682 && magic != 0x377f0683) || pageSize < 512 || pageSize > 65536 ||
        (pageSize & (pageSize - 1)) != 0) {
        return {}; // not a journal SQLite would replay either
    }
    std::vector<unsigned char> frame(24 + pageSize);
    bool anyFrame = false;
    std::optional<Mark> journalMark;
    while (wal.read(reinterpret_cast<char*>(frame.data()), static_cast<std::streamsize>(frame.size()))) {
        // Frames of an earlier use of the journal file have other salts; SQLite ignores them.
        if (std::memcmp(frame.data() + 8, walHeader + 16, 8) != 0) {
            break;
        }
        anyFrame = true;
        if (bigEndian32(frame.data()) == 1) {
            journalMark = markIn(frame.data() + 24);
        }
    }
    if (!anyFrame) {
        return {};
    }
    if (!journalMark) {
        return "the journal does not carry the store's mark";
    }
    if (journalMark->id != fileMark.id) {
        return fmt::format("the journal belongs to another store ({:08x}, this file is {:08x})", journalMark->id,
                           fileMark.id);
    }
    if (journalMark->generation != fileMark.generation && journalMark->generation != fileMark.generation + 1) {
        return fmt::format("the journal is of generation {}, the file of generation {} (an older or newer copy)",
                           journalMark->generation, fileMark.generation);
    }
    return {};
}

// Folds the journal into the file, then marks the journal's new start. Returns the SQLite code.
int checkpointAndMark(sqlite3* db) {
    int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        return rc;
    }
    std::string text;
    if (rc = firstText(db, "PRAGMA application_id", text); rc != SQLITE_OK) {
        return rc;
    }
    auto id = static_cast<std::uint32_t>(std::strtoll(text.c_str(), nullptr, 10));
    if (id == 0) {
        std::random_device random;
        while (id == 0) {
            id = static_cast<std::uint32_t>(random()) & 0x7fffffffu;
        }
    }
    text.clear();
    if (rc = firstText(db, "PRAGMA user_version", text); rc != SQLITE_OK) {
        return rc;
    }
    const auto generation = static_cast<std::uint32_t>(std::strtoll(text.c_str(), nullptr, 10)) + 1;
    const std::string mark = fmt::format("BEGIN; PRAGMA application_id = {}; PRAGMA user_version = {}; COMMIT",
                                         static_cast<std::int32_t>(id), static_cast<std::int32_t>(generation));
    rc = sqlite3_exec(db, mark.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && sqlite3_get_autocommit(db) == 0) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return rc;
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                       tm.tm_min, tm.tm_sec);
}

bool anyExists(const fs::path& file) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(file, ec))) {
        return true;
    }
    for (std::string_view suffix : kSidecarSuffixes) {
        if (fs::exists(fs::symlink_status(withSuffix(file, suffix), ec))) {
            return true;
        }
    }
    return false;
}

// Renames `file` and its sidecars to <file>.corrupt-<stamp>[-n]<sidecar suffix>, keeping them
// together so the moved set still opens as one database for salvage.
std::optional<fs::path> moveAside(const fs::path& file, std::string& error) {
    const std::string base = file.filename().string() + ".corrupt-" + utcStamp();
    fs::path target = file.parent_path() / base;
    // Two damaged files within the same second must not overwrite each other.
    for (int n = 2; anyExists(target); ++n) {
        target = file.parent_path() / fmt::format("{}-{}", base, n);
    }
    std::error_code ec;
    fs::rename(file, target, ec);
    if (ec) {
        error = fmt::format("cannot move '{}' to '{}': {}", file.string(), target.string(), ec.message());
        return std::nullopt;
    }
    for (std::string_view suffix : kSidecarSuffixes) {
        const fs::path from = withSuffix(file, suffix);
        if (!fs::exists(fs::symlink_status(from, ec))) {
            continue;
        }
        const fs::path to = withSuffix(target, suffix);
        fs::rename(from, to, ec);
        if (ec) {
            error = fmt::format("cannot move '{}' to '{}': {}", from.string(), to.string(), ec.message());
            return std::nullopt;
        }
    }
    return target;
}

// Checked up front so the message names the directory and the system's reason, which SQLite's
// "unable to open database file" does not.
std::string checkWritable(const fs::path& dataDir, const fs::path& file) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        return fmt::format("cannot create data directory '{}': {}", dataDir.string(), ec.message());
    }
    if (!fs::is_directory(dataDir, ec)) {
        return fmt::format("data directory '{}' is not a directory", dataDir.string());
    }
    if (faccessat(AT_FDCWD, dataDir.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        return fmt::format("cannot write to data directory '{}': {}", dataDir.string(), osReason(errno));
    }
    if (fs::exists(file, ec) && faccessat(AT_FDCWD, file.c_str(), R_OK | W_OK, AT_EACCESS) != 0) {
        return fmt::format("cannot write preferences file '{}': {}", file.string(), osReason(errno));
    }
    return {};
}

// Holds the data directory for this process: a second game on it would read values the first has
// since changed and overwrite the first one's progress with them.
std::string lockDirectory(const fs::path& dataDir, detail::FileLock& out) {
    const fs::path file = dataDir / kLockName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return fmt::format("cannot open the lock file '{}': {}", file.string(), osReason(errno));
    }
    detail::FileLock lock(fd);
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            return fmt::format("the game is already running with the data directory '{}' (another instance holds "
                               "'{}'); close it first, or give this one another --data-dir",
                               dataDir.string(), file.string());
        }
        return fmt::format("cannot lock '{}': {}", file.string(), osReason(errno));
    }
    out = std::move(lock);
    return {};
}

// Moves a -wal journal that is not the file's own (and its -shm index) aside, unreplayed.
std::optional<fs::path> moveJournalAside(const fs::path& file, std::string& error) {
    const fs::path wal = withSuffix(file, "-wal");
    const std::string stamp = utcStamp();
    fs::path target = withSuffix(wal, ".foreign-" + stamp);
    for (int n = 2; fs::exists(fs::symlink_status(target)); ++n) {
        target = withSuffix(wal, fmt::format(".foreign-{}-{}", stamp, n));
    }
    std::error_code ec;
    fs::rename(wal, target, ec);
    if (ec) {
        error = fmt::format("cannot move '{}' to '{}': {}", wal.string(), target.string(), ec.message());
        return std::nullopt;
    }
    // The index describes the journal just moved; SQLite rebuilds it for the file alone.
    fs::remove(withSuffix(file, "-shm"), ec);
    return target;
}

// Writes the values salvaged from a damaged file into the fresh store, in one transaction.
std::size_t restore(sqlite3* db, sqlite3_stmt* upsert, const KeyMap& values) {
    if (values.empty() || sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return 0;
    }
    for (const auto& [key, value] : values) {
        sqlite3_bind_text64(upsert, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        sqlite3_bind_int(upsert, 2, value);
        const int rc = sqlite3_step(upsert);
        sqlite3_reset(upsert);
        sqlite3_clear_bindings(upsert);
        if (rc != SQLITE_DONE) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return 0;
        }
    }
    return sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK ? values.size() : 0;
}

} // namespace

std::vector<fs::path> SqliteStore::files(const fs::path& dataDir) {
    const fs::path file = dataDir / kFileName;
    std::vector<fs::path> out{file};
    for (std::string_view suffix : kSidecarSuffixes) {
        out.push_back(withSuffix(file, suffix));
    }
    out.push_back(dataDir / kLockName);
    return out;
}

SqliteStore::OpenResult SqliteStore::open(const fs::path& dataDir) {
    OpenResult result;
    const fs::path file = dataDir / kFileName;
    if (result.error = checkWritable(dataDir, file); !result.error.empty()) {
        return result;
    }
    detail::FileLock lock;
    if (result.error = lockDirectory(dataDir, lock); !result.error.empty()) {
        return result;
    }
    if (const std::string foreign = foreignJournal(file); !foreign.empty()) {
        std::string moveError;
        const std::optional<fs::path> moved = moveJournalAside(file, moveError);
        if (!moved) {
            result.error =
                fmt::format("the journal beside '{}' is not its own ({}), and {}", file.string(), foreign, moveError);
            return result;
        }
        log::warning("preferences file '{}': {}; moved it to '{}' unreplayed", file.string(), foreign, moved->string());
        result.journalMovedAside = *moved;
    }

    Attempt attempt = tryOpen(file);
    if (attempt.verdict == Verdict::unusable) {
        const std::string reason = std::move(attempt.reason);
        attempt = Attempt{}; // closes the file before it is renamed
        std::string moveError;
        const std::optional<fs::path> moved = moveAside(file, moveError);
        if (!moved) {
            result.error = fmt::format("preferences file '{}' is not a usable database ({}), and {}", file.string(),
                                       reason, moveError);
            return result;
        }
        const KeyMap salvaged = salvage(*moved);
        attempt = tryOpen(file);
        if (attempt.verdict != Verdict::opened) {
            result.error = fmt::format("moved the unusable preferences file to '{}' but cannot create '{}': {}",
                                       moved->string(), file.string(), attempt.reason);
            return result;
        }
        result.salvaged = restore(attempt.db.get(), attempt.upsert.get(), salvaged);
        if (result.salvaged > 0) {
            attempt.values = salvaged;
        }
        log::warning("preferences file '{}' was not a usable database ({}); moved it to '{}' and started a fresh one "
                     "with the {} value(s) that could still be read from it",
                     file.string(), reason, moved->string(), result.salvaged);
        result.movedAside = *moved;
        result.notice = fmt::format("Your saved progress was damaged and has been repaired: {} value(s) recovered. "
                                    "The damaged file is kept at {}",
                                    result.salvaged, moved->string());
    } else if (attempt.verdict == Verdict::failed) {
        result.error = fmt::format("cannot open preferences file '{}': {}", file.string(), attempt.reason);
        return result;
    }

    result.store.reset(new SqliteStore(file, std::move(attempt.db), std::move(attempt.upsert),
                                       std::move(attempt.values), std::move(lock)));
    return result;
}

SqliteStore::SqliteStore(fs::path path, detail::SqliteHandle db, detail::SqliteStatement upsert, KeyMap values,
                         detail::FileLock lock)
    : mLock(std::move(lock)), mPath(std::move(path)), mDb(std::move(db)), mUpsert(std::move(upsert)),
      mValues(std::move(values)) {}

std::size_t SqliteStore::saveUnsaved() {
    if (!mUnsaved.empty()) {
        retryUnsaved();
    }
    return mUnsaved.size();
}

SqliteStore::~SqliteStore() {
    if (mUnsaved.empty()) {
        return;
    }
    retryUnsaved();
    if (!mUnsaved.empty()) {
        log::error("could not save {} value(s) to '{}'; they are lost: {}", mUnsaved.size(), mPath.string(),
                   fmt::join(mUnsaved, ", "));
    }
}

std::int32_t SqliteStore::getInt(std::string_view key) const {
    const auto it = mValues.find(key);
    return it == mValues.end() ? 0 : it->second;
}

void SqliteStore::setInt(std::string_view key, std::int32_t value) {
    auto it = mValues.find(key);
    if (it == mValues.end()) {
        it = mValues.emplace(std::string(key), value).first;
    } else if (it->second == value) {
        // Some callers store the same value every frame; the file already has it (or, after a
        // failed write, the key is queued for a retry).
        return;
    } else {
        it->second = value;
    }
    // The map changes before the write so that a failed write still leaves getInt returning the
    // value the game just stored: the run goes on as if it had been saved.
    if (!write(it->first, value)) {
        if (!mUnsaved.contains(it->first)) {
            mUnsaved.insert(it->first);
        }
        return;
    }
    if (!mUnsaved.empty()) {
        // Writing works again. This key may be among the queued ones; rewriting it is harmless.
        retryUnsaved();
    }
}

std::vector<std::pair<std::string, std::int32_t>> SqliteStore::entries() const {
    return sortedEntries(mValues);
}

std::int64_t SqliteStore::rowsWritten() const {
    return sqlite3_total_changes64(mDb.get());
}

bool SqliteStore::write(std::string_view key, std::int32_t value) {
    sqlite3_stmt* statement = mUpsert.get();
    sqlite3_bind_text64(statement, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    sqlite3_bind_int(statement, 2, value);
    errno = 0;
    const int rc = sqlite3_step(statement);
    const int errnoAfter = errno;
    sqlite3_reset(statement);
    // The key was bound without a copy; it must not stay bound past this call.
    sqlite3_clear_bindings(statement);
    if (rc == SQLITE_DONE) {
        if (++mCommitsSinceMark >= kCommitsPerCheckpoint) {
            mCommitsSinceMark = 0;
            if (const int marked = checkpointAndMark(mDb.get()); marked != SQLITE_OK) {
                log::warning("preferences file '{}': cannot fold its journal in: {}", mPath.string(),
                             describe(mDb.get(), marked));
            }
        }
        return true;
    }
    const std::string reason = describe(mDb.get(), rc, errnoAfter);
    // A failed statement in autocommit mode rolls itself back; should SQLite ever leave the
    // transaction open instead, every later write would silently join it and never commit.
    if (sqlite3_get_autocommit(mDb.get()) == 0) {
        sqlite3_exec(mDb.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
    if (const int kind = primary(rc); !mReportedFailures.test(static_cast<std::size_t>(kind))) {
        mReportedFailures.set(static_cast<std::size_t>(kind));
        log::error("cannot save '{}' to '{}': {}; the game goes on with the value in memory and retries saving it "
                   "after later writes",
                   key, mPath.string(), reason);
    }
    return false;
}

void SqliteStore::retryUnsaved() {
    std::size_t saved = 0;
    for (auto it = mUnsaved.begin(); it != mUnsaved.end();) {
        const auto value = mValues.find(*it);
        if (!write(*it, value->second)) {
            return;
        }
        it = mUnsaved.erase(it);
        ++saved;
    }
    // Every value is on disk again: a later failure is a new problem worth its own report.
    mReportedFailures.reset();
    if (saved > 0) {
        log::info("saved {} value(s) to '{}' that had failed to save earlier", saved, mPath.string());
    }
}

} // namespace platform
