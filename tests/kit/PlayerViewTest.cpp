/*
 * Drives the player's view, input and teleporting through a stepped world and checks the result
 * after a known number of 0.02 s frames. A test that needs the player calls makePlayer first,
 * because the fixture's component pointers are null until then. It sets input on the scripted
 * device and steps the world so that the mapper, look, motor and rig can act on it. Teleport tests
 * feed script text to an Automation runner that shares this world, and settings tests install
 * AppServices before the player is loaded.
 */
#include "PlayerRigFixture.hpp"

#include "platform/app/Automation.hpp"
#include "platform/app/Script.hpp"
#include "platform/core/Log.hpp"

#include <gmock/gmock.h>

#include <cmath>
#include <sstream>

namespace kit_test {
namespace {

using platform::InputButton;
using testing::HasSubstr;

class PlayerViewTest : public PlayerRigFixture {
protected:
    // Compares positions in the world, so it tells where the camera really ended up, independently
    // of the rig's own distance fields.
    float cameraDistance() const {
        return platform::distance(camera->transform().position(), camera->transform().parent()->position());
    }
};

TEST_F(PlayerViewTest, firstPersonKeepsTheCameraAtTheEyes) {
    makePlayer();
    seconds(0.5f);
    EXPECT_FALSE(rig->thirdPerson);
    EXPECT_LT(cameraDistance(), 1e-4f);
    EXPECT_EQ(rig->zoomDistance + rig->currentDistance, 0.0f);
    EXPECT_EQ(rig->playerObj.get(), player);
    // The rig gets to the hub through playerObj, which the scene text points at the player;
    // makePlayer adds the hub only after the scene has loaded.
    EXPECT_EQ(rig->playerLink(), static_cast<kit::PlayerLink*>(hub));
}

TEST_F(PlayerViewTest, thirdPersonSitsBehindAndIsPulledInByAWall) {
    makePlayer();
    seconds(0.2f);
    rig->ToggleView();
    EXPECT_TRUE(rig->thirdPerson);
    EXPECT_TRUE(rig->rotating);
    // No step runs between the toggle and this check, so the clock still reads the moment of the
    // switch.
    EXPECT_NEAR(rig->camModeSwitchedTime, world.clock().time(), 1e-4f);
    seconds(1.5f);
    EXPECT_FALSE(rig->rotating);
    const float full = rig->thirdPersonDistance;
    EXPECT_NEAR(rig->zoomDistance + rig->currentDistance, full, 0.02f);
    // The rig's two distance fields add up to thirdPersonDistance, yet the camera is farther from
    // the eyes than that, so the sum is not the camera's real distance.
    EXPECT_GT(cameraDistance(), full);
    // Behind the player: the camera is on the far side of the eyes from where the player looks.
    const Vec3 toCamera = camera->transform().position() - camera->transform().parent()->position();
    // With yaw 0 the player's forward z is 1, so the product is negative only when the camera lies
    // on the negative z side of the eyes.
    EXPECT_LT(platform::rotate(player->transform().rotation(), {0.0f, 0.0f, 1.0f}).z * toCamera.z, 0.0f);

    // A wall 1 m behind the player: the camera comes in front of it at once.
    box({-4.0f, 0.0f, -1.3f}, {4.0f, 4.0f, -1.0f}, "Wall");
    // Coming in gets two steps, 0.04 s, while moving back out below gets 2 s. The eyes are at z =
    // 0 and the wall's near face at z = -1, so the camera must end less than 1 m away and more
    // than half its radius clear of that face.
    steps(2);
    EXPECT_LT(cameraDistance(), 1.0f);
    EXPECT_GT(camera->transform().position().z, -1.0f + rig->cameraRadius * 0.5f);

    world.destroyNow(*world.find("Wall"));
    seconds(2.0f);
    EXPECT_NEAR(rig->zoomDistance + rig->currentDistance, full, 0.02f);

    rig->ToggleView();
    seconds(1.0f);
    EXPECT_FALSE(rig->thirdPerson);
    EXPECT_LT(cameraDistance(), 0.01f);
}

TEST_F(PlayerViewTest, lookTurnsTheBodyAndPitchesTheCameraParentWithinLimits) {
    makePlayer();
    steps(1);
    input().look({30.0f, 0.0f});
    steps(1);
    EXPECT_NEAR(player->transform().eulerAngles().y, 30.0f, 0.01f);
    EXPECT_GT(look->horizontalTurnRate, 0.0f);
    // Pitch is clamped, not wrapped: 500 stops at 89, and -1000 from there would give -911 but
    // stops at -89. Positive rotationY looks up.
    input().look({0.0f, 500.0f});
    steps(1);
    EXPECT_FLOAT_EQ(look->rotationY, 89.0f);
    input().look({0.0f, -1000.0f});
    steps(1);
    EXPECT_FLOAT_EQ(look->rotationY, -89.0f);
    // The camera parent looks down: its forward points below the horizon.
    EXPECT_LT(world.find("Player/CameraParent")->transform().forward().y, -0.99f);
}

// Recoil is handed over to the look angles as it decays: after 50 frames the 3 and 1 degrees sit
// in rotationY and rotationX, and nothing springs back.
TEST_F(PlayerViewTest, recoilClimbsTheViewAndDecays) {
    makePlayer();
    steps(1);
    look->recoilY = 3.0f;
    look->recoilX = 1.0f;
    seconds(1.0f);
    EXPECT_NEAR(look->rotationX, 1.0f, 0.01f);
    EXPECT_NEAR(look->rotationY, 3.0f, 0.01f);
    EXPECT_NEAR(player->transform().eulerAngles().y, 1.0f, 0.01f);
    EXPECT_NEAR(look->recoilY, 0.0f, 1e-3f);
}

TEST_F(PlayerViewTest, aLookStickTurnsAtARate) {
    makePlayer();
    steps(1);
    input().setLookStick({1.0f, 0.0f});
    seconds(0.5f);
    // The stick is a rate in degrees per second, so 25 frames give half of stickYawSpeed; the
    // tolerance equals 0.05 s of turning, or two and a half frames.
    EXPECT_NEAR(player->transform().eulerAngles().y, look->stickYawSpeed * 0.5f, look->stickYawSpeed * 0.05f);
}

TEST_F(PlayerViewTest, pressedFlagsLastExactlyOneFrameAndHeldFlagsWhileDown) {
    makePlayer();
    steps(1);
    input().press(InputButton::jump);
    input().press(InputButton::fire);
    // A hold of zero seconds must still be seen by one frame, while the two presses above stay
    // down until they are released.
    input().hold(InputButton::weapon3, 0.0f);
    steps(1);
    EXPECT_TRUE(mapper->jumpPress);
    EXPECT_TRUE(mapper->jumpHold);
    EXPECT_TRUE(mapper->firePress);
    EXPECT_TRUE(mapper->fireHold);
    EXPECT_EQ(mapper->selectWeapon, 3);
    mapper->refresh(); // a second read in the same frame changes nothing
    EXPECT_TRUE(mapper->jumpPress);
    // The buttons are still down in this second frame, so the hold flags remain while the press
    // flags and the weapon choice clear.
    steps(1);
    EXPECT_FALSE(mapper->jumpPress);
    EXPECT_TRUE(mapper->jumpHold);
    EXPECT_FALSE(mapper->firePress);
    EXPECT_TRUE(mapper->fireHold);
    EXPECT_EQ(mapper->selectWeapon, 0);
    input().release(InputButton::jump);
    steps(1);
    EXPECT_FALSE(mapper->jumpHold);
    EXPECT_FALSE(mapper->jumpPress);
}

// An axis inside the dead zone reads exactly 0, and one outside it passes unscaled: 0.6 stays 0.6.
// The motor sees the mapper's value within the same step.
TEST_F(PlayerViewTest, theMoveAxesHaveADeadZone) {
    makePlayer();
    input().setMove({0.05f, 0.6f});
    steps(1);
    EXPECT_EQ(mapper->moveX, 0.0f);
    EXPECT_FLOAT_EQ(mapper->moveY, 0.6f);
    EXPECT_FLOAT_EQ(motor->inputY, 0.6f);
}

// ---- teleport -----------------------------------------------------------------------------

class TeleportTest : public PlayerRigFixture {
protected:
    TeleportTest() { quietLog(false); }
    ~TeleportTest() override { quietLog(true); }

