#include "platform/scene/SceneManager.hpp"

#include "platform/core/Log.hpp"

#include <algorithm>

namespace platform {

std::vector<std::string> SceneManager::knownScenes() const {
    std::vector<std::string> out = mBuildOrder;
    for (const std::string& name : mExtra) {
        if (std::find(out.begin(), out.end(), name) == out.end()) {
            out.push_back(name);
        }
    }
    return out;
}

bool SceneManager::hasScene(std::string_view name) const {
    return std::find(mBuildOrder.begin(), mBuildOrder.end(), name) != mBuildOrder.end() ||
           std::find(mExtra.begin(), mExtra.end(), name) != mExtra.end();
}

void SceneManager::loadScene(const std::string& name) {
    if (!hasScene(name)) {
        log::error("no scene named \"{}\"", name);
        return;
    }
    mPending = name;
}

void SceneManager::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(mBuildOrder.size())) {
        log::error("no scene at build position {} (there are {})", buildIndex, mBuildOrder.size());
        return;
    }
    mPending = mBuildOrder[static_cast<std::size_t>(buildIndex)];
}

int SceneManager::activeSceneBuildIndex() const {
    auto it = std::find(mBuildOrder.begin(), mBuildOrder.end(), mActive);
    return it == mBuildOrder.end() ? -1 : static_cast<int>(it - mBuildOrder.begin());
}

} // namespace platform
