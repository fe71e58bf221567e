#pragma once

#include <filesystem>

namespace platform {

/// The content folder (scenes, templates, settings.json): $ESCAPADE_CONTENT_DIR when set,
/// else the source tree's content folder the program was built from.
std::filesystem::path contentDirectory();

} // namespace platform
