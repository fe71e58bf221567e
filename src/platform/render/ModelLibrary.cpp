/*
 * Loads models by name, keeps them for reuse, and builds a model's node tree as game objects under
 * a holder. A name is looked up in the cache, then checked and read from its .glb file; the shared
 * ModelData then goes to placeModel. Placing runs in three steps: create an object for each node
 * reached from the roots, attach renderers to those with meshes, then add the clips to the
 * holder's Animation. The renderers and clips share the loaded data rather than copying it.
 */
#include "platform/render/ModelLibrary.hpp"

#include "platform/anim/Animation.hpp"
#include "platform/render/GltfLoader.hpp"
#include "platform/render/Renderers.hpp"
#include "platform/scene/World.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace platform {

namespace {

// The name becomes part of a file path, so dots and slashes are refused along with the empty name.
bool validName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

} // namespace

std::shared_ptr<const ModelData> ModelLibrary::load(const std::string& name, std::string& error) {
    if (const auto it = mModels.find(name); it != mModels.end()) {
        return it->second;
    }
    if (!validName(name)) {
        error = fmt::format("model \"{}\": a model name is letters, digits, '_' and '-'", name);
        return nullptr;
    }
    const std::filesystem::path file = mDirectory / (name + ".glb");
    std::string problem;
    std::shared_ptr<const ModelData> model = loadGltfFile(file, name, problem);
    if (model == nullptr) {
        error = fmt::format("model \"{}\" ({}): {}", name, file.string(), problem);
        return nullptr;
    }
    // Only a loaded model is stored. After a failure the next call with the same name tries the
    // file again.
    mModels.emplace(name, model);
    return model;
}

bool ModelLibrary::place(World& world, GameObject& holder, const std::string& name, std::string& error) {
    const std::shared_ptr<const ModelData> model = load(name, error);
    return model != nullptr && placeModel(world, holder, model, error);
}

Material modelMaterial(const ModelData& model, int material) {
    Material out;
    // An index of -1 or one past the list gives the default material, with the "Standard" shader
    // and nothing set.
    if (material < 0 || static_cast<std::size_t>(material) >= model.materials.size()) {
        return out;
    }
    const ModelMaterial& m = model.materials[static_cast<std::size_t>(material)];
    if (m.alphaMode == AlphaMode::blend) {
        out.setShader("Unlit/Transparent");
    }
    out.setColor("_Color", m.baseColor);
    if (m.baseColorImage >= 0) {
        // The texture name carries the index into the model's own images: image 2 becomes
        // "model:2".
        out.setTexture("_MainTex", "model:" + std::to_string(m.baseColorImage));
    }
    // Black emission is left unset, so hasColor("_EmissionColor") is true only for materials that
    // glow.
    if (m.emissive != Vec3{0.0f}) {
        out.setColor("_EmissionColor", Color{m.emissive.x, m.emissive.y, m.emissive.z, 1.0f});
    }
    if (m.alphaMode == AlphaMode::mask) {
        out.setFloat("_Cutoff", m.alphaCutoff);
    }
    return out;
}

bool placeModel(World& world, GameObject& holder, const std::shared_ptr<const ModelData>& model, std::string& error) {
    const ModelData& data = *model;
    // Maps node index to created object. A node that can't be reached from the roots keeps its
    // null entry, which the later steps check for.
    std::vector<GameObject*> objects(data.nodes.size(), nullptr);
    // Parents before children: walk down from the roots.
    std::vector<std::pair<int, Transform*>> work;
    // The work list is a stack, so roots and children are pushed in reverse to be taken in file
    // order: roots 0 and 4 are pushed as 4, 0 and popped as 0, 4. Each entry carries the parent's
    // transform, which exists by then.
    for (auto it = data.roots.rbegin(); it != data.roots.rend(); ++it) {
        work.emplace_back(*it, &holder.transform());
    }
    while (!work.empty()) {
        const auto [index, parent] = work.back();
        work.pop_back();
        const ModelNode& node = data.nodes[static_cast<std::size_t>(index)];
        GameObject& go = world.createDormant(node.name, parent);
        go.setLayer(holder.layer());
        Transform& t = go.transform();
        t.setLocalPosition(node.position);
        t.setLocalRotation(node.rotation);
        t.setLocalScale(node.scale);
        objects[static_cast<std::size_t>(index)] = &go;
        for (auto c = node.children.rbegin(); c != node.children.rend(); ++c) {
            work.emplace_back(*c, &t);
        }
    }
    // A second pass, because a skin may name joints anywhere in the tree and their objects must
    // all exist before bones are linked.
    for (std::size_t i = 0; i < data.nodes.size(); ++i) {
        const ModelNode& node = data.nodes[i];
        GameObject* go = objects[i];
        if (node.mesh < 0 || go == nullptr) {
            continue;
        }
        const ModelMesh& mesh = data.meshes[static_cast<std::size_t>(node.mesh)];
        // A node with a skin still gets a plain MeshRenderer if none of its mesh's primitives
        // carry joint data.
        const bool skinned =
            node.skin >= 0 && std::any_of(mesh.primitives.begin(), mesh.primitives.end(),
                                          [](const ModelPrimitive& p) { return !p.mesh->joints.empty(); });
        MeshRenderer* renderer = nullptr;
        if (skinned) {
            const ModelSkin& skin = data.skins[static_cast<std::size_t>(node.skin)];
            if (skin.joints.size() > static_cast<std::size_t>(SkinnedMeshRenderer::kMaxBones)) {
                error = fmt::format("model \"{}\": skin {} has {} joints (at most {})", data.name, node.skin,
                                    skin.joints.size(), SkinnedMeshRenderer::kMaxBones);
                return false;
            }
            auto& s = world.add<SkinnedMeshRenderer>(*go);
            s.skin = node.skin;
            for (const int j : skin.joints) {
                GameObject* bone = objects[static_cast<std::size_t>(j)];
                // A joint without an object still adds a null entry. Vertices refer to bones by
                // position in this list, so skipping one would shift all those after it.
                s.bones.emplace_back(bone != nullptr ? &bone->transform() : nullptr);
            }
            renderer = &s;
        } else {
            renderer = &world.add<MeshRenderer>(*go);
        }
        renderer->mesh = data.name;
        renderer->model = ModelMeshRef{model, node.mesh};
        // The list ends up with one material per primitive, in the same order, so any entries
        // already there must go first.
        renderer->materials.clear();
        for (const ModelPrimitive& p : mesh.primitives) {
            renderer->materials.push_back(modelMaterial(data, p.material));
        }
    }
    if (!data.clips.empty()) {
        Animation* animation = holder.get<Animation>();
        if (animation == nullptr) {
            animation = &world.add<Animation>(holder);
            // Set only on an Animation created here; one the holder already had keeps its own
            // setting.
            animation->playAutomatically = false;
        }
        for (const auto& clip : data.clips) {
            // Clips are matched by name: an entry already on the holder keeps its other fields and
            // takes this model's length and skeletal data, and an unmatched name gets a new entry.
            auto same = std::find_if(animation->clips.begin(), animation->clips.end(),
                                     [&](const AnimationClip& c) { return c.name == clip->name; });
            if (same == animation->clips.end()) {
                animation->clips.push_back(AnimationClip{});
                // The search ended at end() and push_back may move the elements, so the iterator
                // is taken again to point at the new entry.
                same = animation->clips.end() - 1;
                same->name = clip->name;
            }
            same->length = clip->length;
            same->skeletal = clip;
        }
    }
    return true;
}

} // namespace platform
