#pragma once
// A short red flash over the screen when the player is hurt: each hit makes it stronger (up to
// maxAlpha) and it fades out on its own.

#include "platform/core/Math.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

namespace platform {
template <typename T>
class TypeBuilder;
class ScreenImage;
} // namespace platform

namespace kit {

class PainOverlay final : public platform::Behaviour {
public:
    platform::Color color{0.8F, 0.0F, 0.0F, 1.0F};
    /// Strength now (0 none, 1 opaque), the most a flash reaches, and the fade per second.
    float alpha = 0.0F;
    float maxAlpha = 0.45F;
    float fadeSpeed = 1.5F;
    /// Flash strength per point of damage, and the least a hit shows.
    float alphaPerDamage = 0.02F;
    float minimumFlash = 0.15F;

    void awake() override;
    void update() override;

    /// Flashes for a hit of `damage`.
    void flash(float damage);

    static void reflect(platform::TypeBuilder<PainOverlay>& t);

private:
    platform::Handle<platform::ScreenImage> mImage;
};

} // namespace kit
