// The player template's weapon rig as the game ships it, with a loadout the level would hand out
// (knife, pistol, MP5, grenades): it loads with every weapon of the game put away but the one drawn, switches by number
// and by cycling, fires and counts on the read-out, and takes a pick-up.

#include "../kit/PlayerTemplateTypes.hpp"
#include "GameModels.hpp"

#include "player/FPSPlayer.hpp"
#include "weapons/WeaponBehavior.hpp"

#include "kit/AimZoom.hpp"
#include "kit/AmmoReadout.hpp"
#include "kit/KitPlayerTypes.hpp"
#include "kit/KitWeaponTypes.hpp"
#include "kit/KitWorldTypes.hpp"
#include "kit/WeaponInventory.hpp"
#include "kit/WeaponPickupItem.hpp"

#include "platform/audio/AudioSystem.hpp"
#include "platform/data/Content.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/ScreenText.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/UiTypes.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>

namespace kit::test {
namespace {

using platform::InputButton;

// Builds a small scene around the shipped player template, drives it with scripted buttons in
// fixed 0.02 s steps, and reads the outcome off the inventory, the weapons and the ammo read-out.
// SetUp goes in order: clock step, models, scene, waking, one first step; the tests all start from
// that state. The helpers tap and seconds both advance the world through steps, so time passes
// only when a test asks for it.
class PlayerRigWeapons : public ::testing::Test {
protected:
    static constexpr float kDt = 0.02F;

    // A failed ASSERT in here makes GoogleTest skip the test body, which is why the tests use
    // inventory without checking it again.
    void SetUp() override {
        world.clock().setFixedDeltaTime(kDt);
        // The models have to be in the library before the scene is loaded from it; the first test
        // looks for a Model child under the pistol.
        platform::test::placeGameModels(library);
        // With the boxes centred on their positions, the floor's top lies at -0.5 + 0.5 = 0 and
        // the target's near face at 8 - 0.5 = 7.5 m. The overrides hand out four weapons only;
        // number 3 is left out on purpose for the crate's pick-up to give.
        const auto scene = nlohmann::json::parse(R"({"objects": [
          {"id": "floor", "name": "Floor", "transform": {"position": [0, -0.5, 0]},
           "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
          {"id": "target", "name": "Target", "transform": {"position": [0.15, 0.6, 8]},
           "components": [{"type": "BoxCollider", "size": [4, 4, 1]}]},
          {"id": "player", "template": "player", "transform": {"position": [0, 0.9, 0]},
           "overrides": {
             "CameraParent/Main Camera/WeaponRig/Knife:WeaponBehavior": {"haveWeapon": true},
             "CameraParent/Main Camera/WeaponRig/M1911:WeaponBehavior": {"haveWeapon": true},
             "CameraParent/Main Camera/WeaponRig/MP5:WeaponBehavior": {"haveWeapon": true},
             "CameraParent/Main Camera/WeaponRig/FragGrenade:WeaponBehavior": {"haveWeapon": true}}},
          {"id": "crate", "template": "weaponPickup", "name": "ShotgunPickup", "transform": {"position": [3, 0.1, 0]},
           "overrides": {":WeaponPickupItem": {"weaponNumber": 3}}}
        ]})");
        platform::ContentError error;
        std::vector<platform::GameObject*> made;
        ASSERT_TRUE(library.loadScene(world, scene, "test", made, error)) << error.text();
        // Roots are woken only after the whole scene has been built, so no object wakes while a
        // later one is still to be made.
        for (platform::GameObject* root : made) {
            world.wake(*root);
        }
        inventory = world.findObjectOfType<WeaponInventory>();
        ASSERT_NE(inventory, nullptr);
        // One step gives the woken objects a first frame before a test reads them.
        steps(1);
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            world.step(kDt);
        }
    }
    // The cast cuts off the fraction, so the added half rounds to the nearest step: a quotient of
    // 24.99 still gives 25 steps.
    void seconds(float s) { steps(static_cast<int>(s / kDt + 0.5F)); }
    // A tap costs two steps, 0.04 s of game time, so a check right after it already sees the frame
    // that follows the press.
    void tap(InputButton b) {
        inputSystem.script().hold(b, 0.0F);
        steps(2);
    }
    platform::ScriptInputDevice& input() { return inputSystem.script(); }

