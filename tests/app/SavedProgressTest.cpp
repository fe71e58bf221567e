// What a run does to protect the player's saved progress: recordings never overwrite it, a
// second instance leaves it alone, a damaged file is repaired with a notice, and values that
// could not be saved make the run fail.

#include "AppTestSupport.hpp"

#include "app/App.hpp"
#include "platform/app/ProgressNotice.hpp"
#include "platform/scene/World.hpp"
#include "platform/store/SqliteStore.hpp"
#include "platform/ui/UiSystem.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

using app_test::readFile;
using app_test::TempDir;
using app_test::writeFile;
using testing::HasSubstr;

// What one run of the program gave. The status starts at -1, a value that no test here expects, so
// a result that was never filled in cannot pass.
struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

// The whole program in this process, with its settings, logs and data in `dir`.
class ProgramRun {
public:
    // The variables apply to the whole process, so two ProgramRun objects must not be alive at
    // once. Only a reference to dir is kept, so the TempDir has to be declared first.
    explicit ProgramRun(const TempDir& dir) : mDir(dir) {
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
    }
    // The variables are removed, not set back to earlier values. The runs used --log-level off, so
    // the test log is set up again for later tests.
    ~ProgramRun() {
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_STATE_HOME");
        app_test::initTestLog(true);
    }

    std::filesystem::path data() const { return mDir / "data"; }

    // Runs appMain once with the fixed words followed by extra. It can be called repeatedly, and
    // each call finds the data that the one before left in the directory.
    Result run(std::vector<std::string> extra) const {
        std::vector<std::string> words{"escapade",   "--headless",    "--scene",     "Demo",
                                       "--data-dir", data().string(), "--log-level", "off"};
        words.insert(words.end(), extra.begin(), extra.end());
        std::vector<const char*> argv;
        for (const std::string& w : words) {
            argv.push_back(w.c_str());
        }
        std::ostringstream out;
        std::ostringstream err;
        Result r;
        r.status = escapade::appMain(static_cast<int>(argv.size()), argv.data(), out, err);
        r.out = out.str();
        r.err = err.str();
        return r;
    }

private:
    const TempDir& mDir;
};

TEST(SavedProgress, aRecordingIsNeverWrittenOverTheStoreItsJournalsOrTheScript) {
    TempDir dir;
    ProgramRun program(dir);
    const auto script = dir / "run.script";
    writeFile(script, "set Gold 7\nquit\n");
    ASSERT_EQ(program.run({"--script", script.string()}).status, 0);
    // Taken after the first run has ended, as the reference for the bytes that the refused runs
    // must leave alone.
    const std::string store = readFile(program.data() / "prefs.sqlite");

    for (const std::filesystem::path& target : {script, program.data() / "prefs.sqlite",
                                                program.data() / "prefs.sqlite-wal", program.data() / "prefs.lock"}) {
        SCOPED_TRACE(target.string());
        // The -wal file need not exist between runs. Its refusal is still checked by status and
        // message, but there is no content to compare.
        const std::string before = std::filesystem::exists(target) ? readFile(target) : "";
        const Result r = program.run({"--script", script.string(), "--record", target.string()});
        EXPECT_EQ(r.status, 1);
        EXPECT_THAT(r.err, HasSubstr("escapade: will not record over " + target.string()));
        if (!before.empty()) {
            EXPECT_EQ(readFile(target), before);
        }
    }
    EXPECT_EQ(readFile(program.data() / "prefs.sqlite"), store);
    // Opened only after the byte comparison, because opening a store can itself change its files.
    EXPECT_EQ(platform::SqliteStore::open(program.data()).store->getInt("Gold"), 7);
}

TEST(SavedProgress, aRecordingTakesItsNameOnlyWhenTheRunEnds) {
    TempDir dir;
    ProgramRun program(dir);
    const auto recording = dir / "run.recording";
    // The older content shows that an existing recording is replaced by the new one.
    writeFile(recording, "an older recording");
    ASSERT_EQ(program.run({"--frames", "3", "--record", recording.string()}).status, 0);
    EXPECT_THAT(readFile(recording), HasSubstr("# escapade recording"));
    // Looks for leftover temporary files beside the recording; subdirectories are not searched.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_THAT(entry.path().filename().string(), testing::Not(HasSubstr(".tmp")));
    }
}

