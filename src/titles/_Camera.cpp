/*
 * Moves the camera in two overlapping motions: an easing of z that runs on every update, and an
 * orbit that begins once t passes delay and needs a target. The progress of the orbit is kept in
 * the static angle, not in the transform.
 */
#include "titles/_Camera.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"
#include "titles/TitleShared.hpp"

namespace game {

void _Camera::start() {
    if (!tc) {
        tc = platform::Handle<platform::GameObject>(world().find("tc"));
    }
    if (platform::GameObject* target = tc.get()) {
        transform().lookAt(target->transform().position());
    }
    st_pos = transform().position();
}

void _Camera::update() {
    t += world().clock().deltaTime();
    platform::Vec3 p = transform().position();
    // Closes 1/500 of the gap to z = -0.1 per frame: from -10.1 the first step is 0.02.
    p.z += (-0.1f - p.z) / 500.0f;
    transform().setPosition(p);
    platform::GameObject* target = tc.get();
    if (target == nullptr) {
        return;
    }
    transform().lookAt(target->transform().position());
    if (t > delay) {
        // The swing speeds up to 90 degrees, then eases into 180; the orbit takes the step of the
        // same rule at the new angle.
        const bool rising = angle < 90.0f;
        // From 0 the first frame adds 0.05 and then orbits by 1.05 / 20 = 0.0525. Around 90 the
        // step is about 4.5, and it shrinks again towards 180.
        angle += rising ? (1.0f + angle) / 20.0f : (180.0f - angle) / 20.0f;
        const float step = rising ? (1.0f + angle) / 20.0f : (180.0f - angle) / 20.0f;
        transform().rotateAround(target->transform().position(), platform::kWorldUp, step);
    }
}

void _Camera::onGUI() {
    if (titles::menuButton()) {
        // The static would keep its value through the scene load, and the next visit would start
        // with the swing already spent.
        angle = 0.0f;
        titles::loadTitleSelection(world());
    }
}

void _Camera::reflect(platform::TypeBuilder<_Camera>& t) {
    t.field("tc", &_Camera::tc)
        .field("delay", &_Camera::delay)
        .field("t", &_Camera::t)
        .field("st_pos", &_Camera::st_pos);
}

} // namespace game
