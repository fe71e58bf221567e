/*
 * Carries out one booking for a score pop-up, working outwards from the camera. The object tagged
 * "MainCamera" yields the camera rig, the rig yields the weapon list and the player, and the
 * player yields the read-out. A link that is absent skips just the steps that hang on it; the
 * label and both gold totals need none of them.
 */
#include "level/ScoreBooking.hpp"

#include "kit/PlayerCameraRig.hpp"
#include "kit/WeaponInventory.hpp"
#include "kit/WeaponLink.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/TextAccess.hpp"
#include "player/FPSPlayer.hpp"
#include "state/GoldText.hpp"
#include "state/ProgressKeys.hpp"

#include <algorithm>

namespace game {

namespace {

void addAmmo(const kit::PlayerCameraRig& rig, std::int32_t weaponIndex, std::int32_t score) {
    const platform::GameObject* rigObject = rig.weaponObj.get();
    const kit::WeaponInventory* inventory = rigObject != nullptr ? rigObject->get<kit::WeaponInventory>() : nullptr;
    // The index comes from the key store, so it is checked against the list before use; the sign
    // test comes first because the cast would turn -1 into a huge size.
    if (inventory == nullptr || weaponIndex < 0 ||
        static_cast<std::size_t>(weaponIndex) >= inventory->weaponOrder.size()) {
        return;
    }
    const platform::GameObject* slot = inventory->weaponOrder[static_cast<std::size_t>(weaponIndex)].get();
    kit::WeaponLink* weapon = slot != nullptr ? slot->get<kit::WeaponLink>() : nullptr;
    if (weapon == nullptr) {
        return;
    }
    // Summed in 64 bits so that large values cannot wrap: 990 + 25 = 1015 is stored as 999, while
    // 400 + 25 stays 425.
    const std::int64_t ammo = static_cast<std::int64_t>(weapon->ammo) + score;
    weapon->ammo = ammo >= 1000 ? kPopupAmmoCap : static_cast<std::int32_t>(std::max<std::int64_t>(ammo, INT32_MIN));
}

} // namespace

void bookPopup(platform::Behaviour& popup, std::int32_t score, std::int32_t& weapon, std::string text) {
    platform::World& world = popup.world();
    platform::GameObject* camera = world.findWithTag("MainCamera");
    const kit::PlayerCameraRig* rig = camera != nullptr ? camera->get<kit::PlayerCameraRig>() : nullptr;
    if (camera != nullptr) {
        popup.transform().lookAt(camera->transform().position());
    }
    platform::setText(popup.gameObject(), std::move(text));

    platform::KeyStore& store = world.store();
    weapon = readKey(store, keys::Weapon);
    if (rig != nullptr) {
        addAmmo(*rig, weapon, score);
    }
    addToKey(store, keys::GoldLevel, score);
    addToKey(store, keys::Gold, score);

    const FPSPlayer* player = rig != nullptr ? dynamic_cast<const FPSPlayer*>(rig->playerLink()) : nullptr;
    const platform::GameObject* readout = player != nullptr ? player->GoldText.get() : nullptr;
    if (GoldText* gold = readout != nullptr ? readout->get<GoldText>() : nullptr) {
        gold->UpdateGold();
    }
}

} // namespace game
