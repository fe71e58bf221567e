/*
 * Turns and pushes one line copy, with its angles kept in the wiggle fields and written to the
 * transform as absolute values. start() seeds them with a random direction, and update() adds to
 * them once the object's name and age allow it.
 */
#include "titles/scene3_movement.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "platform/scene/World.hpp"

#include <cmath>

namespace game {

void scene3_movement::start() {
    platform::Random& random = world().random();
    platform::Vec3 e = transform().eulerAngles();
    e.x += random.rangeClosed(-90.0f, 90.0f);
    e.y += random.rangeClosed(-90.0f, 90.0f);
    e.z += random.rangeClosed(-90.0f, 90.0f);
    transform().setEulerAngles(e);
    start_rot = e;
    // Without this seed the first moving frame would snap the copy from its random direction to
    // angles near 0.
    wiggle_x = e.x;
    wiggle_y = e.y;
    wiggle_z = e.z;
    if (auto* trail = gameObject().get<platform::ParticleEmitter>()) {
        trail->setStartDelay(random.rangeClosed(0.0f, 5.0f));
    }
}

void scene3_movement::update() {
    const float dt = world().clock().deltaTime();
    time_c += dt;
    const std::string& name = gameObject().name();
    // time_c runs from the first frame, while t advances only once the copy moves. Another name,
    // such as "transparent", does not move.
    const bool moves = name == "unfocused_lines" || (name == "unfocused_lines_2" && time_c >= 1.0f) ||
                       (name == "lines" && time_c >= 2.0f);
    if (!moves) {
        return;
    }
    platform::Random& random = world().random();
    t += dt * 6.0f;
    // Each axis draws its own factor, so the axes drift apart. A frame changes an angle by -19 to
    // 21, and the + 1 gives a steady turn.
    wiggle_x += 10.0f * std::sin(t) * random.rangeClosed(0.0f, 2.0f) + 1.0f;
    wiggle_y += 10.0f * std::sin(t) * random.rangeClosed(0.0f, 2.0f) + 1.0f;
    wiggle_z += 10.0f * std::sin(t) * random.rangeClosed(0.0f, 2.0f) + 1.0f;
    if (auto* body = gameObject().get<platform::Rigidbody>()) {
        body->addRelativeForce(platform::kWorldForward * (dt * 120.0f * extra_force));
    }
    // A power slightly above 1 shrinks a value below 1 faster and faster: 0.99 is about 0.80 after
    // 100 frames and 0.009 after 200. A start above 1 would grow instead.
    extra_force = std::pow(extra_force, 33.0f / 32.0f);
    transform().setEulerAngles({wiggle_x, wiggle_y, wiggle_z});
}

void scene3_movement::reflect(platform::TypeBuilder<scene3_movement>& t) {
    t.field("t", &scene3_movement::t)
        .field("start_rot", &scene3_movement::start_rot)
        .field("extra_force", &scene3_movement::extra_force)
        .field("coll", &scene3_movement::coll)
        .field("wiggle_x", &scene3_movement::wiggle_x)
        .field("wiggle_y", &scene3_movement::wiggle_y)
        .field("wiggle_z", &scene3_movement::wiggle_z)
        .field("time_c", &scene3_movement::time_c)
        .field("collide_p", &scene3_movement::collide_p)
        .field("lf", &scene3_movement::lf);
}

} // namespace game
