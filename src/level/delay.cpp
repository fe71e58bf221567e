/*
 * Stamps the clock at each showing and hides the object at a physics step: shown at 10 s with a
 * stay of 3 s, it goes at the first step after 13 s.
 */
#include "level/delay.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/World.hpp"

namespace game {

void delay::onEnable() {
    if (cameravorna) {
        bodyStayTime = 1.0F;
    }
    startTime = world().clock().time();
}

void delay::fixedUpdate() {
    if (world().clock().time() > startTime + bodyStayTime) {
        gameObject().setActive(false);
    }
}

void delay::reflect(platform::TypeBuilder<delay>& t) {
    t.field("startTime", &delay::startTime)
        .field("bodyStayTime", &delay::bodyStayTime)
        .field("cameravorna", &delay::cameravorna);
}

} // namespace game
