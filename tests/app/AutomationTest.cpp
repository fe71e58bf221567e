#include "AppTestSupport.hpp"
#include "DemoRoom.hpp"

#include "platform/app/Automation.hpp"
#include "platform/app/Events.hpp"
#include "platform/core/Log.hpp"
#include "platform/store/KeyStore.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

using platform::Automation;
using testing::HasSubstr;

constexpr float kDt = 1.0f / 60.0f;

struct RunResult {
    Automation::Status status = Automation::Status::failed;
    std::int64_t frames = 0;
    std::string error;
};

// The Room scene in a fresh world, and a runner driven the way a backend drives it.
class AutomationTest : public testing::Test {
protected:
    // The runs' own log lines would clutter the test output.
    AutomationTest() {
        app_test::initTestLog(false);
        app_test::kRoomScenes.applyTo(world.scenes());
        world.scenes().setLoader(app_test::loadRoom);
        EXPECT_TRUE(world.loadSceneNow("Room"));
    }

    ~AutomationTest() override { app_test::initTestLog(true); }

    RunResult run(const std::string& text, float dt = kDt, std::ostream* recording = nullptr) {
        platform::Script script;
        platform::ScriptError error;
        RunResult result;
        if (!platform::parseScript(text, "t.script", script, error) ||
            !platform::standardCommands().check(script, error)) {
            ADD_FAILURE() << error.text();
            return result;
        }
        Automation runner(world, std::move(script), platform::standardCommands(), out);
        runner.setRecording(recording);
        while ((result.status = runner.advance()) == Automation::Status::stepFrame && result.frames < 100000) {
            world.step(dt);
            runner.frameStepped(dt);
            ++result.frames;
        }
        result.error = runner.error().text();
        return result;
    }

    platform::TypeRegistry types = app_test::demoTypes();
    platform::World world{platform::WorldConfig{1, &types, nullptr}};
    std::ostringstream out;
};

struct WaitCase {
    const char* label;
    const char* script;
    float dt;
    std::int64_t frames;
};

class AutomationWaits : public AutomationTest, public testing::WithParamInterface<WaitCase> {};

