#pragma once
// Writing a whole file with every step checked, so a full disk or a file that cannot be written
// is an error with the system's reason, never a success.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

/// Creates or truncates `file` and writes `bytes` to it. False with `error` ("cannot write FILE:
/// REASON") when opening, any write or closing fails.
bool writeWholeFile(const std::filesystem::path& file, std::string_view bytes, std::string& error);

} // namespace platform
