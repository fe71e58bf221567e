#pragma once
// The settings page players expect besides the pause panel's quality buttons: master, music and
// effects volume, mouse sensitivity, inverted looking, field of view, the 3D view's render scale,
// fullscreen, the old-tape look, the music track and the key bindings (read-only). Values live in
// the player's settings file (not in the key store) and take effect at once.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

#include <string>
#include <string_view>

namespace platform {
class World;
}

namespace game {

class GameSettings final : public platform::Behaviour {
public:
    platform::Handle<platform::GameObject> masterText;
    platform::Handle<platform::GameObject> musicText;
    platform::Handle<platform::GameObject> effectsText;
    platform::Handle<platform::GameObject> sensitivityText;
    platform::Handle<platform::GameObject> invertYText;
    platform::Handle<platform::GameObject> fieldOfViewText;
    platform::Handle<platform::GameObject> renderScaleText;
    platform::Handle<platform::GameObject> fullscreenText;
    platform::Handle<platform::GameObject> vhsText;
    platform::Handle<platform::GameObject> trackText;
    /// The key bindings, one action and its keys after the other.
    platform::Handle<platform::GameObject> bindingsText;

    void start() override;

    void MasterDown() { stepFloat(kMaster, -0.1f); }
    void MasterUp() { stepFloat(kMaster, 0.1f); }
    void MusicDown() { stepFloat(kMusic, -0.1f); }
    void MusicUp() { stepFloat(kMusic, 0.1f); }
    void EffectsDown() { stepFloat(kEffects, -0.1f); }
    void EffectsUp() { stepFloat(kEffects, 0.1f); }
    void SensitivityDown() { stepFloat(kSensitivity, -0.1f); }
    void SensitivityUp() { stepFloat(kSensitivity, 0.1f); }
    void FieldOfViewDown() { stepFloat(kFieldOfView, -5.0f); }
    void FieldOfViewUp() { stepFloat(kFieldOfView, 5.0f); }
    /// The 3D view's scale in quarter steps: automatic (0), 25 %, 50 %, 75 %, 100 %.
    void RenderScaleDown() { stepRenderScale(-1); }
    void RenderScaleUp() { stepRenderScale(1); }
    void ToggleInvertY();
    void ToggleFullscreen();
    /// The old-video-tape look of the level's camera ("/video/vhs").
    void ToggleVhs();
    /// The next music choice (the kept music object's SelectMus), shown on trackText.
    void NextTrack();

    static void reflect(platform::TypeBuilder<GameSettings>& t);

    /// A number setting: its path, default, range and how the page shows it.
    struct Range {
        std::string_view pointer;
        float fallback;
        float min;
        float max;
    };
    static constexpr Range kMaster{"/audio/master", 1.0f, 0.0f, 1.0f};
    static constexpr Range kMusic{"/audio/music", 0.8f, 0.0f, 1.0f};
    static constexpr Range kEffects{"/audio/effects", 1.0f, 0.0f, 1.0f};
    static constexpr Range kSensitivity{"/controls/mouseSensitivity", 1.0f, 0.1f, 5.0f};
    static constexpr Range kFieldOfView{"/video/fieldOfView", 65.0f, 50.0f, 100.0f};

    /// The setting's value in its range (the default without app services).
    static float value(platform::World& world, const Range& range);

    static constexpr std::string_view kRenderScale = "/video/renderScale";
    static constexpr float kRenderScaleStep = 0.25f;
    /// The stored render scale as the renderer takes it: 0 for automatic (also for no value, a
    /// value of 0 or less, or not a number), else clamped to the renderer's 0.25 to 1.
    static float renderScale(platform::World& world);

private:
    void stepFloat(const Range& range, float step);
    void stepRenderScale(int direction);
    void apply(const Range& range, float value);
    void refresh();
};

/// Puts the stored settings into the engine when a world starts: master volume, quality and render scale.
void applyStartupSettings(platform::World& world);

} // namespace game
