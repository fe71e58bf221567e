/*
 * Times how long the player has held breath and turns that into the fraction left. start() finds
 * the motor and hides the bar; each update() recomputes the fraction first, then shows, hides and
 * fills the bar if its handle still resolves.
 */
#include "level/BreathMeter.hpp"

#include "kit/PlayerMotor.hpp"
#include "menus/MenuFlow.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/UiImage.hpp"

#include <algorithm>

namespace game {

void BreathMeter::start() {
    if (platform::GameObject* player = world().findWithTag("Player")) {
        mMotor = platform::Handle<kit::PlayerMotor>(player->get<kit::PlayerMotor>());
    }
    setShown(bar, false);
}

void BreathMeter::update() {
    const kit::PlayerMotor* motor = mMotor.get();
    const bool holding = motor != nullptr && motor->holdingBreath;
    // Any frame without held breath puts the time back to zero, so the next dive starts with a
    // full meter.
    mHeld = holding ? mHeld + world().clock().deltaTime() : 0.0F;
    const float lasts = motor != nullptr ? motor->holdBreathTime : 0.0F;
    // With 20 seconds of breath and 5 held this gives 0.75; the test on lasts keeps a zero
    // duration from being divided by.
    breath = lasts > 0.0F ? std::clamp(1.0F - mHeld / lasts, 0.0F, 1.0F) : 0.0F;
    platform::GameObject* b = bar.get();
    if (b == nullptr) {
        return;
    }
    if (b->activeSelf() != holding) {
        b->setActive(holding);
    }
    const auto& children = b->transform().children();
    if (holding && !children.empty()) {
        if (platform::UiImage* fill = children.front()->gameObject().get<platform::UiImage>()) {
            fill->setFillAmount(breath);
        }
    }
}

void BreathMeter::reflect(platform::TypeBuilder<BreathMeter>& t) {
    t.field("bar", &BreathMeter::bar).field("breath", &BreathMeter::breath);
}

} // namespace game
