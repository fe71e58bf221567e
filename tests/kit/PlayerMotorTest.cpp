#include "PlayerRigFixture.hpp"

#include "kit/UnderwaterView.hpp"
#include "kit/WeaponInventory.hpp"
#include "kit/WeaponLink.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

namespace kit_test {
namespace {

using platform::InputButton;

class PlayerMotorTest : public PlayerRigFixture {};

// Each change of input is followed by 1.5 s so that the speed has settled before it is measured.
TEST_F(PlayerMotorTest, walksAtWalkSpeedAndSprintsFasterOnLevelGround) {
    makePlayer();
    seconds(0.5f);
    EXPECT_TRUE(motor->grounded);
    input().setMove({0.0f, 1.0f});
    seconds(1.5f);
    EXPECT_NEAR(flatSpeed(), motor->walkSpeed, 0.15f);
    EXPECT_TRUE(motor->moving);
    EXPECT_FALSE(motor->sprintActive);

    input().press(InputButton::sprint);
    seconds(1.5f);
    EXPECT_TRUE(motor->sprintActive);
    EXPECT_NEAR(flatSpeed(), motor->sprintSpeed, 0.2f);
    // The check above would also pass if sprintSpeed were hardly more than walkSpeed; this one
    // demands a real difference.
    EXPECT_GT(flatSpeed(), motor->walkSpeed + 1.0f);
    // Level ground holds the feet where they were: no sinking, no bouncing.
    EXPECT_NEAR(feetY(), 0.0f, 0.03f);

    input().release(InputButton::sprint);
    steps(2);
    EXPECT_FALSE(motor->sprintActive);
    // sprintStopTime is a reading of the world's clock, not a duration, so just after the release
    // it must be close to the present time.
    EXPECT_NEAR(motor->sprintStopTime, world.clock().time(), 0.05f);
}

// The sprint button is held while the player walks backwards. The sprint must not start, and the
// speed is the walk speed cut by backwardSpeedFactor. The test counts on forward-only sprinting
// being the motor's default, since it does not set it.
TEST_F(PlayerMotorTest, sprintNeedsForwardInputWhenForwardOnly) {
    makePlayer();
    seconds(0.3f);
    input().press(InputButton::sprint);
    input().setMove({0.0f, -1.0f});
    seconds(1.5f);
    EXPECT_FALSE(motor->sprintActive);
    EXPECT_NEAR(flatSpeed(), motor->walkSpeed * motor->backwardSpeedFactor, 0.15f);
}

TEST_F(PlayerMotorTest, standsStillWithoutInputAndStopsQuickly) {
    makePlayer();
    input().setMove({1.0f, 0.0f});
    seconds(1.0f);
    input().setMove({0.0f, 0.0f});
    seconds(0.3f);
    EXPECT_LT(flatSpeed(), 0.01f);
    // Taken only after the player has stopped, so the two seconds that follow measure creeping,
    // not the rest of the braking.
    const Vec3 p = player->transform().position();
    seconds(2.0f);
    EXPECT_LT(platform::distance(player->transform().position(), p), 0.01f);
}

TEST_F(PlayerMotorTest, jumpsToItsHeightAndLandsAfterTheBallisticAirTime) {
    makePlayer();
    seconds(0.5f);
    const float start = feetY();
    // Holding for 0 seconds serves as a tap in these tests, whereas press keeps a button down
    // until release.
    input().hold(InputButton::jump, 0.0f);
    float top = start;
    int airFrames = 0;
    bool left = false;
    // Counts the frames in which `jumping` is set and stops at the first one after them. `left` is
    // needed because the flag may still be clear before take-off, which would otherwise end the
    // loop at once. The limit of 200 frames ends the loop if the player never lands.
    for (int i = 0; i < 200; ++i) {
        world.step(kDt);
        top = std::max(top, feetY());
        if (motor->jumping) {
            left = true;
            ++airFrames;
        } else if (left) {
            break;
        }
    }
    const float g = 9.81f;
    // Rising to height h takes sqrt(2h / g) and falling back takes as long again, hence the factor
    // 2. A height of 1 m, for example, gives about 0.9 s.
    const float airTime = 2.0f * std::sqrt(2.0f * motor->jumpHeight / g);
    EXPECT_NEAR(top - start, motor->jumpHeight, 0.08f);
    EXPECT_NEAR(static_cast<float>(airFrames) * kDt, airTime, 0.1f);
    EXPECT_TRUE(motor->grounded);
    EXPECT_NEAR(motor->landTime, world.clock().time(), 0.1f);
}

TEST_F(PlayerMotorTest, aKickUpwardsFromOutsideLiftsThePlayerOffTheGround) {
    makePlayer();
    seconds(0.5f);
    // The kick is added to the current velocity as an outside force would do it, with no jump
    // input. At 7 m/s the feet are about 7 * 0.3 - 4.9 * 0.09 = 1.66 m up after 0.3 s, well over
    // the 1 m asked for; a motor that pressed the player back to the ground would fail here.
    body->setVelocity(body->velocity() + Vec3{0.0f, 7.0f, 0.0f});
    seconds(0.3f);
    EXPECT_GT(feetY(), 1.0f);
    EXPECT_FALSE(motor->grounded);
    seconds(2.0f);
    EXPECT_TRUE(motor->grounded);
    EXPECT_NEAR(feetY(), 0.0f, 0.03f);
}

// The 0.3 m step can be climbed and the 0.8 m kerb cannot. The waits depend on the walk speed:
// after 1.5 s the player has to be above the step, between z = 2 and 6, and after 4 s down on the
// floor again at the kerb. A clearly different walkSpeed needs different waits.
TEST_F(PlayerMotorTest, climbsAStepButNotAWall) {
    makePlayer();
    box({-2.0f, 0.0f, 2.0f}, {2.0f, 0.3f, 6.0f}, "Step");
    box({-2.0f, 0.0f, 12.0f}, {2.0f, 0.8f, 14.0f}, "Kerb");
    input().setMove({0.0f, 1.0f});
    seconds(1.5f);
    EXPECT_NEAR(feetY(), 0.3f, 0.05f) << "on the step";
    seconds(2.5f);
    EXPECT_LT(player->transform().position().z, 12.0f) << "stopped by the kerb";
    EXPECT_NEAR(feetY(), 0.0f, 0.05f);
}

TEST_F(PlayerMotorTest, walksUpAModerateSlope) {
    makePlayer();
    // A 30° ramp rising along +z from z = 2.
    platform::GameObject& ramp = world.createObject("Ramp");
    // The box is centred at floor height, so its lower half lies under the floor and the part to
    // walk on begins near the centre, at about z = 6.
    ramp.transform().setPosition({0.0f, 0.0f, 6.0f});
    ramp.transform().setRotation(platform::fromEuler(-30.0f, 0.0f, 0.0f));
    ramp.add<platform::BoxCollider>().setSize({4.0f, 0.2f, 10.0f});
    input().setMove({0.0f, 1.0f});
    seconds(2.0f);
    EXPECT_GT(feetY(), 0.8f);
    EXPECT_TRUE(motor->grounded);
    input().setMove({0.0f, 0.0f});
    seconds(0.5f);
    // The height is read half a second after the input ends, so only sliding while at rest is
    // measured.
    const float y = feetY();
    seconds(1.5f);
    EXPECT_NEAR(feetY(), y, 0.02f) << "no sliding back down";
}

// Each tap of crouch asks for a change of posture. The first lowers the player, the second is
// refused under the ceiling, and the third, after the ceiling has gone, lets the player stand.
TEST_F(PlayerMotorTest, crouchLowersCapsuleAndEyesAndStaysUnderALowCeiling) {
    makePlayer();
    seconds(0.3f);
    // Read from the capsule before crouching, so the test compares with the real standing height
    // rather than with a number of its own.
    const float standing = motor->capsule()->height();
    input().hold(InputButton::crouch, 0.0f);
    seconds(0.6f);
    EXPECT_TRUE(motor->crouched);
    EXPECT_LT(motor->capsule()->height(), standing - 0.5f);
    EXPECT_NEAR(motor->midPos, motor->crouchingCamHeight, 0.01f);
    // The camera's parent follows midPos, so it gets a wider tolerance than midPos itself.
    EXPECT_NEAR(world.find("Player/CameraParent")->transform().localPosition().y, motor->crouchingCamHeight, 0.05f);

    // A ceiling 1.4 m above the feet: no room to stand.
    box({-3.0f, 1.4f, -3.0f}, {3.0f, 1.8f, 3.0f}, "Ceiling");
    // Lets the physics take in the new box before the motor looks for room above the player.
    steps(2);
    input().hold(InputButton::crouch, 0.0f);
    seconds(0.6f);
    EXPECT_TRUE(motor->crouched);
    EXPECT_LT(motor->currentHeight(), 1.4f);

    world.destroyNow(*world.find("Ceiling"));
    input().hold(InputButton::crouch, 0.0f);
    seconds(0.6f);
    EXPECT_FALSE(motor->crouched);
    EXPECT_NEAR(motor->capsule()->height(), standing, 0.01f);
    EXPECT_NEAR(motor->midPos, motor->standingCamHeight, 0.01f);
}

TEST_F(PlayerMotorTest, goesProneAndMovesSlowly) {
    makePlayer();
    seconds(0.3f);
    input().hold(InputButton::prone, 0.0f);
    seconds(1.0f);
    EXPECT_TRUE(motor->prone);
    EXPECT_NEAR(motor->currentHeight(), motor->proneHeight, 0.01f);
    EXPECT_NEAR(motor->midPos, motor->proneCamHeight, 0.01f);
    input().setMove({0.0f, 1.0f});
    seconds(1.0f);
    EXPECT_NEAR(flatSpeed(), motor->proneSpeed, 0.1f);
    input().setMove({0.0f, 0.0f});
    // Getting up has two stages. `prone` clears within a few steps, while risingFromProne stays
    // set until midPos has climbed back to the standing camera height.
    input().hold(InputButton::prone, 0.0f);
    steps(3);
    EXPECT_FALSE(motor->prone);
    EXPECT_TRUE(motor->risingFromProne);
    EXPECT_LT(motor->midPos, motor->standingCamHeight);
    seconds(1.0f);
    EXPECT_FALSE(motor->risingFromProne);
    EXPECT_NEAR(motor->midPos, motor->standingCamHeight, 0.01f);
}

// leanAmt runs from -1 for fully left to 1 for fully right, and LeanPoint moves sideways by that
// share of leanDistance. The second wait is longer because the lean has to cross the whole range
// from 1 to -1, not just half of it.
TEST_F(PlayerMotorTest, leansThePointSideways) {
    makePlayer();
    seconds(0.3f);
    input().press(InputButton::leanRight);
    seconds(0.5f);
    EXPECT_NEAR(motor->leanAmt, 1.0f, 1e-4f);
    EXPECT_NEAR(world.find("Player/LeanPoint")->transform().localPosition().x, motor->leanDistance, 1e-3f);
    input().release(InputButton::leanRight);
    input().press(InputButton::leanLeft);
    seconds(0.8f);
    EXPECT_NEAR(motor->leanAmt, -1.0f, 1e-4f);
}

// One drop: `height` is how far the feet are above the floor at the start, and `hurts` tells
// whether landing must cause damage.
struct FallCase {
    const char* name;
    float height;
    bool hurts;
};

class FallDamage : public PlayerRigFixture, public testing::WithParamInterface<FallCase> {};

// Above the threshold the damage counts the whole height, not just the part over it: a 7 m fall
// costs 7 times fallDamageMultiplier, give or take a tenth of a metre's worth. The highest drop,
// 12 m, takes about 1.6 s, so three seconds are enough to land and to show up a second blow.
TEST_P(FallDamage, hurtsOnceOnLandingOnlyAboveTheThreshold) {
    makePlayer({0.0f, GetParam().height, 0.0f});
    seconds(3.0f);
    EXPECT_TRUE(motor->grounded);
    if (GetParam().hurts) {
        ASSERT_EQ(hub->damage.size(), 1u);
        EXPECT_NEAR(hub->damage[0], GetParam().height * motor->fallDamageMultiplier,
                    0.1f * motor->fallDamageMultiplier);
    } else {
        EXPECT_TRUE(hub->damage.empty());
    }
    EXPECT_EQ(motor->fallingDistance, 0.0f);
}

// The cases of 4.4 m and 4.6 m enclose the threshold closely, so a change of the motor's default
// threshold will usually need new heights here.
INSTANTIATE_TEST_SUITE_P(Heights, FallDamage,
                         testing::Values(FallCase{"shortDrop", 1.5f, false}, FallCase{"belowThreshold", 4.0f, false},
                                         FallCase{"justUnderThreshold", 4.4f, false},
                                         FallCase{"justOverThreshold", 4.6f, true}, FallCase{"ledge", 7.0f, true},
                                         FallCase{"roof", 12.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerMotorTest, fallDamageGrowsWithHeight) {
    makePlayer({0.0f, 7.0f, 0.0f});
    seconds(3.0f);
    ASSERT_EQ(hub->damage.size(), 1u);
    const float low = hub->damage[0];
    // The object's origin is 0.9 above its feet, so this puts the feet at 14 m. OnTeleport then
    // tells the motor that the player was moved from outside, so the second fall is measured from
    // the new place.
    player->transform().setPosition({-10.0f, 14.0f + 0.9f, 0.0f});
    motor->OnTeleport();
    seconds(3.0f);
    ASSERT_EQ(hub->damage.size(), 2u);
    EXPECT_GT(hub->damage[1], low);
}

// The parameter chooses how the volume is marked as water: true by its tag, false by layer 18.
class WaterLanding : public PlayerRigFixture, public testing::WithParamInterface<bool> {};

TEST_P(WaterLanding, neverHurtsEvenAnkleDeep) {
    // The fall lands on the floor in the same step in which it enters the volume.
    platform::GameObject& water = box({-5.0f, 0.0f, -5.0f}, {5.0f, 0.3f, 5.0f}, "Water");
    // As a trigger the volume does not hold the body up, so the player falls through it to the
    // floor.
    water.get<platform::BoxCollider>()->setTrigger(true);
    if (GetParam()) {
        water.setTag("Water");
    } else {
        water.setLayer(18);
    }
    // On dry ground a fall of 8 m would hurt, as the cases of FallDamage show. Water 0.3 m deep is
    // too shallow to swim in, so the player is grounded at the end, yet unhurt.
    makePlayer({0.0f, 8.0f, 0.0f});
    seconds(3.0f);
    EXPECT_TRUE(motor->grounded);
    EXPECT_TRUE(hub->damage.empty());
}

INSTANTIATE_TEST_SUITE_P(Volumes, WaterLanding, testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "taggedWater" : "waterLayer"); });

// The second argument leaves the hub out, so the damage of a 10 m fall has no one to receive it.
// The landing must be completed regardless.
TEST_F(PlayerMotorTest, aFallWithoutAHubStillLands) {
    makePlayer({0.0f, 10.0f, 0.0f}, false);
    seconds(3.0f);
    EXPECT_TRUE(motor->grounded);
}

class SwimTest : public PlayerRigFixture {
protected:
    /// A 10 x 3 x 10 m pool of water on the floor (surface at y = 3).
    void pool(bool byTag) {
        platform::GameObject& water = box({-5.0f, 0.0f, -5.0f}, {5.0f, 3.0f, 5.0f}, "Water");
        // A trigger can be entered; a solid box would carry the player on its top. The water is
        // then marked either by tag or by layer, since the motor has to accept both.
        water.get<platform::BoxCollider>()->setTrigger(true);
        if (byTag) {
            water.setTag("Water");
        } else {
            water.setLayer(18);
        }
    }
};

TEST_F(SwimTest, floatsAtTheSurfaceWithTheHeadOut) {
    pool(true);
    makePlayer();
    // Far longer than the test lasts, so drowning cannot disturb the check that floating causes no
    // damage.
    motor->holdBreathTime = 100.0f;
    seconds(4.0f);
    EXPECT_TRUE(motor->swimming);
    EXPECT_FALSE(motor->holdingBreath);
    // The feet hang below the surface at y = 3 by swimDepth and a further 0.25, which leaves the
    // head above the water.
    EXPECT_NEAR(feetY(), 3.0f - motor->swimDepth - 0.25f, 0.1f);
    EXPECT_TRUE(motor->lowerGunForSwim);
    EXPECT_TRUE(hub->damage.empty());
}

TEST_F(SwimTest, staysSwimmingEveryStepWhileItFloatsAndStopsOnceOutOfTheWater) {
    // A map's water: a unit box scaled to the basin.
    platform::GameObject& water = world.createObject("Water");
    water.transform().setPosition({0.0f, 1.5f, 0.0f});
    // The collider keeps its own size and the scale makes it a basin reaching from -6 to 6 in x, 0
    // to 3 in y and -3 to 3 in z. Contact with the water therefore has to respect the object's
    // scale.
    water.transform().setLocalScale({12.0f, 3.0f, 6.0f});
    water.add<platform::BoxCollider>().setTrigger(true);
    water.setTag("Water");
    makePlayer();
    motor->holdBreathTime = 100.0f;
    seconds(3.0f);
    int dry = 0;
    for (int i = 0; i < 600; ++i) { // ten seconds floating still, then swimming about
        steps(1);
        // Counts a step as dry if either flag is missing: the condition covers both flags
        // together. A single flicker in 600 steps fails the test, where a check at the end would
        // miss it.
        dry += motor->swimming && motor->inWater() ? 0 : 1;
    }
    EXPECT_EQ(dry, 0) << "steps out of the water while floating in it";
    // Lifted out and set down beside the pool: the water no longer counts.
    player->transform().setPosition({8.0f, 1.0f, 0.0f});
    // At x = 8 the player is beyond the basin's edge at 6. The notice travels as a message to the
    // player's objects here, instead of a direct call on the motor.
    world.broadcastMessage(*player, "OnTeleport");
    seconds(1.0f);
    EXPECT_FALSE(motor->inWater());
    EXPECT_FALSE(motor->swimming);
}

// The water's surface is at 2.8 and the edge's top at 3.0. Swimming forward alone must not get the
// player over it, which the check at x < 5 proves first; only the tap of jump with forward still
// held does.
TEST_F(SwimTest, aJumpAtTheSurfaceHeavesTheSwimmerOutOverAnEdgeAboveTheWater) {
    // A basin's water 2.8 m deep and, beyond its east end, the ground 0.2 m above the water.
    platform::GameObject& water = box({-5.0f, 0.0f, -5.0f}, {5.0f, 2.8f, 5.0f}, "Water");
    water.get<platform::BoxCollider>()->setTrigger(true);
    water.setTag("Water");
    box({5.0f, 0.0f, -5.0f}, {10.0f, 3.0f, 5.0f}, "Edge");
    makePlayer({3.5f, 1.0f, 0.0f});
    player->transform().setRotation(platform::fromEuler(0.0f, 90.0f, 0.0f)); // facing the edge
    seconds(3.0f);
    ASSERT_TRUE(motor->swimming);
    input().setMove({0.0f, 1.0f});
    seconds(1.0f);
    EXPECT_LT(player->transform().position().x, 5.0f) << "held back by the basin's end";
    input().hold(InputButton::jump, 0.0f);
    seconds(1.0f);
    // Forward is let go once the player is out, so that the last wait ends with it standing on the
    // edge at height 3 instead of walking on.
    input().setMove({0.0f, 0.0f});
    seconds(1.5f);
    EXPECT_FALSE(motor->swimming);
    EXPECT_TRUE(motor->grounded);
    EXPECT_GT(player->transform().position().x, 5.5f) << "out on the ground";
    EXPECT_NEAR(feetY(), 3.0f, 0.05f);
    EXPECT_TRUE(hub->damage.empty());
}

// While swimming, crouch held down dives and jump held down rises. Each is released before the
// other is pressed, and the depth is compared with the height at which the player floated.
TEST_F(SwimTest, waterOnLayer18CountsAndJumpSwimsUp) {
    pool(false);
    makePlayer();
    seconds(4.0f);
    ASSERT_TRUE(motor->swimming);
    const float floating = feetY();
    input().press(InputButton::crouch);
    seconds(1.5f);
    EXPECT_LT(feetY(), floating - 0.8f) << "dived";
    EXPECT_TRUE(motor->holdingBreath);
    input().release(InputButton::crouch);
    input().press(InputButton::jump);
    seconds(1.5f);
    EXPECT_FALSE(motor->holdingBreath);
}

// The breath lasts 3 s. After 2.5 s no damage may have come yet; by 5.7 s, less the time the dive
// took, there have been two or three blows, one a second, each of exactly drownDamage.
TEST_F(SwimTest, drownsAfterTheBreathTimeWithDamageEverySecond) {
    pool(true);
    makePlayer();
    motor->holdBreathTime = 3.0f;
    input().press(InputButton::crouch); // stay down at the bottom
    seconds(1.0f);
    ASSERT_TRUE(motor->holdingBreath);
    seconds(1.5f);
    EXPECT_FALSE(motor->drowning);
    EXPECT_TRUE(hub->damage.empty());
    seconds(3.2f); // about 4.7 s under water: damage at 3, 4 and 5 s... minus the dive
    EXPECT_TRUE(motor->drowning);
    EXPECT_GE(hub->damage.size(), 2u);
    EXPECT_LE(hub->damage.size(), 3u);
    for (float d : hub->damage) {
        EXPECT_FLOAT_EQ(d, motor->drownDamage);
    }
    const std::size_t before = hub->damage.size();
    input().release(InputButton::crouch);
    input().press(InputButton::jump);
    seconds(2.0f);
    EXPECT_FALSE(motor->holdingBreath);
    EXPECT_FALSE(motor->drowning);
    // The rise takes a moment in which one more blow may still fall, hence the one allowed. Beyond
    // that, coming up for air must end the damage.
    EXPECT_LE(hub->damage.size(), before + 1);
}

TEST_F(SwimTest, theViewTurnsToWaterUnderTheSurfaceAndTheScenesLookComesBack) {
    platform::RenderSystem& render = world.addSystem(std::make_unique<platform::RenderSystem>());
    platform::RenderSettings scene;
    scene.fog = false;
    scene.ambient = {0.5f, 0.45f, 0.4f, 1.0f};
    scene.skyTop = {0.2f, 0.3f, 0.6f, 1.0f};
    // The scene's look is set before the player and its view exist, with fog off and distinct
    // colours, so a value left over from the water would be noticed.
    render.settings() = scene;
    pool(true);
    makePlayer();
    auto& view = player->add<kit::UnderwaterView>();
    motor->holdBreathTime = 100.0f;
    seconds(3.0f);
    ASSERT_TRUE(motor->swimming);
    // Being in the water is not enough for the water look: with the head out the scene's fog
    // setting has to stay as it was.
    EXPECT_FALSE(view.underwater()) << "floating with the head out";
    EXPECT_FALSE(render.settings().fog);

    input().press(InputButton::crouch);
    seconds(1.5f);
    ASSERT_TRUE(motor->holdingBreath);
    EXPECT_TRUE(view.underwater());
    EXPECT_TRUE(render.settings().fog);
    EXPECT_FLOAT_EQ(render.settings().fogEnd, view.fogEnd);
    EXPECT_FLOAT_EQ(render.settings().fogColor.g, view.fogColor.g);
    EXPECT_FLOAT_EQ(render.settings().ambient.b, view.ambient.b);

    input().release(InputButton::crouch);
    input().press(InputButton::jump);
    seconds(1.5f);
    ASSERT_FALSE(motor->holdingBreath);
    EXPECT_FALSE(view.underwater());
    EXPECT_FALSE(render.settings().fog);
    EXPECT_FLOAT_EQ(render.settings().ambient.r, scene.ambient.r);
    EXPECT_FLOAT_EQ(render.settings().skyTop.b, scene.skyTop.b);

    // Switched off under water (the player dies there, a level ends): the scene's look comes back.
    input().release(InputButton::jump);
    input().press(InputButton::crouch);
    seconds(1.5f);
    ASSERT_TRUE(view.underwater());
    // No step is run between this call and the checks, so switching the component off must itself
    // put the scene's look back.
    view.setEnabled(false);
    EXPECT_FALSE(render.settings().fog);
    EXPECT_FLOAT_EQ(render.settings().ambient.g, scene.ambient.g);
}

} // namespace
} // namespace kit_test

