// The weapon range as the program runs it: a weapon held while the player stands still stays where
// it was drawn in the view, seconds on (its arms at the bottom of the view, its muzzle ahead).

#include "GameModels.hpp"
#include "ShippedGame.hpp"

#include "kit/WeaponInventory.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/scene/World.hpp"
#include "weapons/WeaponBehavior.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::Vec3;

struct HeldCase {
    const char* name;
    // Handed to weapon() and selectWeapon() and expected back in currentWeaponNumber, so it must
    // be the inventory's own number for this weapon.
    int number;
};

class RangeHeldWeapon : public ::testing::TestWithParam<HeldCase> {};

// Records the model's pose relative to the camera after a settling second, then compares it once a
// second. In camera space a movement shared by both cancels out, and what is left is the weapon's
// drift in the view.
TEST_P(RangeHeldWeapon, standing_still_the_held_model_keeps_its_place_in_the_view_for_eight_seconds) {
    game_test::ShippedWorld game(5, 0, 1);
    platform::World& world = game.world;
    ASSERT_TRUE(world.loadSceneNow("Range"));
    constexpr float kDt = 1.0F / 60.0F;
    const auto seconds = [&](int s) {
        for (int i = 0; i < s * 60; ++i) {
            world.step(kDt);
        }
    };
    world.step(kDt);
    auto* inventory = world.findObjectOfType<kit::WeaponInventory>();
    ASSERT_NE(inventory, nullptr);
    kit::WeaponLink* link = inventory->weapon(GetParam().number);
    ASSERT_NE(link, nullptr);
    // Set before the selection, so that the test does not depend on what the player owns when the
    // scene starts.
    link->haveWeapon = true;
    inventory->selectWeapon(GetParam().number);
    seconds(1);
    ASSERT_EQ(inventory->currentWeaponNumber, GetParam().number);
    auto* weapon = dynamic_cast<game::WeaponBehavior*>(link);
    ASSERT_NE(weapon, nullptr);
    ASSERT_TRUE(weapon->mainCamTransform);
    ASSERT_TRUE(weapon->weaponMesh);
    // These are references, so the loop reads the current pose on each pass, while position,
    // forward and up below are values frozen at the first second.
    const platform::Transform& cam = *weapon->mainCamTransform;
    const platform::Transform& model = weapon->weaponMesh->transform();
    const Vec3 position = cam.inverseTransformPoint(model.position());
    const Vec3 forward = cam.inverseTransformDirection(model.forward());
    const Vec3 up = cam.inverseTransformDirection(model.up());
    for (int second = 2; second <= 8; ++second) {
        seconds(1);
        // Measured against the first pose, not the previous second, so a slow slide adds up: 0.002
        // per second passes at first but comes to 0.014 by second 8, over the 0.01 limit.
        EXPECT_LT(platform::distance(cam.inverseTransformPoint(model.position()), position), 1e-2F) << second << " s";
        EXPECT_LT(platform::angle(cam.inverseTransformDirection(model.forward()), forward), 3.0F) << second << " s";
        EXPECT_LT(platform::angle(cam.inverseTransformDirection(model.up()), up), 3.0F) << second << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(Weapons, RangeHeldWeapon,
                         ::testing::Values(HeldCase{"M1911", 2}, HeldCase{"AK47", 5}, HeldCase{"Knife", 1},
                                           HeldCase{"Minigun", 16}, HeldCase{"Rpg", 17}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
