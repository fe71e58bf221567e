/*
 * Plays a text in two one-second windows of the timer t: it fades in and levels out before 1 s,
 * then tilts towards 40 and fades out between 4 and 5 s. Outside them nothing is written, so the
 * last pose and alpha hold.
 */
#include "titles/t_l_script.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"
#include "titles/TitleShared.hpp"

#include <cmath>

namespace game {

void t_l_script::start() {
    y = transform().position().y;
    titles::setAlpha(gameObject(), 0.0f);
}

void t_l_script::update() {
    t += world().clock().deltaTime();
    const float xAngle = transform().eulerAngles().x;
    if (t < 1.0f) {
        titles::setAlpha(gameObject(), titles::fadeTowards(titles::alphaOf(gameObject()), 1.0f, 10.0f));
        transform().rotate(platform::kWorldRight, (0.0f - xAngle) / 10.0f);
        // The sine completes one cycle in the second, so the text rises and sinks back to about
        // where it began.
        transform().translate({0.0f, std::sin(2.0f * 3.14f * t) / 200.0f, 0.0f}, platform::Space::world);
    } else if (t > 4.0f && t < 5.0f) {
        transform().rotate(platform::kWorldRight, (40.0f - xAngle) / 10.0f);
        transform().translate({0.0f, std::sin(2.0f * 3.14f * t) / 100.0f, 0.0f}, platform::Space::world);
        titles::setAlpha(gameObject(), titles::fadeTowards(titles::alphaOf(gameObject()), 0.0f, 10.0f));
    }
}

void t_l_script::reflect(platform::TypeBuilder<t_l_script>& t) {
    t.field("y", &t_l_script::y).field("t", &t_l_script::t);
}

} // namespace game
