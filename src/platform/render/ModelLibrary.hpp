#pragma once
// The game's models (content/models/NAME.glb), loaded once and placed into scenes. Placing a model
// on an object ("model": "zombie" in scene data) makes a child object for each of the file's nodes,
// named as the nodes, so "#npc/Armature/Hips/Spine/Chest/Shoulder.R/UpperArm.R/LowerArm.R/Hand.R"
// and "#gun/Muzzle" are paths like any other. Meshes become MeshRenderers (SkinnedMeshRenderers
// when skinned, their bones the joints' objects), the file's animations become clips of the
// object's Animation (added when the object has none) under the file's names.

#include "platform/render/Material.hpp"
#include "platform/render/ModelData.hpp"

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace platform {

class World;
class GameObject;

class ModelLibrary {
public:
    explicit ModelLibrary(std::filesystem::path directory) : mDirectory(std::move(directory)) {}

    const std::filesystem::path& directory() const { return mDirectory; }
    /// NAME.glb of the directory, read on first use; null with `error` ("content/models/x.glb:
    /// accessor 4 ... reaches past the end of buffer view 2") when it cannot be used. A name is
    /// letters, digits, '_' and '-' only, so scene data cannot reach outside the folder.
    std::shared_ptr<const ModelData> load(const std::string& name, std::string& error);
    /// Loads and places the model under `holder` (see placeModel).
    bool place(World& world, GameObject& holder, const std::string& name, std::string& error);

private:
    std::filesystem::path mDirectory;
    std::map<std::string, std::shared_ptr<const ModelData>, std::less<>> mModels;
};

/// Makes the model's node objects below `holder` (dormant, like the rest of a scene being loaded),
/// with renderers, and adds the clips to the holder's Animation. A scene clip of the same name
/// (declared on the holder's own Animation) keeps its wrap and events and takes the model's keys.
/// False with `error` when the model cannot be placed (nothing is left behind then).
bool placeModel(World& world, GameObject& holder, const std::shared_ptr<const ModelData>& model, std::string& error);

/// The model's materials as the renderer's: colour, texture ("model:N", image N of the model),
/// emission, and a transparent shader for blended ones.
Material modelMaterial(const ModelData& model, int material);

} // namespace platform
