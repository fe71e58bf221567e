/*
 * Swaps the scene's render settings for a murky look while the PlayerMotor holds its breath, and
 * puts the saved ones back afterwards. mUnder records which look is on, so the work happens only
 * on the frame of a change. A missing motor counts as being above water.
 */
#include "kit/UnderwaterView.hpp"

#include "kit/PlayerMotor.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"

namespace kit {

void UnderwaterView::awake() {
    mMotor = gameObject().get<PlayerMotor>();
}

void UnderwaterView::lateUpdate() {
    const PlayerMotor* motor = mMotor.get();
    platform::RenderSystem* render = world().system<platform::RenderSystem>();
    if (render == nullptr) {
        return;
    }
    const bool under = motor != nullptr && motor->holdingBreath;
    // Saving again during a dive would overwrite mSaved with the underwater look, and the scene's
    // own could not come back.
    if (under == mUnder) {
        return;
    }
    if (!under) {
        restore();
        return;
    }
    platform::RenderSettings& look = render->settings();
    mSaved = look;
    look.fog = true;
    look.fogColor = fogColor;
    look.fogStart = fogStart;
    look.fogEnd = fogEnd;
    look.ambient = ambient;
    // The sky seen through the surface is the water's colour too.
    look.skyTop = fogColor;
    look.skyHorizon = fogColor;
    mUnder = true;
}

void UnderwaterView::onDisable() {
    restore();
}

// Does nothing unless the look is on, so onDisable() may call it at any time. The whole settings
// object is put back, including values changed during the dive.
void UnderwaterView::restore() {
    if (!mUnder) {
        return;
    }
    mUnder = false;
    if (platform::RenderSystem* render = world().system<platform::RenderSystem>()) {
        render->settings() = mSaved;
    }
}

void UnderwaterView::reflect(platform::TypeBuilder<UnderwaterView>& t) {
    t.field("fogColor", &UnderwaterView::fogColor)
        .field("fogStart", &UnderwaterView::fogStart)
        .field("fogEnd", &UnderwaterView::fogEnd)
        .field("ambient", &UnderwaterView::ambient);
}

} // namespace kit
