#pragma once
// Where the game keeps its files, following the XDG base directories.

#include <filesystem>
#include <optional>

namespace platform {

/// `override` when given, else $XDG_DATA_HOME/escapade, else ~/.local/share/escapade.
std::filesystem::path dataDirectory(const std::optional<std::filesystem::path>& override = std::nullopt);
/// $XDG_CONFIG_HOME/escapade, else ~/.config/escapade.
std::filesystem::path configDirectory();
/// $XDG_STATE_HOME/escapade, else ~/.local/state/escapade.
std::filesystem::path stateDirectory();
/// The content folder (scenes, templates, shaders, settings.json): $ESCAPADE_CONTENT_DIR when set,
/// else the source tree's content folder the program was built from.
std::filesystem::path contentDirectory();

} // namespace platform