    // The log configuration is shared by the whole process, so the destructor has to turn stderr
    // back on for the tests that follow.
    static void quietLog(bool toStderr) {
        platform::log::Config config;
        config.toStderr = toStderr;
        config.toFile = false;
        platform::log::init(config);
    }

    // Runs a script to its end against the fixture's world and returns the final status; error, if
    // given, receives the text of what went wrong.
    platform::Automation::Status run(const std::string& text, std::string* error = nullptr) {
        platform::Script script;
        platform::ScriptError e;
        // A script that does not parse or check is reported as failed before the world takes a
        // step.
        if (!platform::parseScript(text, "t.script", script, e) || !platform::standardCommands().check(script, e)) {
            if (error != nullptr) {
                *error = e.text();
            }
            return platform::Automation::Status::failed;
        }
        platform::Automation runner(world, std::move(script), platform::standardCommands(), out);
        platform::Automation::Status status;
        int frames = 0;
        // The runner asks for a frame, the world steps, and the runner is told how much time
        // passed. The cap of 10000 frames, 200 s of game time, ends a script that never finishes;
        // stepFrame is then returned, so a test expecting finished fails.
        while ((status = runner.advance()) == platform::Automation::Status::stepFrame && frames++ < 10000) {
            world.step(kDt);
            runner.frameStepped(kDt);
        }
        if (error != nullptr) {
            *error = runner.error().text();
        }
        return status;
    }

