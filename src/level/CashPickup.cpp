/*
 * Pays a bundle of cash once to the player whose collider touches it. Both trigger callbacks lead
 * to take(), which checks the tag and reachable(), then pays through payCash() and destroys the
 * object. payCash() is a free function that works on the world's store, so it needs no bundle.
 */
#include "level/CashPickup.hpp"

#include "level/opencommode.hpp"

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
            // Switching off first makes the next call a real change even when the pop-up is still
            // on from an earlier payment.
            popup->setActive(false);
            popup->setActive(true);
            const auto& first = popup->transform().children();
            if (!first.empty() && !first.front()->children().empty()) {
                platform::setText(first.front()->children().front()->gameObject(), fmt::format("+{}", cash));
            }
        }
    }
    // The key is raised before UpdateGold() is called below, and outside the player checks so the
    // gold counts without a player.
    addToKey(world.store(), keys::GoldLevel, cash);
    if (player != nullptr) {
        if (platform::GameObject* readout = player->GoldText.get()) {
            if (GoldText* gold = readout->get<GoldText>()) {
                gold->UpdateGold();
            }
        }
    }
}

bool CashPickup::reachable() const {
    if (shutIn.empty()) {
        return true;
    }
    for (const auto& piece : shutIn) {
        const platform::GameObject* object = piece.get();
        const opencommode* lid = object != nullptr ? object->get<opencommode>() : nullptr;
        // One open piece is enough. An object that carries no opencommode counts as open too.
        if (lid == nullptr || lid->open) {
            return true;
        }
    }
    return false;
}

void CashPickup::onTriggerEnter(platform::Collider& other) {
    take(other);
}

// A player who opens the drawer while standing by it is already inside the pick-up.
void CashPickup::onTriggerStay(platform::Collider& other) {
    take(other);
}

void CashPickup::take(platform::Collider& other) {
    if (mTaken || !other.gameObject().compareTag("Player1") || !reachable()) {
        return;
    }
    platform::World& w = world();
    // Set before paying, so a further enter or stay call on this bundle cannot pay a second time.
    mTaken = true;
    payCash(w, mPlayer.get(w), cashOfMap(w));
    w.destroy(gameObject());
}

void CashPickup::reflect(platform::TypeBuilder<CashPickup>& t) {
    t.field("shutIn", &CashPickup::shutIn);
}

} // namespace game
