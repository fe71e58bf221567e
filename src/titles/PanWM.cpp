/*
 * Turns its object around the rotation saved in start(), adding an eased pointer offset and a sine
 * shake; update() builds each rotation afresh from that saved one, so errors do not pile up.
 */
#include "titles/PanWM.hpp"

#include "kit/NumberReadout.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/scene/World.hpp"

#include <algorithm>
#include <cmath>

namespace game {

void PanWM::start() {
    mStart = transform().localRotation();
}

void PanWM::update() {
    const float dt = world().clock().deltaTime();
    t += shake_speed * dt;
    shake = {std::sin(5.0f * t) * shake_value, std::sin(3.0f * t) * shake_value};
    // range divides the pointer offset below, so it must stay above zero. At 0.5 the full turn is
    // already reached halfway to the edge.
    range = std::max(range, 0.1f);

    platform::Vec2 target{0.0f};
    if (const auto* input = world().system<platform::InputSystem>(); input != nullptr && input->state().hasPointer()) {
        const platform::Screen screen = kit::currentScreen(world());
        // On a 1920 pixel wide screen halfW is 960, so a pointer at x = 1440 with range 1 gives
        // 0.5, or 2.5 degrees at the default. The floor of 1 prevents division by zero.
        const float halfW = std::max(1.0f, static_cast<float>(screen.width) * 0.5f);
        const float halfH = std::max(1.0f, static_cast<float>(screen.height) * 0.5f);
        const platform::Vec2 p = input->state().pointerPosition();
        // The pointer is in pixels from the bottom left.
        target = {std::clamp((p.x - halfW) / halfW / range, -1.0f, 1.0f),
                  std::clamp((p.y - halfH) / halfH / range, -1.0f, 1.0f)};
    }
    // Without a pointer the target is zero and the view eases back. Capping the step at 1 stops a
    // long frame from overshooting: 0.5 s would otherwise give a factor of 2.5.
    mRot += (target - mRot) * std::clamp(dt * 5.0f, 0.0f, 1.0f);
    transform().setLocalRotation(
        mStart * platform::fromEuler({shake.y - mRot.y * degrees.y, mRot.x * degrees.x + shake.x, 0.0f}));
}

void PanWM::reflect(platform::TypeBuilder<PanWM>& t) {
    t.field("degrees", &PanWM::degrees)
        .field("shake", &PanWM::shake)
        .field("range", &PanWM::range)
        .field("t", &PanWM::t)
        .field("mRot", &PanWM::mRot);
}

} // namespace game
