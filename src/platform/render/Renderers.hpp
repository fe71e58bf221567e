#pragma once
// What the renderer draws: mesh renderers, lights, lens flares and image effects. Each joins the
// render system's lists while enabled on an active object, so the backend never searches the scene.

#include "platform/core/Mesh.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/ModelData.hpp"

#include <string>
#include <vector>

namespace platform {

class RenderSystem;

/// Base of everything the render system keeps a list of.
class RenderComponent : public Behaviour {
public:
    void onEnable() override;
    void onDisable() override;

protected:
    RenderSystem* renderSystem() const;
};

enum class ShadowMode { on = 0, off = 1, shadowsOnly = 2 };

class SkinnedMeshRenderer;

/// Draws a primitive mesh (a composite is built from child objects), or a mesh of a model, with
/// its own materials: one a primitive of the model's mesh, in order.
class MeshRenderer : public RenderComponent {
public:
    std::string mesh = "cube";
    /// Set when a model is placed (never from scene data): the model's mesh drawn instead of the
    /// primitive; `mesh` then names the model.
    ModelMeshRef model;
    std::vector<Material> materials{Material{}};
    ShadowMode shadowMode = ShadowMode::on;
    bool receiveShadows = true;
    /// Metres from the eye past which it is not drawn nor casts a shadow; 0 leaves it to the
    /// scene's size ratio (small things vanish nearer than large ones).
    float drawDistance = 0.0f;

    /// This renderer's first material (its own copy; a default one is made when the list is empty).
    Material& material();
    std::vector<Material>& materialList() { return materials; }
    void setShadowMode(ShadowMode mode) { shadowMode = mode; }
    PrimitiveKind primitive() const { return parsePrimitive(mesh).value_or(PrimitiveKind::cube); }
    /// The model's mesh, or null for a primitive.
    const ModelMesh* modelMesh() const { return model.get(); }
    /// This renderer as a skinned one, or null (no cast per frame).
    virtual const SkinnedMeshRenderer* skinned() const { return nullptr; }

    std::string validate() const;
    static void reflect(TypeBuilder<MeshRenderer>& t);
};

/// A model's mesh bent by its skeleton: each vertex follows up to four bones by its weights. The
/// bones are the objects the model's joints became, so an animation, a ragdoll or game code that
/// moves them moves the skin. The renderer skins on the GPU from skinMatrices(); headless code
/// reads the same bones.
class SkinnedMeshRenderer final : public MeshRenderer {
public:
    static constexpr int kMaxBones = 64;

    /// The joints in the skin's order.
    std::vector<Handle<Transform>> bones;
    /// Index of the skin in the model.
    int skin = -1;

    const SkinnedMeshRenderer* skinned() const override { return this; }
    /// Per joint: its world matrix times its inverse bind matrix (what takes a vertex of the model
    /// at rest to where the joint has it now). `out` is resized to the joint count (no allocation
    /// once it has grown); a bone that is gone takes this object's matrix.
    void skinMatrices(std::vector<glm::mat4>& out) const;
    /// Where a vertex of the mesh is now, skinned on the CPU the way the GPU does it (for tests
    /// and tools; slow).
    Vec3 skinnedPosition(int primitive, std::size_t vertex) const;

    std::string validate() const;
    static void reflect(TypeBuilder<SkinnedMeshRenderer>& t);
};

enum class LightType { directional = 0, point = 1, spot = 2 };

/// Aimed by its transform (forward).
class Light final : public RenderComponent {
public:
    LightType lightType = LightType::point;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;
    /// Full cone angle of a spot light, degrees.
    float spotAngle = 30.0f;
    bool shadows = false;

    float getIntensity() const { return intensity; }
    void setIntensity(float value) { intensity = value; }

    std::string validate() const;
    static void reflect(TypeBuilder<Light>& t);
};

class LensFlare final : public RenderComponent {
public:
    float brightness = 1.0f;
    Color color = Color::white();

    float getBrightness() const { return brightness; }
    void setBrightness(float value) { brightness = value; }
    void setColor(Color value) { color = value; }

    static void reflect(TypeBuilder<LensFlare>& t);
};

/// A full-screen pass after its camera renders: the material's shader with its parameters.
class ImageEffect final : public RenderComponent {
public:
    Material material{"Custom/Bloom"};
    /// Lower quality levels skip effects marked expensive.
    bool expensive = false;

    std::string validate() const;
    static void reflect(TypeBuilder<ImageEffect>& t);
};

} // namespace platform