TEST(SavedProgress, aSecondInstanceOnTheSameDataDirectoryExitsWithOneAndTouchesNothing) {
    TempDir dir;
    ProgramRun program(dir);
    // This store must stay open while the program runs, since it plays the first instance that
    // holds the directory.
    auto first = platform::SqliteStore::open(program.data());
    ASSERT_NE(first.store, nullptr) << first.error;
    first.store->setInt("Gold", 3);
    const Result r = program.run({"--frames", "1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_THAT(r.err, HasSubstr("the game is already running with the data directory"));
    EXPECT_EQ(first.store->getInt("Gold"), 3);
}

TEST(SavedProgress, aDamagedStoreIsRepairedAndThePlayerToldWhereTheOldFileIs) {
    TempDir dir;
    ProgramRun program(dir);
    // A SQLite file begins with a fixed header text, so 8192 times 'x' cannot be opened as a
    // database.
    writeFile(program.data() / "prefs.sqlite", std::string(8192, 'x'));
    const Result r = program.run({"--frames", "1"});
    // Damage is no reason to fail: the run goes on and ends with status 0, and the notice gives
    // the path of the old file up to the part of its name that varies.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("notice Your saved progress was damaged and has been repaired"));
    EXPECT_THAT(r.out, HasSubstr((program.data() / "prefs.sqlite.corrupt-").string()));
}

// The child fills the -wal past the file size limit with one long key, so that the value cannot
// be saved; the run must end with status 1 and say how many values were lost.
TEST(SavedProgress, valuesThatCouldNotBeSavedMakeTheRunFailWithTheirCount) {
    TempDir dir;
    const auto script = dir / "big.script";
    writeFile(script, "set " + std::string(200000, 'k') + " 1\nquit\n");
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    // The file size limit and the ignored signal apply to a whole process, so a child takes them
    // on and the test process stays as it was.
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        ProgramRun program(dir);
        // By default SIGXFSZ kills the process that exceeds the limit. Ignored, it lets the write
        // fail with an error that the program can report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // The key alone has 200000 bytes, twice this limit. Only the soft limit is lowered.
        limit.rlim_cur = 100000;
        setrlimit(RLIMIT_FSIZE, &limit);
        const Result r = program.run({"--script", script.string()});
        const std::string report = std::to_string(r.status) + "\n" + r.err;
        static_cast<void>(write(pipeFds[1], report.data(), report.size()));
        // _exit skips destructors, so the child's copy of dir does not delete the directory that
        // the parent still uses, and the child does not go on to run other tests.
        _exit(0);
    }
    // The read below ends only when every write end of the pipe is closed, and this process holds
    // one of them.
    close(pipeFds[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t n = 0; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        report.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeFds[0]);
    int status = 0;
    // Waits only after the pipe is drained, so a child with a long report can never block on a
    // full pipe while the parent waits for it.
    waitpid(pid, &status, 0);
    EXPECT_THAT(report, testing::StartsWith("1\n"));
    EXPECT_THAT(report, HasSubstr("escapade: 1 value(s) could not be saved to "));
}

TEST(ProgressNotice, isAButtonAcrossTheScreenUntilItIsClicked) {
    platform::World world;
    auto& ui = world.addSystem(std::make_unique<platform::UiSystem>(world));
    platform::showProgressNotice(world, "Progress repaired");
    // One step lets the UI take in the new notice before the click; the two steps after it give
    // the world time to remove the object.
    world.step(1.0f / 60.0f);
    EXPECT_EQ(ui.clickObject("Progress repaired"), platform::ClickResult::clicked);
    world.step(1.0f / 60.0f);
    world.step(1.0f / 60.0f);
    EXPECT_EQ(world.find(platform::ProgressNotice::kObjectName), nullptr);
}

} // namespace
