/*
 * Drives the player's trigger zones, pickups and HUD pieces one at a time in a small rig world,
 * calling the trigger handlers by hand instead of waiting for physics to find an overlap.
 * ZoneWorld gives the player two colliders and adds a stranger, so a test can show whom a zone
 * answers: the exit and the taser take the main collider, the brawl ring and the cash the body.
 * Results are read from player fields, stored keys and active flags, with a frame run where
 * start-up, input or removal must take effect first.
 */
#include "LevelRig.hpp"

#include "kit/PlayerMotor.hpp"
#include "level/BreathMeter.hpp"
#include "level/CashPickup.hpp"
#include "level/HudButton.hpp"
#include "level/blocktasers.hpp"
#include "level/detectbrawls.hpp"
#include "level/detectexit.hpp"
#include "level/opencommode.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/ui/TextAccess.hpp"
#include "platform/ui/UiImage.hpp"
#include "platform/ui/UiText.hpp"

#include <gtest/gtest.h>

namespace {

using level_test::RigWorld;
namespace keys = game::keys;
using platform::GameObject;
using platform::Handle;

/// The player's main collider ("Player") and body collider ("Player1"), as the zones meet them.
struct ZoneWorld : RigWorld {
    // The members build the scene in the order they are declared, so each object must stay above
    // the collider added to it.
    platform::Collider& mainCollider = playerObject.add<platform::CapsuleCollider>();
    GameObject& bodyObject = world.createObject("Body", &playerObject.transform());
    platform::Collider& bodyCollider = bodyObject.add<platform::CapsuleCollider>();
    GameObject& strangerObject = object("Stranger");
    platform::Collider& stranger = strangerObject.add<platform::BoxCollider>();

