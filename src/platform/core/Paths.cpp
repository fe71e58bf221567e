/*
 * Builds the user's data, config and state folders and the content folder from environment
 * variables, with a fallback for each; it only forms paths and creates nothing on disk.
 */
#include "platform/core/Paths.hpp"

#include <cstdlib>

namespace platform {

namespace {
std::filesystem::path xdg(const char* variable, const char* fallbackBelowHome) {
    // Only an absolute value counts. A relative one such as "data" is treated as unset and falls
    // through to HOME.
    if (const char* value = std::getenv(variable); value != nullptr && *value == '/') {
        return std::filesystem::path(value) / "escapade";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / fallbackBelowHome / "escapade";
    }
    // Without HOME, the data, config and state folders all become this same folder.
    return std::filesystem::temp_directory_path() / "escapade";
}
} // namespace

std::filesystem::path dataDirectory(const std::optional<std::filesystem::path>& override) {
    if (override && !override->empty()) {
        return *override;
    }
    return xdg("XDG_DATA_HOME", ".local/share");
}

std::filesystem::path configDirectory() {
    return xdg("XDG_CONFIG_HOME", ".config");
}
std::filesystem::path stateDirectory() {
    return xdg("XDG_STATE_HOME", ".local/state");
}

std::filesystem::path contentDirectory() {
    // The environment wins so that tests and tools can point a built program at other content.
    if (const char* dir = std::getenv("ESCAPADE_CONTENT_DIR"); dir != nullptr && *dir != '\0') {
        return dir;
    }
    return ESCAPADE_CONTENT_DIR;
}

} // namespace platform
