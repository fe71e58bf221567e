/*
 * Answers which scenes can be loaded and records load requests by name or build position. Both
 * loadScene overloads only store a pending name, so the active scene is unchanged when they
 * return. An accepted request overwrites an earlier pending one, while a refused one leaves it in
 * place.
 */
#include "platform/scene/SceneManager.hpp"

#include "platform/core/Log.hpp"

#include <algorithm>

namespace platform {

namespace {
bool contains(const std::vector<std::string>& list, std::string_view name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}
} // namespace

std::vector<std::string> SceneManager::knownScenes() const {
    std::vector<std::string> out;
    for (const std::string& name : mBuildOrder) {
        if (!contains(mUnavailable, name) && !contains(out, name)) {
            out.push_back(name);
        }
    }
    for (const std::string& name : mExtra) {
        if (!contains(out, name)) {
            out.push_back(name);
        }
    }
    return out;
}

bool SceneManager::hasScene(std::string_view name) const {
    // Being unavailable only blocks the build-order route: a name that is also listed as extra
    // still counts.
    return (contains(mBuildOrder, name) && !contains(mUnavailable, name)) || contains(mExtra, name);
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
    // Unavailable entries keep their index, so in {A, B, C} with B unavailable, 1 is refused and 2
    // still means C.
    const std::string& name = mBuildOrder[static_cast<std::size_t>(buildIndex)];
    if (contains(mUnavailable, name)) {
        log::error("scene \"{}\" at build position {} has no scene file", name, buildIndex);
        return;
    }
    mPending = name;
}

int SceneManager::activeSceneBuildIndex() const {
    auto it = std::find(mBuildOrder.begin(), mBuildOrder.end(), mActive);
    return it == mBuildOrder.end() ? -1 : static_cast<int>(it - mBuildOrder.begin());
}

} // namespace platform
