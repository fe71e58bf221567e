/*
 * Checks the log's file output by starting the log in a temporary directory and reading its files
 * back while it is still running. init() may be called again in the same process: it returns the
 * path of the new file, and the fixture makes a last call to turn file output off.
 */
#include "platform/core/Log.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LogFile : public ::testing::Test {
protected:
    // File output is turned off before the directory is removed, so the log is not left writing
    // into a deleted folder.
    ~LogFile() override {
        platform::log::Config quiet;
        quiet.toFile = false;
        platform::log::init(quiet);
        fs::remove_all(dir);
    }
    platform::log::Config config() const {
        platform::log::Config c;
        c.toStderr = false;
        c.directory = dir;
        c.header = "escapade test header";
        return c;
    }
    fs::path dir = fs::temp_directory_path() / ("escapade-log-" + std::to_string(::getpid()));
};

TEST_F(LogFile, TheHeaderIsOnDiskBeforeAnyMessage) {
    const fs::path file = platform::log::init(config());
    ASSERT_FALSE(file.empty());
    EXPECT_THAT(readFile(file), ::testing::HasSubstr("escapade test header\n"));
}

TEST_F(LogFile, RunsStartingTogetherWriteFilesOfTheirOwn) {
    const fs::path first = platform::log::init(config());
    platform::log::info("first run");
    const fs::path second = platform::log::init(config());
    ASSERT_FALSE(first.empty());
    // Both runs share one process id, so that cannot be what tells the names apart.
    EXPECT_NE(first, second);
    EXPECT_THAT(first.filename().string(), ::testing::HasSubstr("-" + std::to_string(::getpid())));
    EXPECT_THAT(readFile(first), ::testing::HasSubstr("first run"));
}

} // namespace
