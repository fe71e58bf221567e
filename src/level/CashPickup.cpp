#include "level/CashPickup.hpp"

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

void CashPickup::onTriggerEnter(platform::Collider& other) {
    if (mTaken || !other.gameObject().compareTag("Player1")) {
        return;
    }
    platform::World& w = world();
    platform::KeyStore& store = w.store();
    const std::int32_t cash = readKey(store, keys::Map) != 0 ? kCash : kParkCash;
    mTaken = true;
    FPSPlayer* player = mPlayer.get(w);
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
    addToKey(store, keys::GoldLevel, cash);
    if (player != nullptr) {
        if (platform::GameObject* readout = player->GoldText.get()) {
            if (GoldText* gold = readout->get<GoldText>()) {
                gold->UpdateGold();
            }
        }
    }
    w.destroy(gameObject());
}

void CashPickup::reflect(platform::TypeBuilder<CashPickup>&) {}

} // namespace game
