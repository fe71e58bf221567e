#pragma once
// Shared by the store tests: a scratch directory per test, whole-file I/O, a log recorder and
// child processes that talk back through a pipe.

#include "platform/core/Log.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace store_test {

namespace fs = std::filesystem;

/// A fresh directory under the system temp dir, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "escapade-store-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp failed for " << pattern;
        }
        mPath = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        // Permission tests leave read-only entries behind; make them removable first.
        for (auto it = fs::recursive_directory_iterator(mPath, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::permissions(mPath, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(mPath, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& path() const { return mPath; }

private:
    fs::path mPath;
};

inline std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// Compares file contents without printing kilobytes of binary on failure.
inline ::testing::AssertionResult sameBytes(const std::string& actual, const std::string& expected) {
    if (actual == expected) {
        return ::testing::AssertionSuccess();
    }
    const auto mismatch = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    return ::testing::AssertionFailure() << "got " << actual.size() << " bytes, expected " << expected.size()
                                         << "; first difference at offset " << (mismatch.first - actual.begin());
}

/// Records every log message while it lives.
class LogRecorder {
public:
    LogRecorder()
        : mSubscription([this](platform::log::Level level, std::string_view text) {
              std::lock_guard lock(mMutex);
              mMessages.emplace_back(level, std::string(text));
          }) {}

    std::vector<std::string> at(platform::log::Level level) const {
        std::lock_guard lock(mMutex);
        std::vector<std::string> result;
        for (const auto& [l, text] : mMessages) {
            if (l == level) {
                result.push_back(text);
            }
        }
        return result;
    }

private:
    mutable std::mutex mMutex;
    std::vector<std::pair<platform::log::Level, std::string>> mMessages;
    platform::log::Subscription mSubscription;
};

/// A forked child running `body` with the write end of a pipe; the parent holds the read end.
/// The child never returns into the test framework: it ends with _exit once `body` is done.
class ChildProcess {
public:
    explicit ChildProcess(const std::function<void(int writeFd)>& body) {
        int fds[2];
        if (pipe(fds) != 0) {
            ADD_FAILURE() << "pipe failed: " << std::strerror(errno);
            return;
        }
        mPid = fork();
        if (mPid == 0) {
            close(fds[0]);
            body(fds[1]);
            close(fds[1]);
            _exit(0);
        }
        close(fds[1]);
        mReadFd = fds[0];
        if (mPid < 0) {
            ADD_FAILURE() << "fork failed: " << std::strerror(errno);
        }
    }
    ~ChildProcess() {
        if (mReadFd >= 0) {
            close(mReadFd);
        }
        if (mPid > 0 && !mReaped) {
            kill(mPid, SIGKILL);
            wait();
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return mPid; }
    int readFd() const { return mReadFd; }

    /// Reads exactly `size` bytes; false at end of file first.
    bool readExactly(void* out, std::size_t size) const {
        auto* bytes = static_cast<char*>(out);
        while (size > 0) {
            const ssize_t n = read(mReadFd, bytes, size);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return false;
            }
            bytes += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }

    /// Everything the child writes until it closes the pipe.
    std::string readAll() const {
        std::string result;
        char buffer[4096];
        for (;;) {
            const ssize_t n = read(mReadFd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return result;
            }
            result.append(buffer, static_cast<std::size_t>(n));
        }
    }

    /// Waits for the child to end and returns its wait status.
    int wait() {
        int status = 0;
        while (waitpid(mPid, &status, 0) < 0 && errno == EINTR) {
        }
        mReaped = true;
        return status;
    }

private:
    pid_t mPid = -1;
    int mReadFd = -1;
    bool mReaped = false;
};

/// Writes all of `bytes` to `fd`; false when the reader has gone.
inline bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace store_test