    std::ostringstream out;
};

TEST_F(TeleportTest, movesThePlayerAndItsBodyAndSetsTheYaw) {
    makePlayer();
    input().setMove({0.0f, 1.0f});
    seconds(1.0f);
    input().setMove({0.0f, 0.0f});
    steps(1); // the motor has taken the released stick
    // The stick is released but the body must still be moving here, or the later check that
    // teleporting clears the momentum would prove nothing.
    ASSERT_GT(flatSpeed(), 2.0f);
    std::string error;
    ASSERT_EQ(run("teleport 5 0.9 -3 90\nframes 1\n", &error), platform::Automation::Status::finished) << error;
    EXPECT_NEAR(player->transform().position().x, 5.0f, 0.02f);
    EXPECT_NEAR(player->transform().position().z, -3.0f, 0.02f);
    EXPECT_NEAR(player->transform().eulerAngles().y, 90.0f, 0.01f);
    // The look holds its own yaw in rotationX, so it must agree with the body; the last check, a
    // second later, would catch the look turning the player back.
    EXPECT_NEAR(look->rotationX, 90.0f, 0.01f);
    EXPECT_LT(flatSpeed(), 0.01f) << "the walk's momentum is gone";
    seconds(1.0f);
    EXPECT_NEAR(player->transform().position().x, 5.0f, 0.05f) << "it stays there";
    EXPECT_NEAR(player->transform().eulerAngles().y, 90.0f, 0.01f);
}

TEST_F(TeleportTest, aTeleportUpHighStartsAFreshFall) {
    makePlayer();
    seconds(0.5f);
    std::string error;
    // The height is that of the player's origin, 0.9 m above its feet, so 2.4 puts the feet 1.5 m
    // above the floor.
    ASSERT_EQ(run("teleport 0 2.4 0\nwait 2\n", &error), platform::Automation::Status::finished) << error;
    EXPECT_TRUE(motor->grounded);
    EXPECT_TRUE(hub->damage.empty()) << "a 1.5 m drop does not hurt";
}

TEST_F(TeleportTest, failsWithoutAPlayerAndRefusesBadNumbers) {
    std::string error;
    EXPECT_EQ(run("teleport 1 2 3\n", &error), platform::Automation::Status::failed);
    EXPECT_THAT(error, HasSubstr("tagged \"Player\""));
    // There is still no player, so getting the complaint about the number shows that arguments are
    // read before the player is looked up.
    EXPECT_EQ(run("teleport 1 two 3\n", &error), platform::Automation::Status::failed);
    EXPECT_THAT(error, HasSubstr("expected metres"));
}

} // namespace
} // namespace kit_test