namespace kit_test {
namespace {

/// A weapon that counts the motor's reload requests.
class ReloadProbe : public kit::WeaponLink {
public:
    int checks = 0;
    void InitializeWeapon() override {}
    // Returns true as a weapon does that has begun to reload, and counts the call, so a test can
    // tell both whether and how often the motor asked.
    bool CheckForReload() override {
        ++checks;
        return true;
    }
};

// Hangs an inventory with one carried weapon under the player's camera, so that the motor has a
// current weapon to send its reload requests to.
class SprintReloadTest : public PlayerRigFixture {
protected:
    void SetUp() override {
        makePlayer();
        platform::GameObject& rigObject = world.createObject("WeaponRig", &camera->transform());
        auto& inventory = rigObject.add<kit::WeaponInventory>();
        platform::GameObject& gun = world.createObject("Gun", &rigObject.transform());
        probe = &gun.add<ReloadProbe>();
        probe->haveWeapon = true;
        // Position 0 is left empty and the gun is number 1. It was marked as carried before this,
        // because the second that follows is when the inventory draws it.
        inventory.weaponOrder = {nullptr, &gun};
        seconds(1.0f);
        // Without this check, a motor that had not found the weapon would pass the later
        // expectation of 0 calls for the wrong reason.
        ASSERT_EQ(motor->currentWeapon(), static_cast<kit::WeaponLink*>(probe));
    }

