// Pick-ups answer the player's use action ("PickUpItem" with the player object): weapons go into
// the inventory, ammunition into the matching weapon's reserve.

#include "WeaponRigFixture.hpp"

#include "kit/AmmoCrate.hpp"
#include "kit/PainOverlay.hpp"
#include "kit/WeaponPickupItem.hpp"

#include <gmock/gmock.h>

namespace kit::test {
namespace {

// A rig with three weapons of which only weapon 1 is carried, so weapons 2 and 3 can be gained by
// a test. The zero switch time keeps a weapon change from outlasting the few steps a test takes,
// and the one step here lets the inventory put weapon 1 in hand before the first use.
struct PickupRig : WeaponRig {
    PickupRig() : WeaponRig(3, {1}) {
        inventory.switchTime = 0.0F;
        step();
    }
    // Plays the part of the player's use action by sending the same message with a handle to the
    // player. The two steps afterwards give the draw and the removal of the item time to take
    // effect, so a test may check the result straight after the call.
    void use(platform::GameObject& item) {
        world.sendMessageUpwards(item, "PickUpItem", platform::Handle<platform::GameObject>(&playerObject));
        step(2);
    }
};

TEST(WeaponPickupItem, using_it_gives_the_weapon_draws_it_and_removes_the_pick_up) {
    PickupRig rig;
    platform::GameObject& item = rig.world.createObject("Shotgun");
    item.add<WeaponPickupItem>().weaponNumber = 2;
    EXPECT_EQ(item.tag(), "Usable");
    // The handle is taken before the use, because `item` would be a dangling reference once the
    // pick-up has been removed. Afterwards only the handle may be asked.
    platform::Handle<platform::GameObject> handle(&item);
    rig.use(item);
    EXPECT_TRUE(rig.weapons[2]->haveWeapon);
    EXPECT_EQ(rig.inventory.currentWeaponNumber, 2);
    EXPECT_FALSE(handle.alive());
}

// Two different reasons to stay: the stand gives weapon 3 but has removeOnUse switched off, while
// the spare keeps its default removal and still stays because it has nothing to give.
TEST(WeaponPickupItem, a_pick_up_kept_on_use_stays_and_one_of_a_carried_weapon_is_left) {
    PickupRig rig;
    platform::GameObject& stand = rig.world.createObject("Stand");
    auto& kept = stand.add<WeaponPickupItem>();
    kept.weaponNumber = 3;
    kept.removeOnUse = false;
    platform::GameObject& spare = rig.world.createObject("SpareRifle");
    spare.add<WeaponPickupItem>().weaponNumber = 1;
    platform::Handle<platform::GameObject> standHandle(&stand);
    platform::Handle<platform::GameObject> spareHandle(&spare);
    rig.use(stand);
    rig.use(spare);
    EXPECT_TRUE(rig.weapons[3]->haveWeapon);
    EXPECT_TRUE(standHandle.alive());
    EXPECT_TRUE(spareHandle.alive()); // weapon 1 is carried and this one brings no ammunition
}

// The reserve has room for only 5 of the 30 rounds: 95 + 30 would be 125, and the result is cut to
// 100. The pick-up is used up all the same, and the rounds left over are lost.
TEST(WeaponPickupItem, a_carried_weapon_takes_the_ammunition_it_brings_up_to_its_maximum) {
    PickupRig rig;
    rig.weapons[1]->ammo = 95;
    rig.weapons[1]->maxAmmo = 100;
    platform::GameObject& spare = rig.world.createObject("SpareRifle");
    auto& item = spare.add<WeaponPickupItem>();
    item.weaponNumber = 1;
    item.ammoAmount = 30;
    platform::Handle<platform::GameObject> handle(&spare);
    rig.use(spare);
    EXPECT_EQ(rig.weapons[1]->ammo, 100);
    EXPECT_FALSE(handle.alive());
}

// Number 12 lies beyond the rig's three weapons, and the second message carries an empty handle
// instead of the player. Both must pass without removing the item or changing the weapon in hand,
// which remains weapon 1.
TEST(WeaponPickupItem, an_unknown_weapon_number_or_no_player_changes_nothing) {
    PickupRig rig;
    platform::GameObject& item = rig.world.createObject("Odd");
    item.add<WeaponPickupItem>().weaponNumber = 12;
    platform::Handle<platform::GameObject> handle(&item);
    rig.use(item);
    rig.world.sendMessage(item, "PickUpItem", platform::Handle<platform::GameObject>{});
    rig.step();
    EXPECT_TRUE(handle.alive());
    EXPECT_EQ(rig.inventory.currentWeaponNumber, 1);
}

// Nobody uses the item here, so time alone removes it. The checks stand on both sides of the
// one-second limit: after 0.9 s it is still there, after 1.1 s in all it is gone.
TEST(WeaponPickupItem, removes_itself_after_its_stay_time) {
    PickupRig rig;
    platform::GameObject& item = rig.world.createObject("Dropped");
    item.add<WeaponPickupItem>().removeAfter(1.0F);
    platform::Handle<platform::GameObject> handle(&item);
    rig.stepFor(0.9F);
    EXPECT_TRUE(handle.alive());
    rig.stepFor(0.2F);
    EXPECT_FALSE(handle.alive());
}

// The crate's ammoAmount is left at its default, and with it the reserve goes from 10 all the way
// to 120. The test of the arrow below sets an amount of 5 and sees just that added.
TEST(AmmoCrate, fills_the_matching_weapon_to_its_maximum_and_is_used_up) {
    PickupRig rig;
    rig.weapons[1]->ammo = 10;
    rig.weapons[1]->maxAmmo = 120;
    platform::GameObject& crate = rig.world.createObject("Crate");
    crate.add<AmmoCrate>().weaponNumber = 1;
    platform::Handle<platform::GameObject> handle(&crate);
    rig.use(crate);
    EXPECT_EQ(rig.weapons[1]->ammo, 120);
    EXPECT_FALSE(handle.alive());
}

// One crate meets a reserve that is already at its maximum, the other a weapon the player does not
// carry. The 90 expected at the end is not set in this test; it is the reserve weapon 2 starts
// with, so it shows that the second crate added nothing.
TEST(AmmoCrate, leaves_a_full_or_missing_weapon_alone_and_stays) {
    PickupRig rig;
    rig.weapons[1]->ammo = rig.weapons[1]->maxAmmo;
    platform::GameObject& full = rig.world.createObject("ForTheRifle");
    full.add<AmmoCrate>().weaponNumber = 1;
    platform::GameObject& notCarried = rig.world.createObject("ForTheShotgun");
    notCarried.add<AmmoCrate>().weaponNumber = 2;
    platform::Handle<platform::GameObject> fullHandle(&full);
    platform::Handle<platform::GameObject> otherHandle(&notCarried);
    rig.use(full);
    rig.use(notCarried);
    EXPECT_TRUE(fullHandle.alive());
    EXPECT_TRUE(otherHandle.alive());
    EXPECT_EQ(rig.weapons[2]->ammo, 90);
}

// The same crate is used twice with only its enabled flag changed between. While disabled it
// leaves the reserve at 50; once enabled it adds its 5 to weapon 1, the one in hand, giving 55 of
// the 60 allowed.
TEST(AmmoCrate, a_disabled_crate_cannot_be_taken_and_an_amount_adds_without_passing_the_maximum) {
    PickupRig rig;
    rig.weapons[1]->ammo = 50;
    rig.weapons[1]->maxAmmo = 60;
    platform::GameObject& arrow = rig.world.createObject("ArrowInFlight");
    auto& crate = arrow.add<AmmoCrate>();
    crate.ammoAmount = 5; // weapon 0: the weapon in hand
    crate.setEnabled(false);
    rig.use(arrow);
    EXPECT_EQ(rig.weapons[1]->ammo, 50);
    crate.setEnabled(true);
    rig.use(arrow);
    EXPECT_EQ(rig.weapons[1]->ammo, 55);
}

TEST(PlaceholderPlayer, a_hit_flashes_the_pain_overlay_and_death_restarts_the_scene) {
    WeaponRig rig(1, {1});
    platform::GameObject& painPrototype = rig.world.createObject("Pain");
    painPrototype.add<PainOverlay>();
    // The prototype has to be handed over before the rig's next step, since the player makes its
    // own overlay from it and that copy is looked for right afterwards.
    rig.player.painOverlayObj = platform::TemplateRef{"pain", &painPrototype};
    rig.player.deathRestartDelay = 0.5F;
    rig.step();
    PainOverlay* shown = nullptr;
    // Two objects may carry a PainOverlay by now, the prototype and the player's copy. The loop
    // skips the prototype, because the hit is shown on the copy.
    for (platform::GameObject* o : rig.world.allObjects()) {
        if (auto* p = o->get<PainOverlay>(); p != nullptr && o != &painPrototype) {
            shown = p;
        }
    }
    ASSERT_NE(shown, nullptr);
    rig.player.ApplyDamage(20.0F, nullptr, false);
    EXPECT_GT(shown->alpha, 0.0F);
    EXPECT_LE(shown->alpha, shown->maxAlpha);
    rig.stepFor(1.0F);
    EXPECT_FLOAT_EQ(shown->alpha, 0.0F);
    EXPECT_FLOAT_EQ(rig.player.hitPoints, 80.0F);

    // The rig outlives the loads here, so the test can watch the restart.
    int loads = 0;
    rig.world.keepAcrossLoads(rig.playerObject);
    rig.world.keepAcrossLoads(rig.cameraObject);
    rig.world.scenes().setBuildOrder({"Range"});
    // This loader builds nothing; it counts its calls and reports success, so a restart shows up
    // as one more call. It holds `loads` by reference, which works because the counter lives until
    // the test ends.
    rig.world.scenes().setLoader(
        [&loads](platform::World&, const std::string&, std::vector<platform::GameObject*>&, std::string&) {
            ++loads;
            return true;
        });
    rig.world.loadSceneNow("Range");
    ASSERT_EQ(loads, 1);
    // The player has 80 points left, so 100 damage brings them to -20: they are not held at zero.
    // Had the second blow counted, they would be at -30.
    rig.player.ApplyDamage(100.0F, nullptr, false);
    EXPECT_FALSE(rig.player.alive());
    rig.player.ApplyDamage(10.0F, nullptr, false); // the dead take no more damage
    EXPECT_FLOAT_EQ(rig.player.hitPoints, -20.0F);
    // The restart delay was set to 0.5 s, so 0.4 s after the death nothing has been loaded again,
    // and at 0.6 s the second load has happened.
    rig.stepFor(0.4F);
    EXPECT_EQ(loads, 1);
    rig.stepFor(0.2F);
    EXPECT_EQ(loads, 2);
}

} // namespace
} // namespace kit::test