#include "kit/FootstepSounds.hpp"
#include "platform/app/AppServices.hpp"
#include "platform/audio/AudioSource.hpp"

namespace kit_test {
namespace {

class SettingsTest : public PlayerRigFixture {
protected:
    // The base class has already built the world, and makePlayer has not run yet, so the settings
    // are in place before any player component exists.
    SettingsTest() {
        platform::AppServicesConfig config;
        config.settings = nlohmann::json::parse(
            R"({"controls": {"mouseSensitivity": 2.0, "invertY": true}, "video": {"fieldOfView": 80}})");
        world.addSystem(std::make_unique<platform::AppServices>(std::move(config)));
    }
};

TEST_F(SettingsTest, sensitivityInvertAndFieldOfViewComeFromTheSettings) {
    makePlayer();
    steps(1);
    input().look({10.0f, 5.0f});
    steps(1);
    // Sensitivity 2 turns a look of 10 into 20 degrees of yaw, and a look of 5 into 10 degrees of
    // pitch, negated by invertY.
    EXPECT_NEAR(player->transform().eulerAngles().y, 20.0f, 0.01f);
    EXPECT_NEAR(look->rotationY, -10.0f, 0.01f);
    EXPECT_FLOAT_EQ(rig->camera()->fieldOfView, 80.0f);
}

// The same look input as in the settings test, now with sensitivity 1 and no inversion, and the
// field of view taken from the rig's own value.
TEST_F(PlayerViewTest, withoutAppServicesTheDefaultsApply) {
    makePlayer();
    steps(1);
    input().look({10.0f, 5.0f});
    steps(1);
    EXPECT_NEAR(player->transform().eulerAngles().y, 10.0f, 0.01f);
    EXPECT_NEAR(look->rotationY, 5.0f, 0.01f);
    EXPECT_FLOAT_EQ(rig->camera()->fieldOfView, rig->fieldOfView);
}

TEST_F(PlayerViewTest, footstepsPlayOncePerStrideOnlyWhileWalking) {
    makePlayer();
    platform::GameObject& feet = world.createObject("Footsteps", &player->transform());
    feet.add<platform::AudioSource>().playOnEnable = false;
    auto& steps_ = feet.add<kit::FootstepSounds>();
    steps_.stoneSteps = {{"clip", "step_stone_1"}, {"clip", "step_stone_2"}};
    seconds(1.0f);
    EXPECT_EQ(steps_.stepsPlayed, 0);
    input().setMove({0.0f, 1.0f});
    // About 16 m with 7 or 8 steps means a stride of roughly 2 m.
    seconds(4.2f); // about 16 m
    const int walked = steps_.stepsPlayed;
    EXPECT_GE(walked, 7);
    EXPECT_LE(walked, 8);
    input().setMove({0.0f, 0.0f});
    seconds(2.0f);
    // One more step is allowed, since the player may finish a stride while slowing down.
    EXPECT_LE(steps_.stepsPlayed, walked + 1);
}

} // namespace
} // namespace kit_test