TEST_P(AutomationWaits, stepTheFramesTheirTimeTakes) {
    const RunResult r = run(GetParam().script, GetParam().dt);
    EXPECT_EQ(r.status, Automation::Status::finished) << r.error;
    EXPECT_EQ(r.frames, GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutomationWaits,
    testing::Values(WaitCase{"oneSecond", "wait 1", kDt, 60}, WaitCase{"halfSecond", "wait 0.5", kDt, 30},
                    WaitCase{"lessThanAFrame", "wait 0.001", kDt, 1},
                    WaitCase{"belowTheRoundingTolerance", "wait 0.0000001", kDt, 1}, WaitCase{"zero", "wait 0", kDt, 0},
                    WaitCase{"roundingDownwardFrames", "wait 1.4", 0.7f, 2}, WaitCase{"frames", "frames 3", kDt, 3},
                    WaitCase{"waitsAddUp", "frames 2\nwait 0.1\nframes 0", 0.05f, 4}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(AutomationTest, setGetAndExpectWorkOnTheStore) {
    const RunResult r = run("set \"Bonus Points\" -7\nget \"Bonus Points\"\nexpect \"Bonus Points\" -7\nget Unset");
    EXPECT_EQ(r.status, Automation::Status::finished) << r.error;
    EXPECT_EQ(out.str(), "Bonus Points=-7\nUnset=0\n");
    EXPECT_EQ(world.store().getInt("Bonus Points"), -7);
}

TEST_F(AutomationTest, fieldWithoutAnObjectReadsTheFirstActiveObjectWithTheComponent) {
    // Hidden comes first in the scene but is inactive; its interval is 5.
    const RunResult r = run("field DemoCounter.interval\nfield DemoCounter.key Counter");
    EXPECT_EQ(r.status, Automation::Status::finished) << r.error;
    EXPECT_EQ(out.str(), "DemoCounter.interval=1\nDemoCounter.key=DemoCount\n");
}

TEST_F(AutomationTest, callRunsTheOperationOnTheComponent) {
    const RunResult r = run("wait 2.5\nexpect DemoCount 2\ncall DemoCounter.Reset\nget DemoCount\n"
                            "expect-field DemoCounter.count 0 Counter\nframes 61\nexpect DemoCount 1");
    EXPECT_EQ(r.status, Automation::Status::finished) << r.error;
    EXPECT_EQ(out.str(), "DemoCount=0\n");
}

TEST_F(AutomationTest, posPrintsTheWorldPositionWithThreeDecimals) {
    const RunResult r = run("pos Marker\npos Probe");
    EXPECT_EQ(r.status, Automation::Status::finished) << r.error;
    EXPECT_EQ(out.str(), "Marker=1.000 2.500 1.750\nProbe=0.000 1.235 -2.500\n");
}

TEST_F(AutomationTest, loadChangesTheSceneAtTheEndOfTheNextFrame) {
    world.store().setInt("Kept", 3);
    const RunResult r = run("load Room\nexpect-scene Room\nexpect Kept 3");
    EXPECT_EQ(r.status, Automation::Status::finished) << r.error;
    EXPECT_EQ(r.frames, 1);
}

TEST_F(AutomationTest, aLoadThatFailsStopsTheRunAtTheLoadLine) {
    const RunResult r = run("load Broken\nget K");
    EXPECT_EQ(r.status, Automation::Status::failed);
    EXPECT_EQ(r.error, "t.script:1: scene \"Broken\" did not load (the log above says why)");
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(world.scenes().activeSceneName(), "Room");
}

TEST_F(AutomationTest, quitEndsTheScriptAtOnce) {
    const RunResult r = run("quit\nget K");
    EXPECT_EQ(r.status, Automation::Status::quit);
    EXPECT_EQ(out.str(), "");
}

struct FailureCase {
    const char* label;
    const char* script;
    const char* error;
};

class AutomationFails : public AutomationTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(AutomationFails, withTheLineAndTheReason) {
    const RunResult r = run(GetParam().script);
    EXPECT_EQ(r.status, Automation::Status::failed);
    EXPECT_EQ(r.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AutomationFails,
    testing::Values(
        FailureCase{"expectedKey", "set K 1\nexpect K 2", "t.script:2: expected K=2, the store holds 1"},
        FailureCase{"unknownType", "field Nope.x", "t.script:1: no component type named \"Nope\" is registered"},
        FailureCase{"unknownField", "field DemoCounter.speed",
                    "t.script:1: DemoCounter has no field \"speed\" (fields: interval, key, count, lastRoll)"},
        FailureCase{"objectWithoutComponent", "field DemoCounter.count Marker",
                    "t.script:1: object \"Marker\" has no DemoCounter component"},
        FailureCase{"inactiveObject", "field DemoCounter.count Hidden",
                    "t.script:1: no active object named \"Hidden\""},
        FailureCase{"unknownOperation", "call DemoCounter.Jump",
                    "t.script:1: DemoCounter has no operation \"Jump\" (operations: Reset)"},
        FailureCase{"missingObjectPos", "pos Nobody", "t.script:1: no active object named \"Nobody\""},
        FailureCase{"otherScene", "expect-scene Other", "t.script:1: expected scene Other, the active scene is Room"},
        FailureCase{"unknownScene", "load Nowhere",
                    "t.script:1: unknown scene \"Nowhere\" (known scenes: Room, Broken)"},
        FailureCase{"fieldValue", "frames 1\nexpect-field DemoCounter.count 3",
                    "t.script:2: expected DemoCounter.count=3, found 0"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(AutomationTest, recordsCommandsWithTheirFramesButNotThePacing) {
    std::ostringstream recording;
    const RunResult r = run("set \"A B\" 1\nwait 0.05\nrealtime off\nget \"A B\"\nframes 2\nquit", kDt, &recording);
    EXPECT_EQ(r.status, Automation::Status::quit) << r.error;
    EXPECT_EQ(recording.str(), "0 set \"A B\" 1\n3 get \"A B\"\n5 quit\n");
}

// ---- events ----------------------------------------------------------------------------

class EventsTest : public AutomationTest {
protected:
    EventsTest() { app_test::initTestLog(false, platform::log::Level::debug); }
};

TEST_F(EventsTest, printSceneLoadsAndLogMessagesFromInfoUp) {
    std::ostringstream events;
    {
        platform::EventPrinter printer(world, events);
        world.loadSceneNow("Room");
        platform::log::debug("not an event");
        platform::log::info("two\nlines");
        platform::log::error("bad");
        printer.quit();
    }
    world.loadSceneNow("Room");
    platform::log::info("after the printer");
    EXPECT_EQ(events.str(), "scene Room\nlog info two\\nlines\nlog error bad\nquit\n");
}

} // namespace
