/*
 * Runs three independent timers, each of which spawns one copy at a random offset and restarts. An
 * empty template spawns nothing, though its timer still restarts.
 */
#include "titles/particles_inst.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"

namespace game {

void particles_inst::spawn(const platform::TemplateRef& prototype, platform::Vec3 offset) {
    if (const platform::GameObject* p = prototype.get()) {
        // The offset is added in world axes, so the spawner's rotation turns the copy but not the
        // area it appears in. No parent is passed.
        world().instantiate(*p, transform().position() + offset, transform().rotation());
    }
}

void particles_inst::update() {
    const float dt = world().clock().deltaTime();
    platform::Random& random = world().random();
    t1 += dt;
    t2 += dt;
    t3 += dt;
    if (t1 > 0.4f) {
        // Restarting from 0 drops the overshoot, so real intervals run slightly over 0.4 s and a
        // long frame still yields one spark.
        t1 = 0.0f;
        const float x = random.rangeClosed(-5.0f, 5.0f);
        const float y = random.rangeClosed(-1.0f, 1.0f);
        spawn(particle1, {x, y, random.rangeClosed(-5.0f, 5.0f)});
    }
    if (t2 > 0.45f) {
        t2 = 0.0f;
        const float x = random.rangeClosed(-5.0f, 5.0f);
        const float y = random.rangeClosed(-1.0f, 1.0f);
        // Here and for the third kind z is 0 or more, so these appear on one side of the spawner
        // only.
        spawn(particle2, {x, y, random.rangeClosed(0.0f, 5.0f)});
    }
    if (t3 > 0.35f) {
        t3 = 0.0f;
        const float x = random.rangeClosed(-5.0f, 5.0f);
        const float y = random.rangeClosed(-1.0f, 1.0f);
        spawn(particle3, {x, y, random.rangeClosed(0.0f, 5.0f)});
    }
}

void particles_inst::reflect(platform::TypeBuilder<particles_inst>& t) {
    t.field("t1", &particles_inst::t1)
        .field("t2", &particles_inst::t2)
        .field("t3", &particles_inst::t3)
        .field("particle1", &particles_inst::particle1)
        .field("particle2", &particles_inst::particle2)
        .field("particle3", &particles_inst::particle3);
}

} // namespace game
