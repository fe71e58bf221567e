#pragma once

#include <string>
#include <vector>

namespace platform {

class SceneManager;

/// The scenes a run can load: the whole build order (entries keep their positions, so a
/// title scene is found by its number even while a later scene has no file yet), the entries
/// of it that have no file, and every other scene file as an extra scene (sorted).
struct SceneList {
    std::vector<std::string> buildOrder;
    std::vector<std::string> extra;
    /// Build order entries without a file (not loadable).
    std::vector<std::string> missing;

    /// Gives the scene manager its build order and extra scenes.
    void applyTo(SceneManager& scenes) const;
};

/// `files` are the names of the scene files (content/scenes/NAME.json gives NAME).
SceneList makeSceneList(const std::vector<std::string>& buildOrder, const std::vector<std::string>& files);

} // namespace platform
