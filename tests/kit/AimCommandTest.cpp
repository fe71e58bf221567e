// The kit's automation command `aim`: the player's view turns onto an object's centre.

#include "PlayerRigFixture.hpp"

#include "kit/KitCommands.hpp"
#include "platform/app/Automation.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace kit_test {
namespace {

class AimCommandTest : public PlayerRigFixture {
protected:
    /// Runs a script to its end, stepping frames as it asks; returns the error text (empty: none).
    std::string runScript(const std::string& text) {
        platform::Script script;
        platform::ScriptError error;
        platform::CommandTable table = platform::standardCommands();
        kit::addKitCommands(table);
        if (!platform::parseScript(text, "t.script", script, error) || !table.check(script, error)) {
            return error.text();
        }
        platform::Automation runner(world, std::move(script), std::move(table), out);
        platform::Automation::Status status = platform::Automation::Status::stepFrame;
        for (int i = 0; i < 1000 && (status = runner.advance()) == platform::Automation::Status::stepFrame; ++i) {
            world.step(kDt);
            runner.frameStepped(kDt);
        }
        return status == platform::Automation::Status::failed ? runner.error().text() : std::string{};
    }

    /// Cosine of the angle between the camera's view and the line from the camera to `point`.
    float alignment(Vec3 point) const {
        const platform::Transform& eye = camera->transform();
        return glm::dot(eye.forward(), glm::normalize(point - eye.position()));
    }

    std::ostringstream out;
};

TEST_F(AimCommandTest, turnsTheViewOntoTheCentreOfAnObjectOrOfAChildByPath) {
    makePlayer();
    platform::GameObject& target = box({4.0f, 2.0f, 9.0f}, {6.0f, 4.0f, 11.0f}, "Target");
    platform::GameObject& head = world.createObject("Head", &target.transform());
    head.transform().setLocalPosition({-9.0f, 1.0f, -14.0f});
    steps(2);

    struct Case {
        const char* script;
        Vec3 point;
    };
    const Case cases[] = {
        {"aim Target", {5.0f, 3.0f, 10.0f}},
        {"aim Target/Head", {-4.0f, 4.0f, -4.0f}},
        {"aim Target\nframes 3", {5.0f, 3.0f, 10.0f}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(runScript(c.script), "") << c.script;
        EXPECT_GT(alignment(c.point), 0.99999f) << c.script;
    }
}

TEST_F(AimCommandTest, failsNamingWhatIsMissing) {
    makePlayer();
    steps(1);
    EXPECT_EQ(runScript("aim Nobody"), "t.script:1: no active object named \"Nobody\"");
    world.destroyNow(*world.find("Player"));
    box({0.0f, 0.0f, 5.0f}, {1.0f, 1.0f, 6.0f}, "Target");
    EXPECT_EQ(runScript("aim Target"), "t.script:1: no MouseLook is active: aim turns the player's view");
}

} // namespace
} // namespace kit_test