    ReloadProbe* probe = nullptr;
};

// A reload press during a sprint is remembered and passed on once when the sprint ends: the count
// goes from 0 to 1. The second sprint shows that the request was cleared when served, since the
// count stays at 1.
TEST_F(SprintReloadTest, aReloadAskedForDuringASprintIsStartedWhenTheSprintEnds) {
    input().setMove({0.0f, 1.0f});
    input().press(InputButton::sprint);
    seconds(0.5f);
    ASSERT_TRUE(motor->sprintActive);
    input().hold(InputButton::reload, 0.0f);
    seconds(0.5f);
    EXPECT_EQ(probe->checks, 0) << "not while the sprint lasts";
    input().release(InputButton::sprint);
    seconds(0.3f);
    EXPECT_EQ(probe->checks, 1);
    input().press(InputButton::sprint);
    seconds(0.5f);
    input().release(InputButton::sprint);
    seconds(0.3f);
    EXPECT_EQ(probe->checks, 1) << "a sprint without a reload press asks nothing";
}

// The checks at 0.3 s fall in mid-jump, and the wait of 1.5 s between them covers the landing. The
// second jump differs only in the weapon's canJumpZoom, so the flag alone decides.
TEST_F(SprintReloadTest, zoomIsBlockedInTheAirUnlessTheWeaponAllowsIt) {
    input().hold(InputButton::jump, 0.0f);
    seconds(0.3f);
    EXPECT_TRUE(motor->zoomBlocked);
    seconds(1.5f);
    EXPECT_FALSE(motor->zoomBlocked);
    probe->canJumpZoom = true;
    input().hold(InputButton::jump, 0.0f);
    seconds(0.3f);
    EXPECT_FALSE(motor->zoomBlocked);
}

/// The hub: notes, in its own step, whether the motor hides the weapon.
class HideReader : public DamageLog {
public:
    kit::PlayerMotor* motor = nullptr;
    std::vector<bool> seen;
    // Reads the flag when the hub's own turn comes, so each step adds one entry with what the hub
    // would act on in that frame.
    void update() override { seen.push_back(motor->hideWeapon); }
};

/// A weapon that asks the motor to hide it every frame it wants to be hidden.
class HidingWeapon : public kit::WeaponLink {
public:
    kit::PlayerMotor* motor = nullptr;
    bool wantsHidden = false;
    void InitializeWeapon() override {}
    bool CheckForReload() override { return false; }
    // Only ever sets the flag and never clears it. It relies on the motor clearing it earlier in
    // the same frame; if the motor ran later, the request would be wiped out before the hub saw
    // it.
    void update() override {
        if (wantsHidden) {
            motor->hideWeapon = true;
        }
    }
};

TEST_F(PlayerMotorTest, theHubSeesTheWeaponHiddenInTheFrameItIsHidden) {
    // The fixture's hub is left out because HideReader, added below, takes its place.
    makePlayer({0.0f, 0.0f, 0.0f}, false);
    // Joined in the order that would let the hub run first without an execution order.
    auto& reader = player->add<HideReader>();
    reader.motor = motor;
    auto& weapon = world.createObject("Gun").add<HidingWeapon>();
    weapon.motor = motor;
    // Motor first, then weapon, then hub: the expectations below hold only in this order, so a
    // change to it stops the test here with a clear cause.
    ASSERT_LT(motor->executionOrder(), weapon.executionOrder());
    ASSERT_LT(weapon.executionOrder(), reader.executionOrder());
    steps(2);

    struct Frame {
        bool wantsHidden;
        bool climbing;
        bool hidden;
    };
    // The first frame hides on the weapon's request and the second shows that it does not carry
    // over. The third hides for climbing alone, and the fourth is clear again.
    const Frame frames[] = {{true, false, true}, {false, false, false}, {false, true, true}, {false, false, false}};
    for (const Frame& f : frames) {
        weapon.wantsHidden = f.wantsHidden;
        motor->lowerGunForClimb = f.climbing;
        reader.seen.clear();
        steps(1);
        ASSERT_EQ(reader.seen.size(), 1U);
        EXPECT_EQ(reader.seen[0], f.hidden) << "asked " << f.wantsHidden << ", climbing " << f.climbing;
    }
}

// Checks that the order stored in the type registry is the motor's own constant, and that the
// constants keep the motor before the weapons and the weapons below 0.
TEST(PlayerMotorOrder, theMotorIsRegisteredToRunBeforeWeaponsAndTheHub) {
    const platform::TypeRegistry types = playerTypes();
    const platform::TypeInfo* motor = types.find("PlayerMotor");
    ASSERT_NE(motor, nullptr);
    EXPECT_EQ(motor->executionOrder, kit::PlayerMotor::kExecutionOrder);
    EXPECT_LT(kit::PlayerMotor::kExecutionOrder, kit::WeaponLink::kExecutionOrder);
    EXPECT_LT(kit::WeaponLink::kExecutionOrder, 0);
}

} // namespace
} // namespace kit_test
