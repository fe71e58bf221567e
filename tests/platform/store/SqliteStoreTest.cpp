// The SQLite store's file: persistence, skipped rewrites, damaged and hand-edited files, and
// locations it cannot write.

#include "platform/store/SqliteStore.hpp"

#include "StoreTestSupport.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <limits>
#include <ostream>
#include <regex>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;
using platform::SqliteStore;
using platform::log::Level;
using store_test::LogRecorder;
using store_test::readFile;
using store_test::sameBytes;
using store_test::TempDir;
using store_test::writeFile;
using ::testing::HasSubstr;
using Entries = std::vector<std::pair<std::string, std::int32_t>>;

constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
constexpr auto kMax = std::numeric_limits<std::int32_t>::max();

fs::path prefsFile(const fs::path& dir) {
    return dir / SqliteStore::kFileName;
}

std::unique_ptr<SqliteStore> openOrFail(const fs::path& dir) {
    auto opened = SqliteStore::open(dir);
    EXPECT_EQ(opened.error, "");
    EXPECT_EQ(opened.movedAside, fs::path());
    return std::move(opened.store);
}

// A prefs file as the store itself writes it. Closing the store folds the -wal into the file.
std::string realDatabase(const std::function<void(SqliteStore&)>& fill) {
    TempDir dir;
    {
        auto store = openOrFail(dir.path());
        fill(*store);
    }
    EXPECT_FALSE(fs::exists(prefsFile(dir.path()).string() + "-wal"));
    return readFile(prefsFile(dir.path()));
}

// Replaces the single occurrence of `from` in `bytes` with the same-sized `to`.
std::string replaceOnce(std::string bytes, std::string_view from, std::string_view to) {
    EXPECT_EQ(from.size(), to.size());
    const auto at = bytes.find(from);
    if (at == std::string::npos) {
        ADD_FAILURE() << "'" << from << "' not in the file";
        return bytes;
    }
    EXPECT_EQ(bytes.find(from, at + 1), std::string::npos) << "'" << from << "' is in the file twice";
    bytes.replace(at, to.size(), to);
    return bytes;
}

TEST(SqliteStore, KeysAndValuesSurviveReopening) {
    TempDir dir;
    const Entries written{
        {"", 1}, {"Gold", kMax}, {"gold", kMin}, {"level 2/best", -7}, {"\xe7\x82\xb9\xe6\x95\xb0", 3}};
    {
        auto store = openOrFail(dir.path());
        for (const auto& [key, value] : written) {
            store->setInt(key, value);
        }
        store->setInt("Gold", 0);
        store->setInt("Gold", kMax);
    }

    auto reopened = openOrFail(dir.path());
    EXPECT_EQ(reopened->entries(), written);
    EXPECT_EQ(reopened->getInt("Gold"), kMax);
}

TEST(SqliteStore, OpeningCreatesAMissingDataDirectory) {
    TempDir dir;
    const fs::path nested = dir.path() / "share" / "escapade";

    auto store = openOrFail(nested);
    ASSERT_NE(store, nullptr);
    store->setInt("Gold", 1);

    EXPECT_TRUE(fs::is_regular_file(prefsFile(nested)));
    EXPECT_EQ(store->path(), prefsFile(nested));
}

TEST(SqliteStore, StoringTheValueAKeyAlreadyHoldsWritesNothing) {
    TempDir dir;
    auto store = openOrFail(dir.path());

    store->setInt("Gold", 5);
    EXPECT_EQ(store->rowsWritten(), 1);
    for (int frame = 0; frame < 10; ++frame) {
        store->setInt("Gold", 5);
    }
    EXPECT_EQ(store->rowsWritten(), 1);

    store->setInt("Gold", 6);
    EXPECT_EQ(store->rowsWritten(), 2);
}

TEST(SqliteStore, StoringZeroUnderANewKeyListsTheKey) {
    TempDir dir;
    {
        auto store = openOrFail(dir.path());
        store->setInt("Visited", 0);
    }
    EXPECT_EQ(openOrFail(dir.path())->entries(), (Entries{{"Visited", 0}}));
}

// --- Files that are not usable databases ---------------------------------------------------