    ZoneWorld() { bodyObject.setTag("Player1"); }
};

TEST(detectexit, hidesTheExitBeforeTheFirstFrameAndTheExitFlagIsSetByThePlayerWalkingIn) {
    ZoneWorld w;
    GameObject& exit = w.object("Exit");
    GameObject& zoneObject = w.world.createObject("ExitZone", &exit.transform());
    auto& zone = zoneObject.add<game::detectexit>();
    w.frame();
    // The zone hides its parent, not itself, and goes out of sight along with it.
    EXPECT_FALSE(exit.activeSelf());
    // Shown again by hand, as the exit must be before anyone can walk in.
    exit.setActive(true);
    zone.onTriggerEnter(w.stranger);
    zone.onTriggerEnter(w.bodyCollider);
    EXPECT_FALSE(w.player.exitbool) << "only the main collider counts";
    zone.onTriggerEnter(w.mainCollider);
    EXPECT_TRUE(w.player.exitbool);
}

// With no parent there is nothing to hide, and the zone must not fall back on hiding itself.
TEST(detectexit, aZoneWithoutAParentHidesNothing) {
    ZoneWorld w;
    GameObject& zoneObject = w.object("ExitZone");
    zoneObject.add<game::detectexit>();
    w.frame();
    EXPECT_TRUE(zoneObject.activeSelf());
}

TEST(detectbrawls, theBodyInsideMakesPunchesBrawlPunchesUntilItLeaves) {
    ZoneWorld w;
    auto& zone = w.object("Ring").add<game::detectbrawls>();
    zone.onTriggerStay(w.mainCollider);
    EXPECT_FALSE(w.player.brawlactive);
    zone.onTriggerStay(w.bodyCollider);
    EXPECT_TRUE(w.player.brawlactive);
    // A stranger leaving must not end the brawl while the body is still inside.
    zone.onTriggerExit(w.stranger);
    EXPECT_TRUE(w.player.brawlactive);
    zone.onTriggerExit(w.bodyCollider);
    EXPECT_FALSE(w.player.brawlactive);
}

TEST(blocktasers, aProbeTouchingThePlayerTwiceTasersOnceUntilItIsShownAgain) {
    ZoneWorld w;
    // Made inactive, so the component is added while hidden and the first showing happens under
    // the test's control.
    GameObject& probe = w.inactive("Probe");
    auto& taser = probe.add<game::blocktasers>();
    // Set beforehand, so that finding it false after the showing proves the probe cleared it.
    w.player.hittaser = true;
    probe.setActive(true);
    EXPECT_FALSE(w.player.hittaser) << "showing the probe re-arms it";
    taser.onTriggerEnter(w.bodyCollider);
    EXPECT_FLOAT_EQ(w.player.hitPoints, 100.0F);
    taser.onTriggerEnter(w.mainCollider);
    // The second touch comes with the flag already set and costs nothing: 100 goes to 80, not to
    // 60. Only hiding and showing the probe again allows the next 20.
    taser.onTriggerEnter(w.mainCollider);
    EXPECT_TRUE(w.player.hittaser);
    EXPECT_FLOAT_EQ(w.player.hitPoints, 80.0F) << "40 damage, of which the player loses half, once";
    probe.setActive(false);
    probe.setActive(true);
    taser.onTriggerEnter(w.mainCollider);
    EXPECT_FLOAT_EQ(w.player.hitPoints, 60.0F);
}

struct CashCase {
    const char* name;
    int map;
    int gold;
};

class CashBundle : public ::testing::TestWithParam<CashCase> {};

TEST_P(CashBundle, theBodyTakesItOnceForTheGoldOfTheMap) {
    ZoneWorld w;
    w.set(keys::Map, GetParam().map);
    // The two gold keys start with different values, so a pickup that adds to the wrong one is
    // noticed.
    w.set(keys::Gold, 700);
    w.set(keys::GoldLevel, 100);
    GameObject& popup = w.inactive("CashPopup");
    GameObject& frame = w.world.createObject("Frame", &popup.transform());
    // The text sits two levels below the popup, and the player holds only the popup: the pickup
    // has to find the label by itself.
    GameObject& label = w.world.createObject("Text", &frame.transform());
    label.add<platform::UiText>();
    w.player.Score = Handle<GameObject>(&popup);
    GameObject& bundle = w.object("Cash");
    auto& cash = bundle.add<game::CashPickup>();
    // Taken before the pickup, because after the removal the plain reference can no longer be
    // used, while the handle can still tell that the bundle is gone.
    const Handle<GameObject> alive(&bundle);
    cash.onTriggerEnter(w.mainCollider);
    EXPECT_EQ(w.key(keys::GoldLevel), 100) << "taken by the body";
    cash.onTriggerEnter(w.bodyCollider);
    // Comes in the same frame, before the bundle is removed, and must add nothing: in the park the
    // score ends at 150, not 200.
    cash.onTriggerEnter(w.bodyCollider);
    EXPECT_EQ(w.key(keys::GoldLevel), 100 + GetParam().gold);
    EXPECT_EQ(w.key(keys::Gold), 700) << "the target stays";
    EXPECT_EQ(w.goldText.text, "Score: " + std::to_string(100 + GetParam().gold));
    EXPECT_TRUE(popup.activeSelf());
    EXPECT_EQ(*platform::shownText(label), "+" + std::to_string(GetParam().gold));
    w.frame();
    EXPECT_FALSE(alive.alive());
}

INSTANTIATE_TEST_SUITE_P(Maps, CashBundle,
                         ::testing::Values(CashCase{"park", 0, 50}, CashCase{"grandpa", 1, 100},
                                           CashCase{"mansion", 5, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

// A bundle in a drawer or behind a cupboard's two doors: walking up to the shut piece takes nothing,
// standing there while one of its pieces opens takes it; a piece that is gone shuts nothing in.
TEST(CashBundle, shutInFurnitureItIsTakenOnlyOnceADrawerOrDoorInFrontOfItIsOpen) {
    ZoneWorld w;
    w.set(keys::Map, 1);
    GameObject& left = w.object("DoorCabinet01");
    GameObject& right = w.object("DoorCabinet02");
    auto& rightDoor = right.add<game::opencommode>();
    left.add<game::opencommode>();
    GameObject& bundle = w.object("Cash");
    auto& cash = bundle.add<game::CashPickup>();
    // These pieces shut the bundle in. One of them open is enough to reach it, so the left door
    // stays shut throughout.
    cash.shutIn = {Handle<GameObject>(&left), Handle<GameObject>(&right)};
    cash.onTriggerEnter(w.bodyCollider);
    cash.onTriggerStay(w.bodyCollider);
    EXPECT_EQ(w.key(keys::GoldLevel), 0) << "both doors shut";
    // Only the flag is set; the body has been standing there since before, so the pickup must come
    // from the stay handler, not from a new entry.
    rightDoor.open = true;
    cash.onTriggerStay(w.mainCollider);
    EXPECT_EQ(w.key(keys::GoldLevel), 0) << "only the body takes it";
    cash.onTriggerStay(w.bodyCollider);
    cash.onTriggerStay(w.bodyCollider);
    EXPECT_EQ(w.key(keys::GoldLevel), 100) << "taken once, through the open door";

    GameObject& drawer = w.object("FPH_Commode_001");
    drawer.add<game::opencommode>();
    auto& hidden = w.object("Cash2").add<game::CashPickup>();
    hidden.shutIn = {Handle<GameObject>(&drawer)};
    EXPECT_FALSE(hidden.reachable());
    w.world.destroy(drawer);
    // The removal is given a frame to take effect before the handle is asked again.
    w.frame();
    EXPECT_TRUE(hidden.reachable()) << "the drawer is gone";
}

TEST(HudButton, worksItsInputForTheNextFrameAsAKeyWould) {
    ZoneWorld w;
    auto& input = w.world.addSystem(std::make_unique<platform::InputSystem>());
    auto& button = w.object("PauseButton").add<game::HudButton>();
    button.input = "pause";
    EXPECT_EQ(button.validate(), "");
    button.Press();
    // The press is not seen at once: it shows as pressed in this frame and is already let go in
    // the one after, with no release call.
    w.frame();
    EXPECT_TRUE(input.state().pressed(platform::InputButton::pause));
    w.frame();
    EXPECT_FALSE(input.state().held(platform::InputButton::pause));
    // An unknown input name must give a message; an empty one means the button is set up properly.
    button.input = "paws";
    EXPECT_NE(button.validate(), "");
}

TEST(BreathMeter, showsTheBreathLeftWhileThePlayerHoldsItUnderWater) {
    ZoneWorld w;
    auto& motor = w.playerObject.add<kit::PlayerMotor>();
    motor.holdBreathTime = 10.0F;
    GameObject& bar = w.object("BreathBar");
    // The meter is given only the bar, so it has to find this image beneath it.
    GameObject& fillObject = w.world.createObject("Fill", &bar.transform());
    auto& fill = fillObject.add<platform::UiImage>();
    // The meter sits on an object of its own, so hiding the bar does not switch off the meter that
    // must show it again.
    auto& meter = w.object("BreathMeter").add<game::BreathMeter>();
    meter.bar = Handle<GameObject>(&bar);
    w.frame();
    EXPECT_FALSE(bar.activeSelf());
    motor.holdingBreath = true;
    w.run(5.0F);
    EXPECT_TRUE(bar.activeSelf());
    // Five of the ten seconds are used, leaving half; the margin covers the breath being counted
    // frame by frame.
    EXPECT_NEAR(fill.fillAmount, 0.5F, 0.01F);
    motor.holdingBreath = false;
    w.frame();
    EXPECT_FALSE(bar.activeSelf());
    // One frame after the breath is let go the meter is full again, with no slow refill.
    EXPECT_FLOAT_EQ(meter.breath, 1.0F);
}

} // namespace
