/*
 * Shows two hint objects when a collider tagged Player1 enters, and hides the first again through
 * a coroutine, so the trigger callback returns at once instead of waiting out the ten seconds.
 */
#include "level/kidinfo.hpp"

#include "menus/MenuFlow.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/scene/GameObject.hpp"

namespace game {

void kidinfo::onTriggerEnter(platform::Collider& other) {
    if (!other.gameObject().compareTag("Player1")) {
        return;
    }
    setShown(info, true);
    setShown(signal, true);
    startRoutine("hideInfo", hideInfo());
}

platform::Routine kidinfo::hideInfo() {
    co_await platform::seconds(10.0F);
    setShown(info, false);
}

void kidinfo::reflect(platform::TypeBuilder<kidinfo>& t) {
    t.field("info", &kidinfo::info).field("signal", &kidinfo::signal);
}

} // namespace game