struct DamagedFile {
    const char* name;
    std::string (*bytes)();
    /// The fewest values the fresh store must recover from it.
    std::size_t salvagedAtLeast = 0;
    /// The most: what an undamaged copy would hold, or 0 when nothing is readable.
    std::size_t salvagedAtMost = 0;
};

void PrintTo(const DamagedFile& file, std::ostream* out) {
    *out << file.name;
}

std::string garbage() {
    std::string text;
    for (int i = 0; i < 300; ++i) {
        text += "these are not the preferences you are looking for\n";
    }
    return text;
}

std::string manyKeys() {
    return realDatabase([](SqliteStore& store) {
        for (int i = 0; i < 3000; ++i) {
            store.setInt("key number " + std::to_string(i), i);
        }
    });
}

// One page in the middle of the table overwritten: the keys on every other page can be read.
std::string oneDamagedPage() {
    std::string whole = manyKeys();
    constexpr std::size_t kPage = 4096;
    const std::size_t middle = whole.size() / kPage / 2;
    for (std::size_t i = 0; i < kPage; ++i) {
        whole[middle * kPage + i] = static_cast<char>(0xA5 ^ i);
    }
    return whole;
}

const DamagedFile kDamagedFiles[] = {
    {"Garbage", &garbage},
    {"TruncatedHeader", [] { return manyKeys().substr(0, 40); }},
    {"SecondHalfMissing",
     [] {
         const std::string whole = manyKeys();
         return whole.substr(0, whole.size() / 2);
     },
     // The table's pages are spread over the file, so what the first half holds varies.
     0, 2999},
    {"OneDamagedPage", &oneDamagedPage, 2800, 2999},
    {"ForeignTableLayout",
     [] {
         // Our file with the value column renamed, as another program might have made it, and
         // in rollback-journal mode (header bytes 18 and 19), so that switching it to WAL before
         // judging it would change its bytes.
         const std::string file = realDatabase([](SqliteStore& store) { store.setInt("Gold", 5); });
         std::string foreign = replaceOnce(file, "value INTEGER", "worth INTEGER");
         EXPECT_EQ(foreign.substr(18, 2), "\x02\x02");
         foreign[18] = foreign[19] = '\x01';
         return foreign;
     }},
};

class DamagedPrefsFile : public ::testing::TestWithParam<DamagedFile> {};