    // Members are destroyed in reverse order, so the library declared first outlives the world
    // filled from it.
    platform::ContentLibrary library{ESCAPADE_SOURCE_DIR "/content", playerTemplateTypes()};
    // The fixed seed starts the world's random numbers alike in each run, and the type registry is
    // the same one the library reads templates with.
    platform::World world{platform::WorldConfig{.seed = 11, .types = &playerTemplateTypes()}};
    // The systems are added by member initialisers, so they are in the world before SetUp loads
    // anything.
    platform::InputSystem& inputSystem = world.addSystem(std::make_unique<platform::InputSystem>());
    platform::PhysicsSystem& physics = world.addSystem(std::make_unique<platform::PhysicsSystem>());
    platform::UiSystem& ui = world.addSystem(std::make_unique<platform::UiSystem>(world));
    platform::AudioSystem& audio = world.addSystem(std::make_unique<platform::AudioSystem>());
    WeaponInventory* inventory = nullptr;
};

TEST_F(PlayerRigWeapons, carries_a_weapon_for_every_number_and_draws_the_pistol_first) {
    for (int n = 0; n <= 19; ++n) {
        SCOPED_TRACE(n);
        ASSERT_NE(inventory->weapon(n), nullptr);
        EXPECT_EQ(inventory->weapon(n)->weaponNumber, n);
        // Slots are filled whether or not the weapon is owned; being active is what marks the
        // drawn one, and exactly one of the twenty may be.
        EXPECT_EQ(inventory->weaponObject(n)->activeSelf(), n == 2);
    }
    EXPECT_EQ(inventory->currentWeaponNumber, 2);
    EXPECT_EQ(inventory->grenadeWeapon, 10);
    // The drawn weapon carries its model.
    EXPECT_NE(inventory->weaponObject(2)->transform().findChild("Model"), nullptr);
    auto* hub = world.findObjectOfType<game::FPSPlayer>();
    ASSERT_NE(hub, nullptr);
    // Compares pointers: the player's hub and the inventory must refer to the same weapon object,
    // not just the same number.
    EXPECT_EQ(hub->weapon(), inventory->weapon(2));
}

TEST_F(PlayerRigWeapons, fires_at_the_target_and_the_read_out_counts_the_rounds) {
    seconds(2.5F);
    AmmoReadout* readout = inventory->ammoReadout();
    ASSERT_NE(readout, nullptr);
    EXPECT_EQ(readout->screenText()->text, "7 / 70");
    tap(InputButton::fire);
    auto* pistol = dynamic_cast<game::WeaponBehavior*>(inventory->weapon(2));
    ASSERT_NE(pistol, nullptr);
    // A shot moves a round from the magazine back to the reserve.
    EXPECT_EQ(pistol->bulletsLeft, 6);
    EXPECT_EQ(pistol->ammo, 71);
    // The read-out is checked a frame after the shot, once it has had a step to rewrite its text.
    steps(1);
    EXPECT_EQ(readout->screenText()->text, "6 / 71");
}

TEST_F(PlayerRigWeapons, switches_by_number_and_cycles_over_the_owned_weapons) {
    tap(InputButton::weapon4);
    seconds(0.5F);
    EXPECT_EQ(inventory->currentWeaponNumber, 4);
    // From 4 the next owned number is 10, so cycling has to skip 5 to 9.
    tap(InputButton::nextWeapon);
    seconds(0.5F);
    EXPECT_EQ(inventory->currentWeaponNumber, 10); // the shotgun to the sniper rifle are not owned
    // Number 3 is not owned here, so its key must leave the grenade in hand.
    tap(InputButton::weapon3);
    seconds(0.5F);
    EXPECT_EQ(inventory->currentWeaponNumber, 10);
}

TEST_F(PlayerRigWeapons, the_pick_up_gives_the_shotgun) {
    platform::GameObject* pickup = world.find("ShotgunPickup");
    ASSERT_NE(pickup, nullptr);
    ASSERT_NE(pickup->get<WeaponPickupItem>(), nullptr);
    // The message goes straight to the pick-up, so the test depends on neither aim nor a use
    // button.
    world.sendMessageUpwards(*pickup, "PickUpItem", platform::Handle<platform::GameObject>(world.find("Player")));
    seconds(0.5F);
    EXPECT_TRUE(inventory->weapon(3)->haveWeapon);
    EXPECT_EQ(inventory->currentWeaponNumber, 3);
    // Searched by name again, because the old pickup pointer may no longer point to a living
    // object.
    EXPECT_EQ(world.find("ShotgunPickup"), nullptr);
}

} // namespace
} // namespace kit::test
