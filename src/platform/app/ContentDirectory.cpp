#include "platform/app/ContentDirectory.hpp"

#include <cstdlib>

namespace platform {

std::filesystem::path contentDirectory() {
    // The environment wins so that tests and tools can point a built program at other content.
    if (const char* dir = std::getenv("ESCAPADE_CONTENT_DIR"); dir != nullptr && *dir != '\0') {
        return dir;
    }
    return ESCAPADE_CONTENT_DIR;
}

} // namespace platform
