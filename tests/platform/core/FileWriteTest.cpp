/*
 * Checks both outcomes of writeWholeFile: the bytes can be read back from disk, or the call
 * returns false with a message that joins the path and the system's error text. The failures are
 * provoked with special Unix paths, so they leave no file to clean up.
 */
#include "platform/core/FileWrite.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

using ::testing::HasSubstr;

TEST(WriteWholeFile, WritesTheBytes) {
    const auto file = std::filesystem::temp_directory_path() / ("escapade-write-" + std::to_string(::getpid()));
    std::string error;
    ASSERT_TRUE(platform::writeWholeFile(file, "png bytes", error)) << error;
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "png bytes");
    std::filesystem::remove(file);
}

struct FailingCase {
    const char* file;
    int reason;
};

TEST(WriteWholeFile, AFailureNamesTheFileAndTheSystemsReason) {
    // /dev/full can be opened but refuses data, so its error may appear only when buffered bytes
    // are flushed. The other two already fail on opening.
    for (const FailingCase c : {FailingCase{"/dev/full", ENOSPC}, FailingCase{"/dev/null/shot.png", ENOTDIR},
                                FailingCase{"/nonexistent-dir/shot.png", ENOENT}}) {
        SCOPED_TRACE(c.file);
        std::string error;
        EXPECT_FALSE(platform::writeWholeFile(c.file, std::string(1000, 'x'), error));
        EXPECT_THAT(error, HasSubstr(std::string("cannot write ") + c.file + ": " + std::strerror(c.reason)));
    }
}

} // namespace
