// Writes that returned survive the process being killed; writes that fail are reported, kept in
// memory and saved once the disk accepts them again. Both run the store in a forked child.

#include "platform/store/SqliteStore.hpp"

#include "StoreTestSupport.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;
using platform::SqliteStore;
using store_test::ChildProcess;
using store_test::TempDir;
using store_test::writeAll;

std::string keyFor(std::int32_t i) {
    return "key " + std::to_string(i);
}

TEST(SqliteStoreDurability, EveryWriteThatReturnedSurvivesSigkill) {
    constexpr std::int32_t kAcknowledged = 400;
    TempDir dir;

    // The child stores key i = i and Counter = i, then reports i; it never stops on its own.
    ChildProcess child([&](int fd) {
        auto opened = SqliteStore::open(dir.path());
        if (!opened.store) {
            const std::int32_t failed = -1;
            writeAll(fd, {reinterpret_cast<const char*>(&failed), sizeof failed});
            return;
        }
        for (std::int32_t i = 0;; ++i) {
            opened.store->setInt(keyFor(i), i);
            opened.store->setInt("Counter", i);
            if (!writeAll(fd, {reinterpret_cast<const char*>(&i), sizeof i})) {
                return;
            }
        }
    });

    std::int32_t last = -1;
    for (std::int32_t expected = 0; expected < kAcknowledged; ++expected) {
        ASSERT_TRUE(child.readExactly(&last, sizeof last)) << "child stopped after " << expected << " writes";
        ASSERT_EQ(last, expected) << "the child could not open the store";
    }
    // Killed while it goes on writing: no chance to close the database.
    ASSERT_EQ(kill(child.pid(), SIGKILL), 0);
    const int status = child.wait();
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "wait status " << status;

    auto reopened = SqliteStore::open(dir.path());
    ASSERT_NE(reopened.store, nullptr) << reopened.error;
    EXPECT_EQ(reopened.movedAside, fs::path());
    for (std::int32_t i = 0; i <= last; ++i) {
        ASSERT_EQ(reopened.store->getInt(keyFor(i)), i) << "acknowledged write " << i << " was lost";
    }
    EXPECT_GE(reopened.store->getInt("Counter"), last);
}

// The child caps its file size (RLIMIT_FSIZE) at the -wal's current size, so SQLite's next
// append fails as on a full disk, then lifts the cap again. It reports what it saw as text.
TEST(SqliteStoreDurability, AFailedWriteIsReportedOnceKeptInMemoryAndSavedWhenTheDiskRecovers) {
    TempDir dir;

    ChildProcess child([&](int fd) {
        std::string report;
        {
            auto store = SqliteStore::open(dir.path()).store;
            if (!store) {
                writeAll(fd, "cannot open");
                return;
            }
            store->setInt("Before", 1);

            store_test::LogRecorder log;
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            const rlim_t unlimited = limit.rlim_cur;
            limit.rlim_cur = fs::file_size(dir.path() / "prefs.sqlite-wal");
            setrlimit(RLIMIT_FSIZE, &limit);

            store->setInt("Lost", 2);
            store->setInt("AlsoLost", 3);
            const auto errors = log.at(platform::log::Level::error);
            report += "errors=" + std::to_string(errors.size());
            if (!errors.empty()) {
                const bool namesFile = errors[0].find(store->path().string()) != std::string::npos;
                const bool namesKey = errors[0].find("'Lost'") != std::string::npos;
                const bool namesReason = errors[0].find(std::system_category().message(EFBIG)) != std::string::npos;
                report += std::string(" naming file, key and reason=") +
                          (namesFile && namesKey && namesReason ? "yes" : "no");
            }
            report +=
                " reads=" + std::to_string(store->getInt("Lost")) + "," + std::to_string(store->getInt("AlsoLost"));
            report += " unsaved=" + std::to_string(store->unsavedCount());

            limit.rlim_cur = unlimited;
            setrlimit(RLIMIT_FSIZE, &limit);
            store->setInt("After", 4);
            report += " | unsaved=" + std::to_string(store->unsavedCount());
        }
        auto reopened = SqliteStore::open(dir.path()).store;
        report += " | reopened:";
        for (const auto& [key, value] : reopened->entries()) {
            report += " " + key + "=" + std::to_string(value);
        }
        writeAll(fd, report);
    });

    const std::string report = child.readAll();
    const int status = child.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    EXPECT_EQ(report, "errors=1 naming file, key and reason=yes reads=2,3 unsaved=2 | unsaved=0 | reopened: After=4 "
                      "AlsoLost=3 Before=1 Lost=2");
}

} // namespace
