#pragma once
// The game's content folder: scene files (content/scenes/NAME.json), templates
// (content/templates/NAME.json) and settings (content/settings.json). Files are parsed once and
// cached; objects are made in a world on demand.

#include "platform/data/ContentError.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/TypeInfo.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class World;
class GameObject;

class ContentLibrary {
public:
    ContentLibrary(std::filesystem::path root, const TypeRegistry& types);

    const std::filesystem::path& root() const { return mRoot; }
    const TypeRegistry& types() const { return *mTypes; }
    /// Names of content/scenes/*.json, sorted.
    std::vector<std::string> sceneNames() const;
    std::filesystem::path scenePath(const std::string& name) const;
    std::filesystem::path templatePath(const std::string& name) const;

    /// Creates the scene's objects in `world`, dormant (no hooks run), and returns the roots in
    /// file order. On any error nothing of the scene remains and `error` says what and where.
    bool loadScene(World& world, const std::string& name, std::vector<GameObject*>& roots, ContentError& error);
    /// The same from an already parsed document; `label` names it in errors.
    bool loadScene(World& world, const nlohmann::json& document, const std::string& label,
                   std::vector<GameObject*>& roots, ContentError& error);
    /// A loader for the scene manager, reporting errors as text.
    SceneManager::Loader sceneLoader();

    /// The template's prototype in this world (built on first use), or null with `error` set.
    GameObject* prototype(World& world, const std::string& name, ContentError& error);

    /// Places a named model under an object being loaded ("model": "zombie"): child objects named
    /// as the model's nodes. False with a message when the model cannot be used.
    using ModelPlacer = std::function<bool(World&, GameObject&, const std::string& model, std::string& error)>;
    void setModelPlacer(ModelPlacer placer) { mModelPlacer = std::move(placer); }
    const ModelPlacer& modelPlacer() const { return mModelPlacer; }

    /// A parsed file from the cache (read on first use).
    const nlohmann::json* document(const std::filesystem::path& path, ContentError& error);

private:
    std::filesystem::path mRoot;
    const TypeRegistry* mTypes;
    std::map<std::filesystem::path, nlohmann::json> mDocuments;
    ModelPlacer mModelPlacer;
};

} // namespace platform
