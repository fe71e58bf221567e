#pragma once
// A model as the engine keeps it after loading a glTF 2.0 file: the node tree, meshes with their
// materials, skins and clips, already in the engine's frame (left-handed, +Z forward). Immutable
// and shared by every object placed from it.

#include "platform/anim/SkeletalClip.hpp"
#include "platform/core/Mesh.hpp"
#include "platform/render/Texture.hpp"

#include <memory>
#include <string>
#include <vector>

namespace platform {

enum class AlphaMode { opaque, mask, blend };

struct ModelMaterial {
    std::string name;
    Color baseColor = Color::white();
    /// Index into the model's images, -1 for none.
    int baseColorImage = -1;
    Vec3 emissive{0.0f};
    AlphaMode alphaMode = AlphaMode::opaque;
    float alphaCutoff = 0.5f;
    bool doubleSided = false;
};

struct ModelPrimitive {
    std::shared_ptr<const Mesh> mesh;
    /// Index into the model's materials, -1 for the default material.
    int material = -1;
};

struct ModelMesh {
    std::string name;
    std::vector<ModelPrimitive> primitives;
};

struct ModelSkin {
    /// Node indices of the joints, in the order the vertices' joint indices use.
    std::vector<int> joints;
    /// One per joint: from the model's space to the joint's space at rest.
    std::vector<glm::mat4> inverseBind;
};

struct ModelNode {
    std::string name;
    int parent = -1;
    std::vector<int> children;
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    int mesh = -1;
    int skin = -1;
};

struct ModelData {
    /// The model's name ("zombie": content/models/zombie.glb).
    std::string name;
    std::vector<ModelNode> nodes;
    /// The nodes of the file's scene, in order.
    std::vector<int> roots;
    std::vector<ModelMesh> meshes;
    std::vector<ModelMaterial> materials;
    std::vector<Image> images;
    std::vector<ModelSkin> skins;
    /// The file's animations, bone paths relative to the object the model is placed on.
    std::vector<std::shared_ptr<const SkeletalClip>> clips;

    /// Path of node names from the placed object down to `node` ("Armature/Hips").
    std::string pathOf(int node) const;
    /// The node named `name` (first in file order), or -1.
    int findNode(std::string_view name) const;
};

/// A renderer's link to one mesh of a model (a value: copies share the model).
struct ModelMeshRef {
    std::shared_ptr<const ModelData> model;
    int mesh = -1;

    const ModelMesh* get() const {
        return model != nullptr && mesh >= 0 && static_cast<std::size_t>(mesh) < model->meshes.size()
                   ? &model->meshes[static_cast<std::size_t>(mesh)]
                   : nullptr;
    }
    friend bool operator==(const ModelMeshRef&, const ModelMeshRef&) = default;
};

} // namespace platform
