/*
 * Compares the build order with the scene files that exist and hands the result to the scene
 * manager.
 */
#include "platform/app/SceneList.hpp"

#include "platform/scene/SceneManager.hpp"

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace platform {

void SceneList::applyTo(SceneManager& scenes) const {
    scenes.setBuildOrder(buildOrder);
    scenes.setUnavailable(missing);
    scenes.setExtraScenes(extra);
}

// For example, build order A, B, B with files D, C, A gives missing B and extra C, D, while the
// build order stays A, B, B. The sets hold views into the two arguments, which outlive them.
SceneList makeSceneList(const std::vector<std::string>& buildOrder, const std::vector<std::string>& files) {
    // Sets, not list searches: a settings file may name any number of scenes.
    const std::unordered_set<std::string_view> fileNames(files.begin(), files.end(), files.size());
    const std::unordered_set<std::string_view> ordered(buildOrder.begin(), buildOrder.end(), buildOrder.size());
    SceneList list;
    list.buildOrder = buildOrder;
    std::unordered_set<std::string_view> missing(buildOrder.size());
    for (const std::string& name : buildOrder) {
        // The insert fails for a name already noted, so a repeated entry is listed as missing
        // once.
        if (!fileNames.contains(name) && missing.insert(name).second) {
            list.missing.push_back(name);
        }
    }
    for (const std::string& name : files) {
        if (!ordered.contains(name)) {
            list.extra.push_back(name);
        }
    }
    std::sort(list.extra.begin(), list.extra.end());
    return list;
}

} // namespace platform
