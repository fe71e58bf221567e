// The weapon inventory: selection by number and by cycling, the drawing routine, and giving
// weapons from pick-ups.

#include "WeaponRigFixture.hpp"

#include "kit/WeaponPickupItem.hpp"

#include <gmock/gmock.h>

namespace kit::test {
namespace {

using platform::InputButton;

TEST(WeaponInventory, draws_the_first_owned_weapon_at_start_and_keeps_the_others_put_away) {
    WeaponRig rig(4, {2, 3});
    rig.inventory.firstWeapon = 1; // not owned: the first owned one is drawn instead
    // The inventory picks its weapon on the first step, so firstWeapon has to be set before it.
    rig.step();
    EXPECT_EQ(rig.inventory.currentWeaponNumber, 2);
    EXPECT_EQ(rig.inventory.currentWeapon(), rig.weapons[2]);
    EXPECT_TRUE(rig.active(2));
    EXPECT_FALSE(rig.active(1));
    EXPECT_FALSE(rig.active(3));
    EXPECT_EQ(rig.player.currentWeapon(), rig.weapons[2]);
}

TEST(WeaponInventory, a_number_key_puts_the_old_weapon_away_then_draws_the_new_one) {
    WeaponRig rig(3, {1, 2, 3});
    rig.inventory.switchTime = 0.2F;
    rig.step();
    rig.tap(InputButton::weapon3);
    // Putting away: still the old weapon in hand, the switching flag up.
    EXPECT_TRUE(rig.inventory.switching);
    // The number changes only once the old weapon is away, so during the put-away it still agrees
    // with what is in hand.
    EXPECT_EQ(rig.inventory.currentWeaponNumber, 1);
    EXPECT_TRUE(rig.active(1));
    // 0.25 s rounds up to 13 frames, or 0.26 s, enough to pass the 0.2 s switch time.
    rig.stepFor(0.25F);
    EXPECT_FALSE(rig.inventory.switching);
    EXPECT_EQ(rig.inventory.currentWeaponNumber, 3);
    EXPECT_FALSE(rig.active(1));
    EXPECT_TRUE(rig.active(3));
    EXPECT_EQ(rig.player.currentWeapon(), rig.weapons[3]);
}

// One number that selectWeapon must turn down in a rig of three weapons where 1 and 3 are owned
// and 1 is in hand.
struct RefusedNumber {
    const char* name;
    int number;
};

class WeaponInventoryRefuses : public ::testing::TestWithParam<RefusedNumber> {};

TEST_P(WeaponInventoryRefuses, a_number_that_names_no_owned_weapon) {
    WeaponRig rig(3, {1, 3});
    rig.step();
    EXPECT_FALSE(rig.inventory.selectWeapon(GetParam().number));
    // The refusal is already known from the return value; the extra half second shows that no
    // change was queued to start later.
    rig.stepFor(0.5F);
    EXPECT_FALSE(rig.inventory.switching);
    EXPECT_EQ(rig.inventory.currentWeaponNumber, 1);
}

// The weapon list holds entries 0 to 3. Number 2 exists but is not owned, 0 is the empty entry, 9
// and -1 lie outside the list at either end, and 1 is valid but already drawn.
INSTANTIATE_TEST_SUITE_P(WeaponInventory, WeaponInventoryRefuses,
                         ::testing::Values(RefusedNumber{"not_owned", 2}, RefusedNumber{"empty_entry_0", 0},
                                           RefusedNumber{"beyond_the_list", 9}, RefusedNumber{"negative", -1},
                                           RefusedNumber{"already_in_hand", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WeaponInventory, an_entry_without_a_weapon_object_or_component_is_skipped) {
    WeaponRig rig(2, {1, 2});
    platform::GameObject& plain = rig.world.createObject("NotAWeapon", &rig.rigObject.transform());
    // The list becomes: 0 empty, 1 and 2 weapons, 3 an object without a weapon component, 4 a null
    // handle. Both kinds of bad entry must be passed over and not dereferenced.
    rig.inventory.weaponOrder.emplace_back(&plain);
    rig.inventory.weaponOrder.emplace_back(nullptr);
    rig.step();
    EXPECT_FALSE(rig.inventory.selectWeapon(3));
    EXPECT_FALSE(rig.inventory.selectWeapon(4));
    // Going up from 2, the search skips 3 and 4, wraps to the empty 0 and ends at 1.
    EXPECT_EQ(rig.inventory.nextCycleWeapon(2, 1), 1);
}

// One press of a cycle button: the weapon in hand before, the direction (1 for next, -1 for
// previous) and the weapon expected after.
struct CycleCase {
    const char* name;
    int from;
    int direction;
    int expected;
};

class WeaponInventoryCycles : public ::testing::TestWithParam<CycleCase> {};

// Weapons 1..5: 2 is not owned, 3 is owned but kept out of cycling.
TEST_P(WeaponInventoryCycles, over_owned_weapons_that_take_part_in_cycling) {
    const CycleCase& c = GetParam();
    WeaponRig rig(5, {1, 3, 4, 5});
    rig.weapons[3]->cycleSelect = false;
    // Starting with weapon 3 works too: cycleSelect keeps a weapon out of cycling, not from being
    // drawn first. The assertion below guards this, since a wrong start would make the case
    // meaningless.
    rig.inventory.firstWeapon = c.from;
    rig.inventory.switchTime = 0.0F;
    rig.step();
    ASSERT_EQ(rig.inventory.currentWeaponNumber, c.from);
    rig.tap(c.direction > 0 ? InputButton::nextWeapon : InputButton::previousWeapon);
    // Even with a switch time of zero the change is given two more frames after the tap to finish.
    rig.step(2);
    EXPECT_EQ(rig.inventory.currentWeaponNumber, c.expected);
}

// From 1 upwards, 2 is not owned and 3 is not cycled, so 4 comes next. From 5 the search runs off
// the end, skips the empty entry 0 and reaches 1; from 1 downwards it skips 0 and lands on 5. From
// 4 downwards it passes 3 and 2 and stops at 1.
INSTANTIATE_TEST_SUITE_P(WeaponInventory, WeaponInventoryCycles,
                         ::testing::Values(CycleCase{"next_skips_not_owned_and_not_cycled", 1, 1, 4},
                                           CycleCase{"next_from_the_last_wraps_past_entry_0", 5, 1, 1},
                                           CycleCase{"previous_from_the_first_wraps_to_the_last", 1, -1, 5},
                                           CycleCase{"previous_skips_backwards_too", 4, -1, 1},
                                           CycleCase{"next_leaves_a_weapon_kept_out_of_cycling", 3, 1, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WeaponInventory, a_weapon_kept_out_of_cycling_is_still_reached_by_its_number) {
    WeaponRig rig(4, {1, 3, 4});
    rig.weapons[3]->cycleSelect = false;
    rig.inventory.switchTime = 0.0F;
    rig.step();
    rig.tap(InputButton::weapon3);
    rig.step(2);
    EXPECT_EQ(rig.inventory.currentWeaponNumber, 3);
}

TEST(WeaponInventory, cycling_with_one_weapon_owned_changes_nothing) {
    WeaponRig rig(3, {2});
    rig.step();
    // The search can only come back to weapon 2, which is in hand, so cycling reports false and
    // starts no change.
    EXPECT_FALSE(rig.inventory.cycleWeapon(1));
    EXPECT_FALSE(rig.inventory.cycleWeapon(-1));
    EXPECT_FALSE(rig.inventory.switching);
}

/// A weapon that records its draws.
class CountingWeapon : public WeaponLink {
public:
    int initialized = 0;
    bool switchingWhenInitialized = false;
    bool activeWhenInitialized = false;
    // Records the state at the moment of the call, since the switching flag is down again by the
    // time the test looks. The inventory is found through the parents, so the weapon's object has
    // to sit below the rig object.
    void InitializeWeapon() override {
        ++initialized;
        const auto* inventory = gameObject().getInParent<WeaponInventory>();
        switchingWhenInitialized = inventory != nullptr && inventory->switching;
        activeWhenInitialized = gameObject().activeInHierarchy();
    }
    bool CheckForReload() override { return false; }
};

TEST(WeaponInventory, drawing_initializes_the_new_weapon_once_while_switching_and_tells_the_player) {
    WeaponRig rig(1, {1});
    platform::GameObject& o = rig.world.createObject("Counting", &rig.rigObject.transform());
    auto& counting = o.add<CountingWeapon>();
    // The number must match the position in weaponOrder: entry 0 is empty, entry 1 is the rig's
    // own weapon, and this one is appended as entry 2. It is not in rig.weapons, so rig.active
    // cannot be asked about it.
    counting.weaponNumber = 2;
    counting.haveWeapon = true;
    rig.inventory.weaponOrder.emplace_back(&o);
    rig.step();
    // Being in the list and owned is not enough to be initialized; only drawing does it.
    ASSERT_EQ(counting.initialized, 0);
    rig.tap(InputButton::weapon2);
    rig.stepFor(1.0F);
    EXPECT_EQ(counting.initialized, 1);
    EXPECT_TRUE(counting.switchingWhenInitialized);
    EXPECT_TRUE(counting.activeWhenInitialized);
    EXPECT_EQ(rig.player.currentWeapon(), &counting);
    // Asking again for the weapon in hand draws nothing.
    rig.tap(InputButton::weapon2);
    rig.stepFor(1.0F);
    EXPECT_EQ(counting.initialized, 1);
}

TEST(WeaponInventory, a_second_selection_during_a_change_wins) {
    WeaponRig rig(3, {1, 2, 3});
    rig.inventory.switchTime = 0.3F;
    rig.step();
    rig.tap(InputButton::weapon2);
    // The first tap took one 0.02 s frame, so this one arrives while weapon 1 is still being put
    // away for 0.3 s. The later choice replaces the target of the running change.
    rig.tap(InputButton::weapon3);
    rig.stepFor(0.5F);
    EXPECT_EQ(rig.inventory.currentWeaponNumber, 3);
    EXPECT_FALSE(rig.active(2));
    EXPECT_FALSE(rig.active(1));
    EXPECT_TRUE(rig.active(3));
}

TEST(WeaponInventory, a_weapon_destroyed_during_the_change_is_not_drawn) {
    WeaponRig rig(2, {1, 2});
    rig.inventory.switchTime = 0.2F;
    rig.step();
    rig.tap(InputButton::weapon2);
    // The target goes away between being chosen and being drawn. From here rig.weapons[2] must not
    // be used, as its object is destroyed.
    rig.world.destroy(rig.weapons[2]->gameObject());
    rig.stepFor(0.5F);
    EXPECT_FALSE(rig.inventory.switching);
    // Weapon 1 was already put away, so the hands end up empty; both the inventory and the player
    // must report null and not a stale weapon.
    EXPECT_EQ(rig.inventory.currentWeapon(), nullptr);
    EXPECT_EQ(rig.player.currentWeapon(), nullptr);
}

TEST(WeaponInventory, counts_only_owned_weapons_that_count_towards_the_total) {
    WeaponRig rig(4, {1, 2, 3});
    rig.weapons[3]->addsToTotalWeaps = false;
    rig.step();
    EXPECT_EQ(rig.inventory.totalWeapons, 2);
    rig.weapons[4]->haveWeapon = true;
    // Ownership was changed directly on the weapon, without give, and a single step is enough for
    // the total to follow: 1, 2 and 4 count, 3 does not.
    rig.step();
    EXPECT_EQ(rig.inventory.totalWeapons, 3);
}

// Counts the pick-ups in the world that carry the given weapon number. The drop prototype is
// itself an object with a pick-up item, but its number is 0, so asking for weapon 1 finds only
// dropped copies.
int pickupsFor(platform::World& world, int number) {
    int count = 0;
    for (platform::GameObject* o : world.allObjects()) {
        if (const auto* item = o->get<WeaponPickupItem>(); item != nullptr && item->weaponNumber == number) {
            ++count;
        }
    }
    return count;
}

// A rig at its limit: two counting weapons owned with maxWeapons at 2, and weapon 3 free to be
// given. The base is built first, so the world exists when dropPrototype is created from it. The
// constructor steps once after the settings are in place, so tests begin with a weapon in hand and
// the total counted.
struct FullInventory : WeaponRig {
    platform::GameObject& dropPrototype = world.createObject("DroppedWeapon");
    FullInventory() : WeaponRig(3, {1, 2}) {
        dropPrototype.add<WeaponPickupItem>().weaponNumber = 0;
        inventory.dropTemplate = platform::TemplateRef{"pickup", &dropPrototype};
        inventory.maxWeapons = 2;
        inventory.switchTime = 0.1F;
        step();
    }
};

TEST(WeaponInventory, giving_a_weapon_to_a_full_inventory_swaps_it_for_the_one_in_hand) {
    FullInventory rig;
    ASSERT_TRUE(rig.inventory.inventoryFull());
    EXPECT_TRUE(rig.inventory.give(3));
    // The new weapon is drawn by the normal change, which needs time to pass the 0.1 s switch
    // time.
    rig.stepFor(0.3F);
    EXPECT_FALSE(rig.weapons[1]->haveWeapon);
    EXPECT_TRUE(rig.weapons[3]->haveWeapon);
    EXPECT_EQ(rig.inventory.currentWeaponNumber, 3);
    // One weapon out and one in leaves the total at the limit of 2.
    EXPECT_EQ(rig.inventory.totalWeapons, 2);
    EXPECT_EQ(pickupsFor(rig.world, 1), 1);
}

TEST(WeaponInventory, a_swapped_out_weapon_that_cannot_be_dropped_leaves_no_pick_up) {
    FullInventory rig;
    rig.weapons[1]->droppable = false;
    EXPECT_TRUE(rig.inventory.give(3));
    // No step lies between give and this check: ownership changes inside give itself, and the old
    // weapon is lost even though nothing is dropped.
    EXPECT_FALSE(rig.weapons[1]->haveWeapon);
    EXPECT_EQ(pickupsFor(rig.world, 1), 0);
}

TEST(WeaponInventory, a_full_inventory_with_empty_hands_in_hand_refuses_a_counting_weapon) {
    WeaponRig rig(4, {1, 2, 3});
    rig.weapons[1]->addsToTotalWeaps = false; // the fists
    // Weapons 2 and 3 count and reach the limit; weapon 1 is owned but adds nothing. Swapping
    // weapon 1 out would therefore free no room for weapon 4, so give has to refuse and leave
    // everything as it was.
    rig.inventory.maxWeapons = 2;
    rig.step();
    ASSERT_EQ(rig.inventory.currentWeaponNumber, 1);
    ASSERT_TRUE(rig.inventory.inventoryFull());
    EXPECT_FALSE(rig.inventory.give(4));
    EXPECT_FALSE(rig.weapons[4]->haveWeapon);
    EXPECT_TRUE(rig.weapons[1]->haveWeapon);
    // A weapon that does not count goes in whatever the total.
    rig.weapons[4]->addsToTotalWeaps = false;
    EXPECT_TRUE(rig.inventory.give(4));
    EXPECT_TRUE(rig.weapons[2]->haveWeapon);
    EXPECT_TRUE(rig.weapons[3]->haveWeapon);
}

TEST(WeaponInventory, giving_a_weapon_already_owned_or_unknown_changes_nothing) {
    FullInventory rig;
    EXPECT_FALSE(rig.inventory.give(2));
    // The rig's list ends at 3, so 7 names no entry; 2 is owned already. Neither may trigger the
    // swap that a full inventory would otherwise make.
    EXPECT_FALSE(rig.inventory.give(7));
    EXPECT_TRUE(rig.weapons[1]->haveWeapon);
    EXPECT_EQ(pickupsFor(rig.world, 1), 0);
}

TEST(WeaponInventory, the_grenade_button_throws_an_off_hand_grenade_and_draws_the_weapon_back) {
    WeaponRig rig(4, {1, 4});
    rig.inventory.grenadeWeapon = 4;
    rig.inventory.switchTime = 0.1F;
    rig.weapons[4]->ammo = 3;
    rig.weapons[4]->doReload = false;
    rig.stepFor(2.5F); // past the level's opening, so draws take their ready time
    // A press stays down until it is released, unlike tap, which lasts one frame. The throw
    // depends on this, because the grenade is held as long as the button is.
    rig.input.script().press(InputButton::grenade);
    rig.stepFor(0.3F);
    EXPECT_TRUE(rig.inventory.offhandThrowActive);
    EXPECT_EQ(rig.inventory.currentWeaponNumber, 4);
    EXPECT_EQ(rig.weapons[4]->ammo, 3); // held: the pin is pulled, nothing thrown yet
    rig.input.script().release(InputButton::grenade);
    // Half a second covers the throw, putting the grenade away and drawing weapon 1 again.
    rig.stepFor(0.5F);
    EXPECT_EQ(rig.weapons[4]->ammo, 2);
    EXPECT_FALSE(rig.inventory.offhandThrowActive);
    EXPECT_EQ(rig.inventory.currentWeaponNumber, 1);
    // The weapon comes back quicker than a normal draw.
    EXPECT_LT(rig.weapons[1]->readyTimeAmt, rig.weapons[1]->readyTime);
}

} // namespace
} // namespace kit::test