TEST_P(DamagedPrefsFile, IsMovedAsideWithItsBytesAndAFreshStoreStarts) {
    TempDir dir;
    const std::string damaged = GetParam().bytes();
    writeFile(prefsFile(dir.path()), damaged);
    LogRecorder log;

    const std::time_t before = std::time(nullptr);
    auto opened = SqliteStore::open(dir.path());
    const std::time_t after = std::time(nullptr);

    ASSERT_EQ(opened.error, "");
    ASSERT_NE(opened.store, nullptr);

    // Moved beside the store, named with the UTC time of the move.
    const fs::path moved = opened.movedAside;
    EXPECT_EQ(moved.parent_path(), dir.path());
    std::smatch match;
    const std::string name = moved.filename().string();
    ASSERT_TRUE(std::regex_match(name, match, std::regex(R"(prefs\.sqlite\.corrupt-(\d{8})-(\d{6}))"))) << name;
    std::tm tm{};
    ASSERT_NE(strptime((match[1].str() + match[2].str()).c_str(), "%Y%m%d%H%M%S", &tm), nullptr);
    const std::time_t stamp = timegm(&tm);
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
    EXPECT_TRUE(sameBytes(readFile(moved), damaged));

    // Exactly one warning, naming where the old file went, and one notice for the player.
    const auto warnings = log.at(Level::warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr(moved.string()));
    EXPECT_THAT(warnings[0], HasSubstr(prefsFile(dir.path()).string()));
    EXPECT_THAT(opened.notice, HasSubstr(moved.string()));
    EXPECT_THAT(opened.notice, HasSubstr(std::to_string(opened.salvaged) + " value(s) recovered"));

    // The fresh store holds what could still be read, each value as it was stored ("key number i"
    // held i), and keeps what it is given.
    const Entries salvaged = opened.store->entries();
    EXPECT_EQ(salvaged.size(), opened.salvaged);
    EXPECT_GE(salvaged.size(), GetParam().salvagedAtLeast);
    EXPECT_LE(salvaged.size(), GetParam().salvagedAtMost);
    for (const auto& [key, value] : salvaged) {
        EXPECT_EQ(key, "key number " + std::to_string(value));
    }
    opened.store->setInt("Gold", 8);
    opened.store.reset();
    Entries expected = salvaged;
    expected.emplace_back("Gold", 8);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(openOrFail(dir.path())->entries(), expected);
    EXPECT_TRUE(sameBytes(readFile(moved), damaged));
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedPrefsFile, ::testing::ValuesIn(kDamagedFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteStore, ADamagedFileTakesItsWalAndShmFilesAlong) {
    TempDir dir;
    const fs::path file = prefsFile(dir.path());
    writeFile(file, garbage());
    writeFile(file.string() + "-wal", "old wal bytes");
    writeFile(file.string() + "-shm", "old shm bytes");

    auto opened = SqliteStore::open(dir.path());
    ASSERT_NE(opened.store, nullptr) << opened.error;

    EXPECT_TRUE(sameBytes(readFile(opened.movedAside.string() + "-wal"), "old wal bytes"));
    // SQLite rebuilds the -shm index from the -wal whenever it opens a file, so only its
    // presence beside the moved file matters, not its bytes.
    EXPECT_TRUE(fs::exists(opened.movedAside.string() + "-shm"));
    EXPECT_TRUE(sameBytes(readFile(opened.movedAside), garbage()));
    opened.store->setInt("Gold", 3);
    opened.store.reset();
    EXPECT_EQ(openOrFail(dir.path())->getInt("Gold"), 3);
}

TEST(SqliteStore, ADamagedFileNeverReplacesOneMovedAsideEarlier) {
    TempDir dir;
    // Earlier copies claiming this second and the next few, so the move below must pick a new name.
    std::vector<fs::path> earlier;
    for (std::time_t t = std::time(nullptr), end = t + 3; t <= end; ++t) {
        std::tm tm{};
        gmtime_r(&t, &tm);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
        earlier.push_back(dir.path() / (std::string("prefs.sqlite.corrupt-") + stamp));
        writeFile(earlier.back(), "earlier damaged file");
    }
    writeFile(prefsFile(dir.path()), garbage());

    auto opened = SqliteStore::open(dir.path());
    ASSERT_NE(opened.store, nullptr) << opened.error;

    EXPECT_EQ(std::count(earlier.begin(), earlier.end(), opened.movedAside), 0) << opened.movedAside;
    EXPECT_THAT(opened.movedAside.filename().string(), ::testing::StartsWith("prefs.sqlite.corrupt-"));
    EXPECT_TRUE(sameBytes(readFile(opened.movedAside), garbage()));
    for (const fs::path& file : earlier) {
        EXPECT_EQ(readFile(file), "earlier damaged file");
    }
}

// --- Values someone edited by hand -------------------------------------------------------

// The store wrote key "EditedKeyXX" with value 0x7fffffff. In SQLite's record format that row is
// a header (its size 3, the key's type 13 + 2 * 11, the value's type 4 = four-byte integer),
// the key bytes, then the value. Each edit below keeps the record's size so the page stays valid.
std::string record(std::initializer_list<unsigned char> header, std::string_view key,
                   std::initializer_list<unsigned char> value) {
    std::string bytes(header.begin(), header.end());
    bytes += key;
    bytes.append(value.begin(), value.end());
    return bytes;
}

const std::string kWrittenRecord = record({3, 35, 4}, "EditedKeyXX", {0x7f, 0xff, 0xff, 0xff});

struct EditedValue {
    const char* name;
    std::string record;
    std::string key;
    std::int32_t reads;
    std::string warningMentions;
};

void PrintTo(const EditedValue& edit, std::ostream* out) {
    *out << edit.name;
}

const EditedValue kEditedValues[] = {
    // Type 5 is a six-byte integer; the key gives up two bytes for it.
    {"AboveTheRange", record({3, 31, 5}, "EditedKey", {0x01, 0, 0, 0, 0, 0}), "EditedKey", kMax, "1099511627776"},
    {"BelowTheRange", record({3, 31, 5}, "EditedKey", {0xff, 0, 0, 0, 0, 0}), "EditedKey", kMin, "-1099511627776"},
    // Type 13 + 2 * 4 is four bytes of text.
    {"Text", record({3, 35, 21}, "EditedKeyXX", {'l', 'o', 't', 's'}), "EditedKeyXX", 0, "lots"},
    // Type 7 is an eight-byte float, here 12.75.
    {"Fraction", record({3, 27, 7}, "EditedK", {0x40, 0x29, 0x80, 0, 0, 0, 0, 0}), "EditedK", 12, "12.75"},
};

class HandEditedValue : public ::testing::TestWithParam<EditedValue> {};

TEST_P(HandEditedValue, ReadsAsTheNearestIntegerWithAWarningNamingTheKey) {
    TempDir dir;
    const std::string original = realDatabase([](SqliteStore& store) { store.setInt("EditedKeyXX", kMax); });
    writeFile(prefsFile(dir.path()), replaceOnce(original, kWrittenRecord, GetParam().record));
    LogRecorder log;

    auto store = openOrFail(dir.path());
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->entries(), (Entries{{GetParam().key, GetParam().reads}}));

    const auto warnings = log.at(Level::warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr(prefsFile(dir.path()).string()));
    EXPECT_THAT(warnings[0], HasSubstr("'" + GetParam().key + "'"));
    EXPECT_THAT(warnings[0], HasSubstr(GetParam().warningMentions));

    // Storing a new value repairs the row.
    store->setInt(GetParam().key, 5);
    store.reset();
    EXPECT_EQ(openOrFail(dir.path())->getInt(GetParam().key), 5);
}

