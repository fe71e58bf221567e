#include "level/CashPickup.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/TextAccess.hpp"
#include "player/FPSPlayer.hpp"
#include "state/GoldText.hpp"
#include "state/ProgressKeys.hpp"

#include <fmt/format.h>

namespace game {

std::int32_t cashOfMap(platform::World& world) {
    return readKey(world.store(), keys::Map) != 0 ? CashPickup::kCash : CashPickup::kParkCash;
}

void payCash(platform::World& world, FPSPlayer* player, std::int32_t cash) {
    if (player != nullptr) {
        player->moneysound();
        if (platform::GameObject* popup = player->Score.get()) {
            popup->setActive(false);
            popup->setActive(true);
            const auto& first = popup->transform().children();
            if (!first.empty() && !first.front()->children().empty()) {
                platform::setText(first.front()->children().front()->gameObject(), fmt::format("+{}", cash));
            }
        }
    }
    addToKey(world.store(), keys::GoldLevel, cash);
    if (player != nullptr) {
        if (platform::GameObject* readout = player->GoldText.get()) {
            if (GoldText* gold = readout->get<GoldText>()) {
                gold->UpdateGold();
            }
        }
    }
}

void CashPickup::onTriggerEnter(platform::Collider& other) {
    if (mTaken || !other.gameObject().compareTag("Player1")) {
        return;
    }
    platform::World& w = world();
    mTaken = true;
    payCash(w, mPlayer.get(w), cashOfMap(w));
    w.destroy(gameObject());
}

void CashPickup::reflect(platform::TypeBuilder<CashPickup>&) {}

} // namespace game
