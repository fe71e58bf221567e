// What every store promises, checked on the memory store and on the SQLite store alike.

#include "platform/store/KeyStore.hpp"
#include "platform/store/SqliteStore.hpp"

#include "StoreTestSupport.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>

namespace {

using store_test::TempDir;
using Entries = std::vector<std::pair<std::string, std::int32_t>>;

// Runs one set of tests against two kinds of store, so both must behave alike behind the KeyStore
// interface. Each StoreKind row carries a name and a factory; the fixture calls the factory with
// its own temporary directory before each test, and the tests work only through the store it
// returned. A further kind needs just a factory and another row at the end.
struct StoreKind {
    const char* name;
    std::unique_ptr<platform::KeyStore> (*make)(const std::filesystem::path& dir);
};

// GoogleTest uses this to show the row by name in its output.
void PrintTo(const StoreKind& kind, std::ostream* out) {
    *out << kind.name;
}

std::unique_ptr<platform::KeyStore> makeMemory(const std::filesystem::path&) {
    return platform::makeMemoryStore();
}

std::unique_ptr<platform::KeyStore> makeSqlite(const std::filesystem::path& dir) {
    auto opened = platform::SqliteStore::open(dir);
    // EXPECT, because ASSERT cannot be used in a function that returns a value. If opening fails,
    // the null store is caught in SetUp().
    EXPECT_EQ(opened.error, "");
    return std::move(opened.store);
}

class EveryStore : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        mStore = GetParam().make(mDir.path());
        // Fails before the test body runs, which would otherwise use a null store.
        ASSERT_NE(mStore, nullptr);
    }

    // Declared before mStore on purpose: members are destroyed in reverse order, so the store goes
    // before the directory it may have files in.
    TempDir mDir;
    std::unique_ptr<platform::KeyStore> mStore;
};

TEST_P(EveryStore, AKeyNeverStoredReadsZero) {
    mStore->setInt("Other", 9);

    EXPECT_EQ(mStore->getInt("NeverStored"), 0);
    EXPECT_EQ(mStore->getInt(""), 0);
    // Also shows that reading a missing key does not create an entry for it.
    EXPECT_EQ(mStore->entries(), (Entries{{"Other", 9}}));
}

TEST_P(EveryStore, KeysDifferingOnlyInCaseAreDifferentKeys) {
    mStore->setInt("Gold", 5);
    EXPECT_EQ(mStore->getInt("gold"), 0);
    EXPECT_EQ(mStore->getInt("GOLD"), 0);

    mStore->setInt("gold", 7);
    EXPECT_EQ(mStore->getInt("Gold"), 5);
    EXPECT_EQ(mStore->getInt("gold"), 7);
}

TEST_P(EveryStore, TheExtremesOfTheIntegerRangeReadBackExactly) {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    mStore->setInt("Lowest", kMin);
    mStore->setInt("Highest", kMax);

    EXPECT_EQ(mStore->getInt("Lowest"), kMin);
    EXPECT_EQ(mStore->getInt("Highest"), kMax);
}

TEST_P(EveryStore, EachWriteIsSeenByTheNextRead) {
    // Moves across the sign and then to 0, which must replace the earlier -1 even though a missing
    // key reads as 0 too.
    for (std::int32_t value : {1, -1, 0, 42}) {
        mStore->setInt("Lives", value);
        EXPECT_EQ(mStore->getInt("Lives"), value);
    }
}

TEST_P(EveryStore, EntriesListEveryKeySortedByItsBytes) {
    mStore->setInt("b", 2);
    mStore->setInt("\xc3\xa4pfel", 4); // UTF-8 sorts after ASCII
    mStore->setInt("B", 1);
    mStore->setInt("a b", 3);
    // Overwrites the first "b", so the list must hold it once, with 20.
    mStore->setInt("b", 20);

    // Order by unsigned byte: "B" is 0x42, "a" 0x61, "b" 0x62 and the last key starts with 0xc3.
    // Comparing as signed chars would put that key first, and ignoring case would move "B" behind
    // "a b".
    EXPECT_EQ(mStore->entries(), (Entries{{"B", 1}, {"a b", 3}, {"b", 20}, {"\xc3\xa4pfel", 4}}));
}

// The last argument turns each row's name into a test name suffix, so names must be unique and
// made of characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Stores, EveryStore,
                         ::testing::Values(StoreKind{"Memory", &makeMemory}, StoreKind{"Sqlite", &makeSqlite}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
