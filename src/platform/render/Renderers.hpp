#pragma once
// What the renderer draws: mesh renderers, lights, lens flares and image effects. Each joins the
// render system's lists while enabled on an active object, so the backend never searches the scene.

#include "platform/core/Mesh.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/render/Material.hpp"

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

/// Draws a primitive mesh (a composite is built from child objects) with its own materials.
class MeshRenderer final : public RenderComponent {
public:
    std::string mesh = "cube";
    std::vector<Material> materials{Material{}};
    ShadowMode shadowMode = ShadowMode::on;
    bool receiveShadows = true;

    /// This renderer's first material (its own copy; a default one is made when the list is empty).
    Material& material();
    std::vector<Material>& materialList() { return materials; }
    void setShadowMode(ShadowMode mode) { shadowMode = mode; }
    PrimitiveKind primitive() const { return parsePrimitive(mesh).value_or(PrimitiveKind::cube); }

    std::string validate() const;
    static void reflect(TypeBuilder<MeshRenderer>& t);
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
