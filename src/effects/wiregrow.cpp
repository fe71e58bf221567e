#include "effects/wiregrow.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"
#include "player/FPSPlayer.hpp"

namespace game {

namespace {

/// The wire's child 1 (its dart), when it has one: scene data may leave it out.
platform::GameObject* dart(const platform::Transform& wire) {
    const auto& children = wire.children();
    return children.size() > 1 ? &children[1]->gameObject() : nullptr;
}

void setActive(const platform::Handle<platform::GameObject>& object, bool active) {
    if (platform::GameObject* o = object.get()) {
        o->setActive(active);
    }
}

} // namespace

void wiregrow::onEnable() {
    startTime = world().clock().time();
    setActive(lighteffect, false);
    if (platform::GameObject* d = dart(transform())) {
        d->setActive(true);
    }
    // Found once a shot: the wire is enabled each time the taser fires.
    if (!mPlayer) {
        mPlayer = platform::Handle<FPSPlayer>(world().findObjectOfType<FPSPlayer>());
    }
}

void wiregrow::update() {
    const FPSPlayer* player = mPlayer.get();
    if (player != nullptr && player->hittaser) {
        setActive(lighteffect, true);
        return;
    }
    // Counted per frame, not per second, as the wire has always grown.
    platform::Vec3 scale{transform().localScale().x + 0.01f, 1.0f, 1.0f};
    transform().setLocalScale(scale);
    const float since = world().clock().time() - startTime;
    if (since > 3.0f) {
        scale.x -= 0.035f;
        transform().setLocalScale(scale);
        if (platform::GameObject* d = dart(transform())) {
            d->setActive(false);
        }
    }
    if (since > 4.0f) {
        gameObject().setActive(false);
    }
}

void wiregrow::reflect(platform::TypeBuilder<wiregrow>& t) {
    t.field("lighteffect", &wiregrow::lighteffect).field("startTime", &wiregrow::startTime);
}

} // namespace game