INSTANTIATE_TEST_SUITE_P(Kinds, HandEditedValue, ::testing::ValuesIn(kEditedValues),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Locations the store cannot write ------------------------------------------------------

struct UnwritablePlace {
    const char* name;
    /// Prepares the place inside `scratch`; returns the data directory to open.
    fs::path (*prepare)(const fs::path& scratch);
    /// The path the message must name, relative to `scratch`.
    const char* named;
    int osError;
    /// Permission bits do not stop root, so these cases only mean something for other users.
    bool needsNonRoot;
};

void PrintTo(const UnwritablePlace& place, std::ostream* out) {
    *out << place.name;
}

const UnwritablePlace kUnwritablePlaces[] = {
    {"DataDirIsARegularFile",
     [](const fs::path& scratch) {
         writeFile(scratch / "data", "a file, not a directory");
         return scratch / "data";
     },
     "data", ENOTDIR, false},
    {"DataDirIsBelowARegularFile",
     [](const fs::path& scratch) {
         writeFile(scratch / "data", "a file, not a directory");
         return scratch / "data" / "escapade";
     },
     "data/escapade", ENOTDIR, false},
    {"DataDirIsReadOnly",
     [](const fs::path& scratch) {
         fs::create_directory(scratch / "data");
         fs::permissions(scratch / "data", fs::perms::owner_read | fs::perms::owner_exec);
         return scratch / "data";
     },
     "data", EACCES, true},
    {"PrefsFileIsReadOnly",
     [](const fs::path& scratch) {
         fs::create_directory(scratch / "data");
         writeFile(scratch / "data" / "prefs.sqlite", "");
         fs::permissions(scratch / "data" / "prefs.sqlite", fs::perms::owner_read);
         return scratch / "data";
     },
     "data/prefs.sqlite", EACCES, true},
};

class UnwritableLocation : public ::testing::TestWithParam<UnwritablePlace> {};

TEST_P(UnwritableLocation, FailsToOpenNamingThePathAndTheSystemsReason) {
    if (GetParam().needsNonRoot && geteuid() == 0) {
        GTEST_SKIP() << "root writes regardless of permission bits";
    }
    TempDir dir;
    const fs::path dataDir = GetParam().prepare(dir.path());

    auto opened = SqliteStore::open(dataDir);

    EXPECT_EQ(opened.store, nullptr);
    EXPECT_THAT(opened.error, HasSubstr("'" + (dir.path() / GetParam().named).string() + "'"));
    EXPECT_THAT(opened.error, HasSubstr(std::system_category().message(GetParam().osError)));
    if (fs::is_regular_file(dir.path() / "data")) {
        EXPECT_EQ(readFile(dir.path() / "data"), "a file, not a directory");
    }
}

INSTANTIATE_TEST_SUITE_P(Places, UnwritableLocation, ::testing::ValuesIn(kUnwritablePlaces),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
