#include "platform/app/SceneList.hpp"

#include "platform/scene/SceneManager.hpp"

#include <algorithm>

namespace platform {

void SceneList::applyTo(SceneManager& scenes) const {
    scenes.setBuildOrder(buildOrder);
    scenes.setUnavailable(missing);
    scenes.setExtraScenes(extra);
}

SceneList makeSceneList(const std::vector<std::string>& buildOrder, const std::vector<std::string>& files) {
    const auto contains = [](const std::vector<std::string>& list, const std::string& name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    SceneList list;
    list.buildOrder = buildOrder;
    for (const std::string& name : buildOrder) {
        if (!contains(files, name) && !contains(list.missing, name)) {
            list.missing.push_back(name);
        }
    }
    for (const std::string& name : files) {
        if (!contains(buildOrder, name)) {
            list.extra.push_back(name);
        }
    }
    std::sort(list.extra.begin(), list.extra.end());
    return list;
}

} // namespace platform
