#pragma once
// What the eyes see below a water surface: the fog closes in, tinted as the water, and the ambient
// light takes the water's colour. The scene's own look comes back as it was when the eyes surface
// or the view is switched off.

#include "platform/core/Math.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

namespace platform {
template <typename T>
class TypeBuilder;
} // namespace platform

namespace kit {

class PlayerMotor;

/// On the player, beside its PlayerMotor (whose eyes decide when it is under water).
class UnderwaterView final : public platform::Behaviour {
public:
    platform::Color fogColor{0.08F, 0.3F, 0.38F, 1.0F};
    /// Metres from the eye: where the murk starts and where nothing shows through it.
    float fogStart = 0.0F;
    float fogEnd = 14.0F;
    platform::Color ambient{0.22F, 0.42F, 0.5F, 1.0F};

    void awake() override;
    void lateUpdate() override;
    void onDisable() override;

    /// The underwater look is on now.
    bool underwater() const { return mUnder; }

    static void reflect(platform::TypeBuilder<UnderwaterView>& t);

private:
    void restore();

    platform::Handle<PlayerMotor> mMotor;
    bool mUnder = false;
    /// The scene's look from before the dive.
    platform::RenderSettings mSaved;
};

} // namespace kit
