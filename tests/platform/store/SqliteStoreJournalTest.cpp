// The store's hold on its data directory, and -wal journals that are not the file's own.

#include "platform/store/SqliteStore.hpp"

#include "StoreTestSupport.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <string>

namespace {

namespace fs = std::filesystem;
using platform::SqliteStore;
using store_test::ChildProcess;
using store_test::LogRecorder;
using store_test::TempDir;
using store_test::writeAll;
using ::testing::HasSubstr;

// Exercises two guards around the store's directory: the lock that lets one open store hold it,
// and the check that a leftover -wal journal belongs to the file beside it. The helpers build the
// starting states: one opens, writes and closes cleanly, the other leaves a written journal behind
// by killing its process. Each test then opens the directory in its own process and looks at the
// value read, the paths reported as moved and the warnings logged. The values differ between file
// and journal, so the number read back tells which of the two was used.
fs::path prefsFile(const fs::path& dir) {
    return dir / SqliteStore::kFileName;
}

fs::path walFile(const fs::path& dir) {
    return prefsFile(dir).string() + "-wal";
}

// The store closes when `opened` goes out of scope, which folds the journal into the file and
// frees the directory for the next open.
void store(const fs::path& dir, const std::string& key, std::int32_t value) {
    auto opened = SqliteStore::open(dir);
    ASSERT_NE(opened.store, nullptr) << opened.error;
    opened.store->setInt(key, value);
}

// Stores the value in a child that is then killed, so its -wal journal stays beside the file
// unfolded, as after a crash.
void storeAndDie(const fs::path& dir, const std::string& key, std::int32_t value) {
    ChildProcess child([&](int fd) {
        auto opened = SqliteStore::open(dir);
        if (opened.store) {
            opened.store->setInt(key, value);
        }
        // Sent only after setInt has returned, so the parent cannot kill the child before the
        // value is written.
        writeAll(fd, opened.store ? "y" : "n");
        // Keeps the store open until the signal arrives; returning from here would destroy it and
        // fold the journal away.
        pause();
    });
    char answer = 0;
    ASSERT_TRUE(child.readExactly(&answer, 1));
    ASSERT_EQ(answer, 'y');
    kill(child.pid(), SIGKILL);
    // The child must be gone before a later open, since a directory still held by another store is
    // refused.
    child.wait();
    ASSERT_TRUE(fs::exists(walFile(dir)));
}

TEST(SqliteStoreLock, ASecondStoreOnTheSameDirectoryIsRefusedUntilTheFirstCloses) {
    TempDir dir;
    auto first = SqliteStore::open(dir.path());
    ASSERT_NE(first.store, nullptr) << first.error;
    first.store->setInt("Gold", 5);

    auto second = SqliteStore::open(dir.path());
    EXPECT_EQ(second.store, nullptr);
    EXPECT_THAT(second.error,
                HasSubstr("the game is already running with the data directory '" + dir.path().string() + "'"));
    // The refused open must leave the holder usable, not just return an error.
    EXPECT_EQ(first.store->getInt("Gold"), 5) << "the first store goes on";

    first.store.reset();
    auto third = SqliteStore::open(dir.path());
    ASSERT_NE(third.store, nullptr) << third.error;
    EXPECT_EQ(third.store->getInt("Gold"), 5);
}

TEST(SqliteStoreLock, TheStoreFilesIncludeItsJournalsAndItsLock) {
    const auto files = SqliteStore::files("/data");
    for (const char* name :
         {"prefs.sqlite", "prefs.sqlite-wal", "prefs.sqlite-shm", "prefs.sqlite-journal", "prefs.lock"}) {
        EXPECT_NE(std::find(files.begin(), files.end(), fs::path("/data") / name), files.end()) << name;
    }
}

TEST(SqliteStoreJournal, ItsOwnJournalAfterACrashIsReplayed) {
    TempDir dir;
    // A clean close puts 5 in the file itself, so the 9 read later can only come from the replayed
    // journal.
    store(dir.path(), "Gold", 5);
    storeAndDie(dir.path(), "Gold", 9);
    LogRecorder log;
    auto opened = SqliteStore::open(dir.path());
    ASSERT_NE(opened.store, nullptr) << opened.error;
    EXPECT_EQ(opened.journalMovedAside, fs::path());
    EXPECT_EQ(opened.store->getInt("Gold"), 9);
    EXPECT_TRUE(log.at(platform::log::Level::warning).empty());
}

struct ForeignCase {
    const char* name;
    // Leaves `dir` with a file and a journal that is not its own.
    void (*arrange)(const fs::path& dir, const fs::path& scratch);
    const char* reason;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in place
// of its raw bytes.
void PrintTo(const ForeignCase& c, std::ostream* out) {
    *out << c.name;
}

const ForeignCase kForeignCases[] = {
    {"AnotherStoresJournal",
     [](const fs::path& dir, const fs::path& scratch) {
         store(dir, "Gold", 5);
         storeAndDie(scratch, "Gold", 99);
         // copy_file without options fails if the target exists, so this relies on the clean close
         // above having left no journal in `dir`.
         fs::copy_file(walFile(scratch), walFile(dir));
     },
     "the journal belongs to another store"},
    {"AnOlderCopyRestoredUnderTheJournal",
     [](const fs::path& dir, const fs::path& scratch) {
         store(dir, "Gold", 5);
         // Taken while the file holds 5; the two stores that follow move the live file on from
         // this copy.
         fs::copy_file(prefsFile(dir), scratch / "backup.sqlite");
         store(dir, "Gold", 6);
         store(dir, "Gold", 7);
         storeAndDie(dir, "Gold", 99);
         // Only the main file is replaced, so the journal holding 99 now lies beside a file that
         // holds 5.
         fs::copy_file(scratch / "backup.sqlite", prefsFile(dir), fs::copy_options::overwrite_existing);
     },
     "the journal is of generation"},
};

class ForeignJournal : public ::testing::TestWithParam<ForeignCase> {};

TEST_P(ForeignJournal, IsMovedAsideUnreplayedAndTheFileKeepsItsOwnValues) {
    TempDir dir;
    TempDir scratch;
    GetParam().arrange(dir.path(), scratch.path());
    // Read before the open, which renames the journal, so the moved copy can be compared with it
    // byte for byte.
    const std::string journal = store_test::readFile(walFile(dir.path()));
    LogRecorder log;

    auto opened = SqliteStore::open(dir.path());
    ASSERT_NE(opened.store, nullptr) << opened.error;
    // Replaying the foreign journal would give 99 here.
    EXPECT_EQ(opened.store->getInt("Gold"), 5);
    EXPECT_EQ(opened.movedAside, fs::path()) << "the file itself is fine";
    ASSERT_NE(opened.journalMovedAside, fs::path());
    EXPECT_THAT(opened.journalMovedAside.filename().string(), ::testing::StartsWith("prefs.sqlite-wal.foreign-"));
    EXPECT_TRUE(store_test::sameBytes(store_test::readFile(opened.journalMovedAside), journal));
    const auto warnings = log.at(platform::log::Level::warning);
    // Fatal on a mismatch, because the lines below index the first warning.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr(GetParam().reason));
    EXPECT_THAT(warnings[0], HasSubstr(opened.journalMovedAside.string()));
}

INSTANTIATE_TEST_SUITE_P(Kinds, ForeignJournal, ::testing::ValuesIn(kForeignCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
