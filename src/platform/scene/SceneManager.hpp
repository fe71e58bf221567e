#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class World;
class GameObject;

/// Scenes by name and by build position. A requested load happens at the end of the frame.
class SceneManager {
public:
    /// Creates the named scene's objects (with data and references, no hooks run yet) and returns
    /// its roots in file order. On failure it leaves nothing behind and explains in `error`.
    using Loader =
        std::function<bool(World&, const std::string& name, std::vector<GameObject*>& roots, std::string& error)>;
    using Listener = std::function<void(const std::string& name)>;

    /// Build order: position 0 first. Scenes outside it can be loaded by name when listed as extra.
    void setBuildOrder(std::vector<std::string> names) { mBuildOrder = std::move(names); }
    void setExtraScenes(std::vector<std::string> names) { mExtra = std::move(names); }
    /// Build-order entries that cannot load (no scene file yet); they keep their positions.
    void setUnavailable(std::vector<std::string> names) { mUnavailable = std::move(names); }
    const std::vector<std::string>& buildOrder() const { return mBuildOrder; }
    /// Every loadable name, build order first.
    std::vector<std::string> knownScenes() const;
    bool hasScene(std::string_view name) const;
    void setLoader(Loader loader) { mLoader = std::move(loader); }
    const Loader& loader() const { return mLoader; }

    /// Requests a load at the end of this frame. An unknown name is logged and ignored.
    void loadScene(const std::string& name);
    /// By build position; out of range is logged and ignored.
    void loadScene(int buildIndex);
    const std::string& activeSceneName() const { return mActive; }
    int activeSceneBuildIndex() const;

    /// Called after each load, once the new scene's creation hooks have run.
    void addListener(Listener listener) { mListeners.push_back(std::move(listener)); }

private:
    friend class World;
    std::vector<std::string> mBuildOrder;
    std::vector<std::string> mExtra;
    std::vector<std::string> mUnavailable;
    Loader mLoader;
    std::optional<std::string> mPending;
    std::string mActive;
    std::vector<Listener> mListeners;
};

} // namespace platform
