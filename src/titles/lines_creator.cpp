/*
 * Counts delay down first, and only then lets t run, so the times tested in update() are measured
 * from the release of the copies. The release happens once, guarded by created; the text and the
 * flare are then animated frame by frame from t.
 */
#include "titles/lines_creator.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"

namespace game {

void lines_creator::start() {
    const std::string& name = gameObject().name();
    // An object with another name keeps the delay it was given as a field.
    if (name == "p_1") {
        delay = 0.0f;
    } else if (name == "p_2") {
        delay = 6.0f;
    }
    text = platform::Handle<platform::Transform>(transform().findChild("text"));
    if (platform::Transform* tt = text.get()) {
        tt->setLocalScale({0.0f, 0.0f, 1.0f});
    }
}

void lines_creator::spawn(const platform::TemplateRef& prototype, const char* name) {
    if (const platform::GameObject* p = prototype.get()) {
        platform::GameObject& copy =
            world().instantiate(*p, transform().position(), transform().rotation(), &transform());
        // scene3_movement compares this name to decide when a copy starts moving, so the strings
        // passed in must match the ones it tests.
        copy.setName(name);
    }
}

void lines_creator::update() {
    const float dt = world().clock().deltaTime();
    delay -= dt;
    if (delay >= 0.0f) {
        return;
    }
    // Without the flag, up to 16 more copies would appear on every frame.
    if (!created) {
        created = true;
        for (int i = 0; i < 5; ++i) {
            spawn(lines, "lines");
            spawn(unfocused_lines, "unfocused_lines");
            spawn(unfocused_lines_2, "unfocused_lines_2");
        }
        spawn(transparent, "transparent");
    }
    t += dt;
    if (platform::Transform* tt = text.get()) {
        const platform::Vec3 s = tt->localScale();
        if (s.x < 1.0f && t > 1.0f) {
            // Aiming at 1.01 lets x pass 1 and end the stretch, after 44 frames from 0. y closes a
            // quarter of its gap per frame and so opens sooner.
            tt->setLocalScale(s + platform::Vec3{(1.01f - s.x) / 10.0f, (1.01f - s.y) * 0.25f, 0.0f});
        }
    }
    if (platform::LensFlare* flare = lf.get()) {
        if (t > 0.95f && t < 1.2f) {
            flare->setBrightness(flare->getBrightness() + 0.1f);
        }
        // Also runs during the flash, making its net gain 0.08 a frame; afterwards the flare only
        // dims.
        if (flare->getBrightness() > 0.0f) {
            flare->setBrightness(flare->getBrightness() - 0.02f);
        }
    }
}

void lines_creator::reflect(platform::TypeBuilder<lines_creator>& t) {
    t.field("lines", &lines_creator::lines)
        .field("unfocused_lines", &lines_creator::unfocused_lines)
        .field("unfocused_lines_2", &lines_creator::unfocused_lines_2)
        .field("transparent", &lines_creator::transparent)
        .field("lf", &lines_creator::lf)
        .field("text", &lines_creator::text)
        .field("t", &lines_creator::t)
        .field("delay", &lines_creator::delay)
        .field("created", &lines_creator::created);
}

} // namespace game
