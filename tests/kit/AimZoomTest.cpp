// Zooming: the three zoom modes of the zoom button, and the weapon's place and the field of view
// following the zoom.

#include "WeaponRigFixture.hpp"

#include <gmock/gmock.h>

namespace kit::test {
namespace {

using platform::InputButton;

// Three modes have fixed thresholds, and any other number, negative ones included, returns the
// second argument unchanged. The 7.0 passed in differs from all three fixed values, so a result
// shows which branch was taken.
TEST(AimZoom, each_zoom_mode_gives_its_tap_versus_hold_threshold) {
    EXPECT_FLOAT_EQ(zoomDelayForMode(0, 7.0F), 0.0F);
    EXPECT_FLOAT_EQ(zoomDelayForMode(1, 7.0F), 999.0F);
    EXPECT_FLOAT_EQ(zoomDelayForMode(2, 7.0F), 0.4F);
    EXPECT_FLOAT_EQ(zoomDelayForMode(3, 7.0F), 7.0F);
    EXPECT_FLOAT_EQ(zoomDelayForMode(-1, 7.0F), 7.0F);
}

/// One press of the zoom button: how long it is held, and whether the view is zoomed while it is
/// held and after it is let go.
struct Press {
    // In seconds; whether this exceeds the mode's threshold decides if letting go ends the zoom.
    float heldFor;
    bool zoomedWhileHeld;
    bool zoomedAfter;
};

// The presses of one case run in order on the same rig, so each starts from the zoom state the one
// before it left behind.
struct ZoomCase {
    const char* name;
    int mode;
    std::vector<Press> presses;
};

class ZoomModes : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(ZoomModes, follow_the_zoom_button) {
    const ZoomCase& c = GetParam();
    WeaponRig rig(1, {1});
    rig.aim.zoomMode = c.mode;
    // One step with the mode already set and the button up, so that the first press is seen as a
    // change.
    rig.step();
    int i = 0;
    for (const Press& p : c.presses) {
        SCOPED_TRACE(::testing::Message() << "press " << i++);
        rig.input.script().press(InputButton::aim);
        rig.stepFor(p.heldFor);
        EXPECT_EQ(rig.player.zoomed, p.zoomedWhileHeld);
        rig.input.script().release(InputButton::aim);
        // The release needs steps of its own to be noticed before the zoom is read again.
        rig.stepFor(0.2F);
        EXPECT_EQ(rig.player.zoomed, p.zoomedAfter);
    }
}

// In mode 2 a 0.6 s hold exceeds 0.4 s, so the release ends the zoom, and the 0.1 s tap after it
// finds the view unzoomed and leaves it zoomed. In mode 1 even a 1.0 s hold is far below 999 s and
// counts as a tap. A toggle takes effect on the press, which is why the second press already reads
// false while held.
INSTANTIATE_TEST_SUITE_P(
    AimZoom, ZoomModes,
    ::testing::Values(
        ZoomCase{"mode_0_zooms_only_while_held", 0, {{0.1F, true, false}, {1.0F, true, false}}},
        ZoomCase{"mode_1_each_tap_toggles", 1, {{0.1F, true, true}, {0.1F, false, false}}},
        ZoomCase{"mode_1_a_long_hold_still_toggles", 1, {{1.0F, true, true}, {1.0F, false, false}}},
        ZoomCase{"mode_2_a_tap_toggles", 2, {{0.1F, true, true}, {0.1F, false, false}}},
        ZoomCase{"mode_2_a_hold_past_0_4_s_zooms_only_while_held", 2, {{0.6F, true, false}, {0.1F, true, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Mode 0 would zoom as soon as the button goes down, so the missing weapon is what keeps the view
// unzoomed.
TEST(AimZoom, no_zoom_without_a_weapon_in_hand_or_during_a_reload) {
    WeaponRig rig(1, {});
    rig.aim.zoomMode = 0;
    rig.step();
    rig.input.script().press(InputButton::aim);
    rig.stepFor(0.2F);
    EXPECT_FALSE(rig.player.zoomed);

    // This rig does hold a weapon, which leaves the reload flag as the thing that blocks the zoom.
    WeaponRig reloading(1, {1});
    reloading.step();
    reloading.aim.reloading = true;
    reloading.input.script().press(InputButton::aim);
    reloading.stepFor(0.2F);
    EXPECT_FALSE(reloading.player.zoomed);
}

TEST(AimZoom, zooming_moves_the_weapon_to_its_zoomed_place_and_narrows_the_view) {
    WeaponRig rig(1, {1});
    PlaceholderWeapon& w = *rig.weapons[1];
    w.weaponUnzoomXPosition = 0.2F;
    w.weaponZoomXPosition = 0.0F;
    w.weaponZoomYPosition = 0.05F;
    w.zoomFOV = 40.0F;
    rig.aim.defaultFov = 70.0F;
    rig.rigObject.transform().setLocalPosition({0.0F, -0.1F, 0.3F});
    // The place and the field of view ease towards their targets, so two seconds are given to
    // settle before comparing. The x of 0.2 comes from the weapon, not from the 0.0 the rig object
    // was placed at.
    rig.stepFor(2.0F);
    EXPECT_NEAR(rig.rigObject.transform().localPosition().x, 0.2F, 1e-3F);
    EXPECT_NEAR(rig.camera.fieldOfView, 70.0F, 0.05F);

    rig.input.script().press(InputButton::aim);
    rig.stepFor(2.0F);
    // Stops here if the zoom did not start, since the zoomed place and view below would then mean
    // nothing.
    ASSERT_TRUE(rig.player.zoomed);
    const platform::Vec3 zoomedAt = rig.rigObject.transform().localPosition();
    EXPECT_NEAR(zoomedAt.x, 0.0F, 1e-3F);
    EXPECT_NEAR(zoomedAt.y, -0.05F, 1e-3F);
    // Zooming leaves the depth alone: z is still the 0.3 set before the first step.
    EXPECT_NEAR(zoomedAt.z, 0.3F, 1e-3F);
    EXPECT_NEAR(rig.camera.fieldOfView, 40.0F, 0.05F);

    rig.input.script().release(InputButton::aim);
    rig.stepFor(2.0F);
    EXPECT_NEAR(rig.camera.fieldOfView, 70.0F, 0.05F);
}

TEST(AimZoom, the_climb_offset_lowers_the_weapon_and_a_pull_draws_it_back) {
    WeaponRig rig(1, {1});
    PlaceholderWeapon& w = *rig.weapons[1];
    w.pullBackAmt = 0.1F;
    rig.stepFor(2.0F);
    // Both checks compare with this settled pose, so they hold wherever the weapon happens to
    // rest.
    const platform::Vec3 rest = rig.rigObject.transform().localPosition();
    rig.aim.climbOffset = -0.4F;
    w.fireHoldMult = 1.0F;
    rig.stepFor(2.0F);
    const platform::Vec3 moved = rig.rigObject.transform().localPosition();
    // The offset is scaled by the component's own climbDrop. The pull is pullBackAmt times
    // fireHoldMult, 0.1 x 1.0, taken off z.
    EXPECT_NEAR(moved.y - rest.y, -0.4F * rig.aim.climbDrop, 1e-3F);
    EXPECT_NEAR(moved.z - rest.z, -0.1F, 1e-3F);
}

} // namespace
} // namespace kit::test
