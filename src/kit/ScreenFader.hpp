#pragma once
// A full-screen fade to or from black. The player makes one from its template for each fade; a
// fade from black removes its object once the screen is clear, a fade to black stays black until
// the scene changes. Fades run on unscaled time, so they also run while the game is paused.

#include "platform/core/Math.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

#include <string>

namespace platform {
template <typename T>
class TypeBuilder;
class GameObject;
class ScreenImage;
class World;
} // namespace platform

namespace kit {

/// The screen image on `object` (added when missing, as a plain white texture).
platform::ScreenImage& fullScreenImage(platform::GameObject& object);
/// Stretches the image over the whole screen in `color` at `alpha` (0 clear, 1 opaque), whatever
/// its object's screen point; the tint is halved for the screen images' doubled drawing.
void coverScreen(platform::ScreenImage& image, platform::Color color, float alpha, const platform::World& world);

class ScreenFader final : public platform::Behaviour {
public:
    platform::Color color = platform::Color::black();
    /// How dark the screen is now (0 clear, 1 black).
    float alpha = 0.0F;
    /// The fade in progress: its direction and length.
    bool toBlack = true;
    float duration = 0.0F;
    bool fading = false;

    void awake() override;
    void update() override;

    /// Starts a fade to black (from clear) or from black (to clear) over `seconds`.
    void fade(bool toBlackFade, float seconds);
    void fadeToBlack() { fade(true, 2.5F); }
    void fadeFromBlack() { fade(false, 3.5F); }

    static void reflect(platform::TypeBuilder<ScreenFader>& t);

private:
    platform::Handle<platform::ScreenImage> mImage;
};

} // namespace kit
