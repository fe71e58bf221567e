/*
 * Builds a ready-wired level scene for tests: member initialisers create the objects and their
 * components, then the constructor links them and runs one frame. Tests reach the weapons by index
 * through the two accessors.
 */
#pragma once
// The level run's pieces around a bare player: the player's hub on an object tagged "Player", the
// main camera's rig naming it, and a switched-off weapon rig whose inventory lists `weapons`.

#include "GameTestWorld.hpp"

#include "kit/PlayerCameraRig.hpp"
#include "kit/WeaponInventory.hpp"
#include "platform/ui/ScreenText.hpp"
#include "player/FPSPlayer.hpp"
#include "state/GoldText.hpp"
#include "weapons/WeaponBehavior.hpp"

#include <vector>

namespace level_test {

struct RigWorld : game_test::GameWorld {
    // Members initialise in declaration order, so each object must stay declared above the
    // components added to it.
    platform::GameObject& playerObject = object("Player");
    game::FPSPlayer& player = playerObject.add<game::FPSPlayer>();
    platform::GameObject& camera = object("Main Camera");
    kit::PlayerCameraRig& rig = camera.add<kit::PlayerCameraRig>();
    platform::GameObject& weaponRig = inactive("WeaponRig");
    kit::WeaponInventory& inventory = weaponRig.add<kit::WeaponInventory>();
    platform::GameObject& goldObject = object("GoldText");
    platform::ScreenText& goldText = goldObject.add<platform::ScreenText>();
    game::GoldText& gold = goldObject.add<game::GoldText>();
    // Non-owning pointers, index for index with `inventory.weaponOrder`.
    std::vector<game::WeaponBehavior*> weapons;

    RigWorld() {
        playerObject.setTag("Player");
        camera.setTag("MainCamera");
        rig.playerObj = platform::Handle<platform::GameObject>(&playerObject);
        rig.weaponObj = platform::Handle<platform::GameObject>(&weaponRig);
        player.GoldText = platform::Handle<platform::GameObject>(&goldObject);
        // The order here fixes the indices used by tests: "Fists" is 0, "M4" is 6 and "Shield" is
        // 13.
        for (const char* name : {"Fists", "Knife", "M1911", "Shotgun", "MP5", "AK47", "M4", "Sniper", "Bow", "Katana",
                                 "FragGrenade", "PupkinBottle", "PupkinKnife", "Shield"}) {
            platform::GameObject& w = world.createObject(name, &weaponRig.transform());
            weapons.push_back(&w.add<game::WeaponBehavior>());
            inventory.weaponOrder.emplace_back(&w);
        }
        // Runs last, so this frame already finds the tags, handles and full weapon list in place.
        frame();
    }
    // `at` throws std::out_of_range for an index past the last weapon, 13.
    game::WeaponBehavior& weapon(std::size_t i) { return *weapons.at(i); }
    platform::Handle<platform::GameObject> weaponObject(std::size_t i) {
        return platform::Handle<platform::GameObject>(&weapons.at(i)->gameObject());
    }
};

} // namespace level_test
