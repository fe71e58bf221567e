#pragma once

#include "platform/render/Camera.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "platform/render/Renderers.hpp"
#include "platform/render/Visibility.hpp"
#include "platform/scene/System.hpp"

#include <vector>

namespace platform {

class TypeRegistry;

/// Scene-wide look: ambient light, fog and sky, from the scene's "render" settings.
struct RenderSettings {
    Color ambient{0.35f, 0.37f, 0.42f, 1.0f};
    bool fog = false;
    Color fogColor{0.6f, 0.65f, 0.72f, 1.0f};
    float fogStart = 20.0f;
    float fogEnd = 150.0f;
    Color skyTop{0.28f, 0.47f, 0.8f, 1.0f};
    Color skyHorizon{0.75f, 0.82f, 0.9f, 1.0f};
};

/// What a quality level costs: 0 low, 1 medium, 2 high.
struct QualityProfile {
    int shadowMapSize = 2048;
    float shadowDistance = 60.0f;
    /// The point and spot lights a mesh is shaded by per pixel at most: those reaching it, the
    /// strongest first (the rest brighten its ambient light).
    int maxLights = 8;
    bool expensiveEffects = true;
    float particleBudget = 1.0f;
    /// One shadow tap and no specular highlight.
    bool cheapLighting = false;
    /// The main view renders at this fraction of the screen's size and is scaled up to it.
    float renderScale = 1.0f;
};

/// One pass after a camera renders: an image effect's shader, or a behaviour's onRenderImage.
struct ImageStep {
    const ImageEffect* effect = nullptr;
    Behaviour* hook = nullptr;
};

/// Keeps the lists the backend draws from and simulates particles. The quality level is global
/// and survives scene loads; render settings come with each scene.
class RenderSystem final : public System {
public:
    static constexpr int kQualityLevels = 3;

    int qualityLevel() const { return mQuality; }
    /// Clamped to 0..2 and applied at once. `applyExpensive` is accepted for callers that pass it;
    /// every change applies in full here.
    void setQualityLevel(int level, bool applyExpensive = true);
    static QualityProfile profile(int level);
    const QualityProfile& quality() const { return mProfile; }

    static constexpr float kMinRenderScale = 0.25f;
    /// The fraction of the screen's size the main camera's 3D view is drawn at before it is scaled
    /// up under the UI: 0 leaves it to the renderer (the quality level's scale, lower on software
    /// GL); otherwise kMinRenderScale to 1. Global, like the quality level.
    float renderScale() const { return mRenderScale; }
    /// 0 (or less) for automatic; other values are clamped to kMinRenderScale..1.
    void setRenderScale(float scale);

    RenderSettings& settings() { return mSettings; }
    const RenderSettings& settings() const { return mSettings; }
    void setAmbient(Color ambient) { mSettings.ambient = ambient; }
    /// What views leave out as too far, too small or in rooms they cannot see (the scene's
    /// "render" settings, "cull").
    const Visibility& visibility() const { return mVisibility; }

    /// The enabled camera tagged "MainCamera" (the first one), or null.
    Camera* mainCamera();

    const std::vector<MeshRenderer*>& renderers() const { return mRenderers; }
    const std::vector<Light*>& lights() const { return mLights; }
    const std::vector<LensFlare*>& flares() const { return mFlares; }
    const std::vector<ImageEffect*>& effects() const { return mEffects; }
    const std::vector<ParticleEmitter*>& emitters() const { return mEmitters; }
    const std::vector<Camera*>& cameras() const { return mCameras; }

    /// The passes that follow `camera`'s rendering, in the order of its object's components:
    /// enabled image effects (those marked expensive only where the quality level allows them) and
    /// enabled behaviours that override onRenderImage. Clears `out` first; no allocation once
    /// `out` has grown.
    void imageSteps(const Camera& camera, std::vector<ImageStep>& out) const;

    void sceneCreated(World& world, const std::vector<GameObject*>& roots) override;
    void afterUpdate(World& world) override;

private:
    friend class RenderComponent;
    void add(RenderComponent& c);
    void remove(RenderComponent& c);

    int mQuality = 2;
    QualityProfile mProfile = profile(2);
    float mRenderScale = 0.0f;
    RenderSettings mSettings;
    Visibility mVisibility;
    Handle<Camera> mMain;
    std::vector<MeshRenderer*> mRenderers;
    std::vector<Light*> mLights;
    std::vector<LensFlare*> mFlares;
    std::vector<ImageEffect*> mEffects;
    std::vector<ParticleEmitter*> mEmitters;
    std::vector<Camera*> mCameras;
};

void registerRenderTypes(TypeRegistry& registry);

} // namespace platform
