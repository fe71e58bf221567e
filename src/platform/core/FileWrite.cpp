/*
 * Writes the file through raw POSIX calls, stopping at the first step that fails and turning its
 * errno into the error text.
 */
#include "platform/core/FileWrite.hpp"

#include <fmt/format.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

bool writeWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    const auto fail = [&](int err) {
        error = fmt::format("cannot write {}: {}", file.string(), std::strerror(err));
        return false;
    };
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        return fail(errno);
    }
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        // Interrupted by a signal before any byte was taken, so the same bytes are tried again.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            // Saved first because close may change errno; a write of zero bytes sets none and
            // counts as a full disk.
            const int err = written < 0 ? errno : ENOSPC;
            ::close(fd);
            return fail(err);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    // Some file systems report a failed write only when the file closes.
    if (::close(fd) != 0) {
        return fail(errno);
    }
    return true;
}

} // namespace platform
