/*
 * Steers a rigid body by setting its angle directly while a force pushes it along its own right
 * axis, so the swing of the angle becomes a curved path. The trigger callbacks pass the contact on
 * through static values of PanWM and Text_control, and raise extra_force, which strengthens the
 * push and turns the streak further. After the exit, update() eases the shake values down.
 */
#include "titles/movement.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "platform/scene/World.hpp"
#include "titles/PanWM.hpp"
#include "titles/Text_control.hpp"
#include "titles/TitleShared.hpp"

#include <cmath>

namespace game {

void movement::start() {
    start_rot = transform().eulerAngles();
}

void movement::update() {
    const float dt = world().clock().deltaTime();
    if (platform::LensFlare* flare = lf.get()) {
        // While inside the trigger this pull towards 1 competes with the stronger one towards 2 in
        // onTriggerStay; alternating one for one they settle near 1.83.
        flare->setBrightness(titles::fadeTowards(flare->getBrightness(), 1.0f, 20.0f));
    }
    t += dt * 3.0f;
    if (auto* body = gameObject().get<platform::Rigidbody>()) {
        body->addRelativeForce(platform::kWorldRight * (dt * 120.0f * extra_force));
    }
    transform().setEulerAngles(
        {0.0f, 0.0f, start_rot.z - 30.0f * std::sin(t) - 3.0f * t - 10.0f * (extra_force - 1.0f)});
    if (auto* trail = gameObject().get<platform::ParticleEmitter>()) {
        // The sine keeps the rate between 200 and 1000, so the trail thins out but does not stop.
        trail->setEmissionRate((80.0f * std::sin(t) + 120.0f) * 10.0f * 0.5f);
    }
    // coll is set on exit and not cleared, so the first shake holds its full strength until the
    // streak has left the trigger.
    if (coll) {
        PanWM::shake_value = titles::fadeTowards(PanWM::shake_value, 0.0f, 20.0f);
        PanWM::shake_speed = titles::fadeTowards(PanWM::shake_speed, 1.0f, 20.0f);
    }
}

void movement::onTriggerEnter(platform::Collider& /*other*/) {
    PanWM::shake_value = 1.0f;
    if (platform::LensFlare* flare = lf.get()) {
        flare->setColor({1.0f, 0.7921569f, 0.5294118f, 0.0f});
    }
}

void movement::onTriggerStay(platform::Collider& /*other*/) {
    Text_control::visible += 0.1f;
    if (platform::LensFlare* flare = lf.get()) {
        flare->setBrightness(titles::fadeTowards(flare->getBrightness(), 2.0f, 5.0f));
    }
    extra_force += 0.1f;
}

void movement::onTriggerExit(platform::Collider& /*other*/) {
    coll = true;
    Text_control::collided = true;
    if (platform::LensFlare* flare = lf.get()) {
        flare->setColor({0.4627451f, 0.41960785f, 1.0f, 0.0f});
    }
}

void movement::reflect(platform::TypeBuilder<movement>& t) {
    t.field("t", &movement::t)
        .field("start_rot", &movement::start_rot)
        .field("extra_force", &movement::extra_force)
        .field("coll", &movement::coll)
        .field("collide_p", &movement::collide_p)
        .field("lf", &movement::lf);
}

} // namespace game
