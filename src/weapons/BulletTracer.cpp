/*
 * Shows one reused streak object for some of a gun's bullets. shot stretches it between two points
 * and sets the time to hide it, and update switches it off once the world clock gets there. As
 * there is a single streak, a new shot moves the one still showing and renews its time.
 */
#include "weapons/BulletTracer.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"

#include <fmt/format.h>

namespace game {

void BulletTracer::start() {
    if (platform::GameObject* s = streak.get()) {
        // The streak is placed in the world, not carried with the gun.
        s->transform().setParent(nullptr, true);
        s->setActive(false);
    }
}

void BulletTracer::update() {
    platform::GameObject* s = streak.get();
    if (s != nullptr && s->activeSelf() && world().clock().time() >= mHideAt) {
        s->setActive(false);
    }
}

void BulletTracer::shot(platform::Vec3 from, platform::Vec3 to) {
    platform::GameObject* s = streak.get();
    const float length = platform::distance(from, to);
    // The order of the tests matters: everyShot < 1 is ruled out before the modulo, which would
    // otherwise divide by zero, and a bullet under 0.5 long returns before mCount moves on. With
    // everyShot at 2 the counts 0, 2 and 4 draw and 1 and 3 do not.
    if (s == nullptr || length < 0.5F || everyShot < 1 || (mCount++ % everyShot) != 0) {
        return;
    }
    platform::Transform& t = s->transform();
    // The box is centred on the midpoint and scaled by the full length along z, so it reaches both
    // ends provided the model is one unit long and centred on its origin.
    t.setPositionAndRotation((from + to) * 0.5F, platform::lookRotation(to - from));
    t.setLocalScale(platform::Vec3{width, width, length});
    s->setActive(true);
    mHideAt = world().clock().time() + duration;
}

std::string BulletTracer::validate() const {
    if (duration < 0.0F || everyShot < 1 || width <= 0.0F) {
        return fmt::format("duration: expected 0 or more, everyShot: at least 1, width: above 0 (got {}, {}, {})",
                           duration, everyShot, width);
    }
    return {};
}

void BulletTracer::reflect(platform::TypeBuilder<BulletTracer>& t) {
    t.field("streak", &BulletTracer::streak)
        .field("duration", &BulletTracer::duration)
        .field("everyShot", &BulletTracer::everyShot)
        .field("width", &BulletTracer::width);
}

} // namespace game
