#include "effects/strobelight.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/render/Renderers.hpp"

namespace game {

void strobelight::start() {
    startRoutine("Flicker", Flicker());
}

platform::Routine strobelight::Flicker() {
    // One routine that loops rather than one that restarts itself: the same phases, and no new
    // routine (no allocation) per blink.
    for (;;) {
        co_await platform::seconds(flick);
        if (auto* light = gameObject().get<platform::Light>()) {
            light->setEnabled(false);
        }
        co_await platform::seconds(flick);
        if (auto* light = gameObject().get<platform::Light>()) {
            light->setEnabled(true);
        }
    }
}

void strobelight::reflect(platform::TypeBuilder<strobelight>& t) {
    t.field("flick", &strobelight::flick);
}

} // namespace game
