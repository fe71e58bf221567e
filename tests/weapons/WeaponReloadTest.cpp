// Reloads and ammunition of the player's weapons: magazine and shell-by-shell arithmetic, the
// shots that may cut a shell-by-shell reload short, the opening seconds, "touch", and the faults
// a configuration or an early end could cause.

#include "WeaponRigFixture.hpp"

#include "platform/store/KeyStore.hpp"

#include <gmock/gmock.h>

namespace game::test {
namespace {

using platform::InputButton;

// One reload before and after. Each case keeps loaded plus reserve constant, since a reload only
// moves bullets: 5 + 100 becomes 30 + 75.
struct MagazineCase {
    int loaded;
    int reserve;
    int loadedAfter;
    int reserveAfter;
};

class MagazineReload : public WeaponRig, public ::testing::WithParamInterface<MagazineCase> {};

TEST_P(MagazineReload, moves_the_shortfall_from_the_reserve_after_the_reload_time) {
    const MagazineCase& c = GetParam();
    load(4); // 30 a magazine
    seconds(2.2F);
    // Set after the opening seconds have passed, because a reload is refused during them.
    weapon->bulletsLeft = c.loaded;
    weapon->ammo = c.reserve;
    tap(InputButton::reload);
    EXPECT_TRUE(aim->reloading);
    // The tap has already run two frames, 0.04 s, so this check falls about 0.06 s before the
    // reload ends and the next one about 0.14 s after it.
    seconds(weapon->reloadTime - 0.1F);
    EXPECT_EQ(weapon->bulletsLeft, c.loaded);
    seconds(0.2F);
    EXPECT_FALSE(aim->reloading);
    EXPECT_EQ(weapon->bulletsLeft, c.loadedAfter);
    EXPECT_EQ(weapon->ammo, c.reserveAfter);
}

// A reserve smaller than the shortfall (25 wanted, 10 there) is used up and leaves the magazine
// part full; the others fill it to 30, the last with exactly what the reserve holds.
INSTANTIATE_TEST_SUITE_P(Cases, MagazineReload,
                         ::testing::Values(MagazineCase{5, 10, 15, 0}, MagazineCase{5, 100, 30, 75},
                                           MagazineCase{0, 30, 30, 0}));

TEST_F(WeaponRig, a_shotgun_loads_its_first_shell_at_once_then_one_a_step_and_the_last_step_pumps) {
    load(3); // 8 shells, one a step
    seconds(2.2F);
    weapon->bulletsLeft = 5;
    weapon->ammo = 10;
    // Forgets the voices heard while drawing and waiting, so the counts below belong to this
    // reload alone.
    voices.clear();
    tap(InputButton::reload);
    EXPECT_EQ(weapon->bulletsLeft, 6);
    EXPECT_EQ(played("shell_load").size(), 1U);
    seconds(weapon->reloadTime + 0.02F);
    EXPECT_EQ(weapon->bulletsLeft, 7);
    EXPECT_TRUE(aim->reloading);
    seconds(weapon->reloadTime);
    EXPECT_EQ(weapon->bulletsLeft, 8);
    EXPECT_EQ(played("shell_pump").size(), 1U); // the third step is the last
    EXPECT_FALSE(aim->reloading);               // the gun may fire while the last step plays
    EXPECT_TRUE(weapon->lastReload);
    seconds(weapon->reloadTime + 0.1F);
    EXPECT_FALSE(aim->reloading);
    // The step count is back at zero once the reload ends, and the reserve has paid for three
    // shells, 10 to 7.
    EXPECT_EQ(weapon->bulletsReloaded, 0);
    EXPECT_EQ(weapon->ammo, 7);
}

struct InterruptCase {
    int loaded;
    bool fires;
};

class ShellReloadShot : public WeaponRig, public ::testing::WithParamInterface<InterruptCase> {};

// With two shells a step the threshold is four loaded: four fires and leaves three, while three
// refuses the shot and the reload goes on.
TEST_P(ShellReloadShot, cuts_the_reload_short_only_with_twice_a_step_loaded_and_the_shell_in) {
    load(3);
    seconds(2.2F);
    weapon->bulletsToReload = 2;
    weapon->bulletsLeft = GetParam().loaded;
    // The reload is set up by hand instead of played. Its last step is dated longer ago than one
    // reload time, so the shell counts as in and only the loaded count decides.
    aim->reloading = true;
    weapon->reloadEndTime = now() - weapon->reloadTime - 0.05F;
    weapon->Fire();
    EXPECT_EQ(weapon->bulletsLeft, GetParam().loaded - (GetParam().fires ? 1 : 0));
    EXPECT_EQ(aim->reloading, !GetParam().fires);
}

INSTANTIATE_TEST_SUITE_P(Loaded, ShellReloadShot, ::testing::Values(InterruptCase{4, true}, InterruptCase{3, false}));

TEST_F(WeaponRig, no_reload_starts_in_the_opening_seconds_and_an_early_end_leaves_no_flag) {
    load(4);
    weapon->bulletsLeft = 10;
    // Loading and drawing take 21 frames, about 0.42 s, so this call still falls in the opening
    // seconds.
    EXPECT_FALSE(weapon->CheckForReload());
    EXPECT_FALSE(aim->reloading);
    seconds(2.2F);
    EXPECT_TRUE(weapon->CheckForReload());
    EXPECT_TRUE(aim->reloading);
}

TEST_F(WeaponRig, a_reload_is_refused_with_an_empty_reserve_or_a_full_magazine) {
    load(4);
    seconds(2.2F);
    // Each refusal is tried alone: first room in the magazine but no reserve, then a reserve but
    // no room.
    weapon->ammo = 0;
    weapon->bulletsLeft = 3;
    EXPECT_FALSE(weapon->CheckForReload());
    weapon->ammo = 50;
    weapon->bulletsLeft = weapon->bulletsPerClip;
    EXPECT_FALSE(weapon->CheckForReload());
    EXPECT_FALSE(aim->reloading);
}

TEST_F(WeaponRig, with_touch_set_reloading_weapons_keep_999_loaded_and_the_reserve_still_grows) {
    // Stored before the load, so the value is already there when the weapons wake.
    world.store().setInt("touch", 1);
    load(4);
    EXPECT_EQ(weapon->bulletsLeft, 999);
    seconds(2.2F);
    const int reserve = weapon->ammo;
    input().press(InputButton::fire);
    seconds(0.3F);
    input().release(InputButton::fire);
    EXPECT_EQ(weapon->bulletsLeft, 999);
    EXPECT_GT(weapon->ammo, reserve);
}

TEST_F(WeaponRig, an_empty_magazine_reloads_itself_once_the_shot_has_gone) {
    load(4);
    seconds(2.2F);
    // The last bullet is fired and no reload button is pressed, so the reload seen below can only
    // have started by itself.
    weapon->bulletsLeft = 1;
    weapon->ammo = 40;
    tap(InputButton::fire);
    seconds(0.2F);
    EXPECT_TRUE(aim->reloading);
    seconds(weapon->reloadTime + 0.1F);
    EXPECT_EQ(weapon->bulletsLeft, 30);
}

TEST_F(WeaponRig, sprinting_during_a_magazine_reload_past_half_keeps_the_bullets_before_half_loses_them) {
    load(4);
    seconds(2.2F);
    weapon->bulletsLeft = 10;
    weapon->ammo = 100;
    tap(InputButton::reload);
    seconds(0.6F * weapon->reloadTime);
    input().press(InputButton::sprint);
    input().setMove({0.0F, 1.0F});
    seconds(0.2F);
    EXPECT_FALSE(aim->reloading);
    // Past half, the whole shortfall is credited at the cancel: 20 bullets leave the reserve, 100
    // to 80.
    EXPECT_EQ(weapon->bulletsLeft, 30);
    EXPECT_EQ(weapon->ammo, 80);
    input().release(InputButton::sprint);
    input().setMove({0.0F, 0.0F});
    seconds(0.5F);
    weapon->bulletsLeft = 10;
    tap(InputButton::reload);
    seconds(0.2F * weapon->reloadTime);
    input().press(InputButton::sprint);
    input().setMove({0.0F, 1.0F});
    seconds(0.2F);
    EXPECT_FALSE(aim->reloading);
    EXPECT_EQ(weapon->bulletsLeft, 10);
    // Waits a full reload time more, to show that the cancelled reload does not deliver its
    // bullets late. The reserve still holds 80, so a lack of bullets is not the reason.
    seconds(weapon->reloadTime);
    EXPECT_EQ(weapon->bulletsLeft, 10);
}

TEST_F(WeaponRig, a_shell_by_shell_reload_set_to_no_shells_a_step_still_loads_one_at_a_time) {
    // The override reaches the component by its object path and type. A step of zero would add
    // nothing, so the weapon must have raised it to one by the time it is drawn.
    load(3, "", R"("CameraParent/Main Camera/WeaponRig/Shotgun:WeaponBehavior": {"bulletsToReload": 0})");
    EXPECT_EQ(weapon->bulletsToReload, 1);
    seconds(2.2F);
    weapon->bulletsLeft = 5;
    tap(InputButton::reload);
    EXPECT_EQ(weapon->bulletsLeft, 6);
    seconds(weapon->reloadTime + 0.02F);
    EXPECT_EQ(weapon->bulletsLeft, 7);
}

} // namespace
} // namespace game::test
