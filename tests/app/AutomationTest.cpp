/*
 * Runs short command scripts against a small scene and checks the end status, the frames used, the
 * printed text and the error message. run() parses a script, then alternates the runner's
 * advance() with a world step and frameStepped() until the runner stops asking for frames. The
 * world, its key store and the output stream belong to the fixture, so they carry over between two
 * runs in one test and start fresh in the next test. Tables of cases cover waits, conditions and
 * failures, and the last test attaches an event printer to the same world.
 */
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

// Starts as failed with no frames, which is what a caller gets when the script does not even
// parse.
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
        // The scene names and the loader must both be in place before the load below asks for
        // Room.
        app_test::kRoomScenes.applyTo(world.scenes());
        world.scenes().setLoader(app_test::loadRoom);
        EXPECT_TRUE(world.loadSceneNow("Room"));
    }

    // Turns stderr logging back on, so tests that run later in the same process are not silenced.
    ~AutomationTest() override { app_test::initTestLog(true); }

    // Each call makes a new runner that starts at the script's first command, but the world keeps
    // the state that earlier calls left in it.
    RunResult run(const std::string& text, float dt = kDt, std::ostream* recording = nullptr) {
        platform::Script script;
        platform::ScriptError error;
        RunResult result;
        // The check runs only on a script that parsed. A failure of either one fails the test
        // here, so scripts meant to fail while running must still pass both.
        if (!platform::parseScript(text, "t.script", script, error) ||
            !platform::standardCommands().check(script, error)) {
            ADD_FAILURE() << error.text();
            return result;
        }
        Automation runner(world, std::move(script), platform::standardCommands(), out);
        runner.setRecording(recording);
        // The frame limit keeps a script that never ends from hanging the test. The loop then
        // leaves the status at stepFrame, which fails the caller's check on the status.
        while ((result.status = runner.advance()) == Automation::Status::stepFrame && result.frames < 100000) {
            world.step(dt);
            // Told after the world has stepped, and with the same dt, so the runner's waits
            // measure the same time as the components do.
            runner.frameStepped(dt);
            ++result.frames;
        }
        result.error = runner.error().text();
        return result;
    }

    // Declared before the world, which gets its address, so it is built earlier and destroyed
    // later.
    platform::TypeRegistry types = app_test::demoTypes();
    platform::World world{platform::WorldConfig{1, &types, nullptr}};
    std::ostringstream out;
};

// The frame length is part of the case, since the expected number of frames follows from the wait
// divided by it.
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

// A wait above zero takes at least one frame, even one of 0.0000001 s, while "wait 0" takes none.
// 0.7f is slightly less than 0.7, yet two such frames must satisfy "wait 1.4" without a third. In
// waitsAddUp, 2 frames plus 0.1 / 0.05 = 2 frames plus 0 make 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutomationWaits,
    testing::Values(WaitCase{"oneSecond", "wait 1", kDt, 60}, WaitCase{"halfSecond", "wait 0.5", kDt, 30},
                    WaitCase{"lessThanAFrame", "wait 0.001", kDt, 1},
                    WaitCase{"belowTheRoundingTolerance", "wait 0.0000001", kDt, 1}, WaitCase{"zero", "wait 0", kDt, 0},
                    WaitCase{"roundingDownwardFrames", "wait 1.4", 0.7f, 2}, WaitCase{"frames", "frames 3", kDt, 3},
                    WaitCase{"waitsAddUp", "frames 2\nwait 0.1\nframes 0", 0.05f, 4}),
    [](const auto& info) { return std::string(info.param.label); });

// Quotes let a key contain a space. A passing expect prints nothing, so only the two get lines
// appear, and a key that was never set reads as 0.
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

// Naming the object reaches it even when it is inactive. In expect-field the object comes last,
// after the expected value.
TEST_F(AutomationTest, fieldReadsAnInactiveObjectNamedByIt) {
    const RunResult r = run("field DemoCounter.interval Hidden\nexpect-field DemoCounter.interval 5 Hidden");
    EXPECT_EQ(r.status, Automation::Status::finished) << r.error;
    EXPECT_EQ(out.str(), "DemoCounter.interval=5\n");
}

// Covers a number, a quoted text with a space and an inactive object, each read back through field
// to show that the write took effect.
TEST_F(AutomationTest, setFieldWritesAFieldAsSceneDataWould) {
    const RunResult r =
        run("set-field DemoCounter.interval 0.25 Counter\n"
            "set-field DemoCounter.key \"Other Key\" Counter\n"
            "set-field DemoCounter.interval 7 Hidden\n"
            "field DemoCounter.interval Counter\nfield DemoCounter.key\nfield DemoCounter.interval Hidden");
    EXPECT_EQ(r.status, Automation::Status::finished) << r.error;
    EXPECT_EQ(out.str(), "DemoCounter.interval=0.25\nDemoCounter.key=Other Key\nDemoCounter.interval=7\n");
}

// SetCount stores its number under the key given as its second argument, so get sees 7 under
// "Bonus Points", and the component's count field changes as well. The object after "on" may be
// left out, or may be inactive like Hidden.
TEST_F(AutomationTest, callPassesNumbersAndTextToAnOperation) {
    const RunResult r = run("call DemoCounter.SetCount 7 \"Bonus Points\" on Counter\nget \"Bonus Points\"\n"
                            "expect-field DemoCounter.count 7\ncall DemoCounter.SetCount -2 K\nget K\n"
                            "call DemoCounter.SetCount 4 L on Hidden\nfield DemoCounter.count Hidden");
    EXPECT_EQ(r.status, Automation::Status::finished) << r.error;
    EXPECT_EQ(out.str(), "Bonus Points=7\nK=-2\nDemoCounter.count=4\n");
}

TEST_F(AutomationTest, countCountsLiveEnabledInstances) {
    world.find("Counter")->get<platform::DemoCounter>()->setEnabled(true);
    const RunResult r = run("count DemoCounter");
    EXPECT_EQ(r.status, Automation::Status::finished) << r.error;
    EXPECT_EQ(out.str(), "DemoCounter=1\n") << "Hidden's counter does not count";
    // The stream still holds the first run's line, so it is emptied before the second count.
    out.str("");
    world.find("Counter")->get<platform::DemoCounter>()->setEnabled(false);
    EXPECT_EQ(run("count DemoCounter").status, Automation::Status::finished);
    EXPECT_EQ(out.str(), "DemoCounter=0\n");
}

// Marker is a child of Counter, which stands at 1 2 3, yet it ends at 0 0 0: the coordinates are
// world ones, not relative to the parent. An object can be given by its path, and a fourth number
// is the yaw in degrees.
TEST_F(AutomationTest, teleportMovesAnyObjectByName) {
    const RunResult r = run("teleport Probe 1 2 3\npos Probe\nteleport Counter/Marker 0 0 0 90\npos Marker");
    EXPECT_EQ(r.status, Automation::Status::finished) << r.error;
    EXPECT_EQ(out.str(), "Probe=1.000 2.000 3.000\nMarker=0.000 0.000 0.000\n");
    const platform::Vec3 forward = world.find("Marker")->transform().forward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f) << "yaw 90 looks along +X";
}

// The command moves the object tagged "Player", and the scene has none until Probe is tagged here.
// Its height becomes 0.5 + 1 = 1.5.
TEST_F(AutomationTest, teleportToStandsThePlayerWhereTheObjectLies) {
    world.find("Probe")->setTag("Player");
    world.find("Marker")->transform().setPosition(platform::Vec3{4.0f, 0.5f, -2.0f});
    const RunResult r = run("teleport-to Marker 90\npos Probe\npos Marker");
    EXPECT_EQ(r.status, Automation::Status::finished) << r.error;
    EXPECT_EQ(out.str(), "Probe=4.000 1.500 -2.000\nMarker=4.000 0.500 -2.000\n")
        << "the player's origin one metre above the object, which stays where it was";
    EXPECT_NEAR(world.find("Probe")->transform().forward().x, 1.0f, 1e-5f) << "yaw 90 looks along +X";
}

// The number that ends each wait-until is its time limit in seconds, and frames is how many steps
// pass before the script is done.
struct UntilCase {
    const char* label;
    const char* script;
    std::int64_t frames;
};

class AutomationUntil : public AutomationTest, public testing::WithParamInterface<UntilCase> {};

// The condition is tested before any frame is stepped, so one that already holds costs 0 frames,
// even with a limit of 0. The counter needs one frame to start and then 60 per count: a count of 1
// is reached after 61 frames and 2 after 121. The case with "frames 2" behind it gives 61 + 2 =
// 63.
TEST_P(AutomationUntil, holdsTheScriptUntilTheConditionHolds) {
    const RunResult r = run(GetParam().script);
    EXPECT_EQ(r.status, Automation::Status::finished) << r.error;
    EXPECT_EQ(r.frames, GetParam().frames);
}

// The counter adds 1 every second from its start (the first frame).
INSTANTIATE_TEST_SUITE_P(
    Cases, AutomationUntil,
    testing::Values(UntilCase{"trueAtOnce", "wait-until key DemoCount == 0 5", 0},
                    UntilCase{"keyReached", "wait-until key DemoCount >= 2 5", 121},
                    UntilCase{"fieldReached", "wait-until field DemoCounter.count > 0 Counter 5", 61},
                    UntilCase{"fieldAsText", "wait-until field DemoCounter.key == DemoCount 1", 0},
                    UntilCase{"fieldContains", "wait-until field DemoCounter.key contains Count 1", 0},
                    UntilCase{"countNow", "wait-until count DemoCounter == 1 0", 0},
                    UntilCase{"goneWhenInactive", "wait-until gone Hidden 0", 0},
                    UntilCase{"thenTheNextCommand", "wait-until key DemoCount >= 1 5\nframes 2", 63}),
    [](const auto& info) { return std::string(info.param.label); });

// 2.5 s are 150 frames, past the counts at 61 and 121 but before the one at 181, hence 2. After
// the reset, 61 more frames have room for exactly one count.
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

// expect-scene passes right after load because load itself holds the script for that one frame.
// The store's values survive the change of scene.
TEST_F(AutomationTest, loadChangesTheSceneAtTheEndOfTheNextFrame) {
    world.store().setInt("Kept", 3);
    const RunResult r = run("load Room\nexpect-scene Room\nexpect Kept 3");
    EXPECT_EQ(r.status, Automation::Status::finished) << r.error;
    EXPECT_EQ(r.frames, 1);
}

// The scene is a known name, but its loader refuses it. The run stops there, so the get is not
// carried out and Room stays active.
TEST_F(AutomationTest, aLoadThatFailsStopsTheRunAtTheLoadLine) {
    const RunResult r = run("load Broken\nget K");
    EXPECT_EQ(r.status, Automation::Status::failed);
    EXPECT_EQ(r.error, "t.script:1: scene \"Broken\" did not load (the log above says why)");
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(world.scenes().activeSceneName(), "Room");
}

// Quit has a status of its own, apart from finished, and the command after it is not run.
TEST_F(AutomationTest, quitEndsTheScriptAtOnce) {
    const RunResult r = run("quit\nget K");
    EXPECT_EQ(r.status, Automation::Status::quit);
    EXPECT_EQ(out.str(), "");
}

// The error is the whole message, beginning with the script name that run() passes to the parser
// and the line of the failing command.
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

// These scripts all pass the check in run() and fail only while running, since types, fields,
// operations and objects are looked up in the live world. Messages are compared in full, so a new
// field or operation on DemoCounter changes the lists quoted here. In untilTimesOut, 1 frame plus
// 0.5 s is about 31 frames, well before the first count at 61, so the message reports 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutomationFails,
    testing::Values(
        FailureCase{"expectedKey", "set K 1\nexpect K 2", "t.script:2: expected K=2, the store holds 1"},
        FailureCase{"unknownType", "field Nope.x", "t.script:1: no component type named \"Nope\" is registered"},
        FailureCase{"unknownField", "field DemoCounter.speed",
                    "t.script:1: DemoCounter has no field \"speed\" (fields: interval, key, count, lastRoll)"},
        FailureCase{"objectWithoutComponent", "field DemoCounter.count Marker",
                    "t.script:1: object \"Marker\" has no DemoCounter component"},
        FailureCase{"missingObject", "field DemoCounter.count Nobody", "t.script:1: no object named \"Nobody\""},
        FailureCase{"unknownOperation", "call DemoCounter.Jump",
                    "t.script:1: DemoCounter has no operation \"Jump\" (operations: Reset, SetCount)"},
        FailureCase{"callTooFewArguments", "call DemoCounter.SetCount 7",
                    "t.script:1: DemoCounter.SetCount takes 2 argument(s) (a whole number, text), got 1"},
        FailureCase{"callWrongKind", "call DemoCounter.SetCount seven K",
                    "t.script:1: DemoCounter.SetCount argument 1: expected a whole number, got \"seven\""},
        FailureCase{"callArgumentsToAButton", "call DemoCounter.Reset 1 2",
                    "t.script:1: DemoCounter.Reset takes no arguments, got 2 argument(s)"},
        FailureCase{"setFieldWrongKind", "set-field DemoCounter.interval soon Counter",
                    "t.script:1: DemoCounter.interval = \"soon\": expected a number, got a string"},
        FailureCase{"countUnknownType", "count Nope", "t.script:1: no component type named \"Nope\" is registered"},
        FailureCase{"teleportMissingObject", "teleport Nobody 1 2 3", "t.script:1: no active object named \"Nobody\""},
        FailureCase{"teleportWithoutPlayer", "teleport 1 2 3", "t.script:1: no active object is tagged \"Player\""},
        FailureCase{"teleportToMissingObject", "teleport-to Nobody", "t.script:1: no active object named \"Nobody\""},
        FailureCase{"teleportToWithoutPlayer", "teleport-to Marker",
                    "t.script:1: no active object is tagged \"Player\""},
        FailureCase{"untilTimesOut", "frames 1\nwait-until key DemoCount >= 100 0.5",
                    "t.script:2: wait-until key DemoCount >= 100: still not true after 0.5 s (DemoCount is 0)"},
        FailureCase{"untilStillThere", "wait-until gone Counter 0",
                    "t.script:1: wait-until gone Counter: still not true after 0 s (\"Counter\" is there)"},
        FailureCase{"untilFieldOfNothing", "wait-until field DemoCounter.count == 1 Nobody 1",
                    "t.script:1: wait-until field DemoCounter.count == 1 Nobody: no object named \"Nobody\""},
        FailureCase{"untilTextOfNoText", "wait-until text Counter == x 1",
                    "t.script:1: wait-until text Counter == x: \"Counter\" shows no text"},
        FailureCase{"missingObjectPos", "pos Nobody", "t.script:1: no active object named \"Nobody\""},
        FailureCase{"otherScene", "expect-scene Other", "t.script:1: expected scene Other, the active scene is Room"},
        FailureCase{"unknownScene", "load Nowhere",
                    "t.script:1: unknown scene \"Nowhere\" (known scenes: Room, Broken)"},
        FailureCase{"fieldValue", "frames 1\nexpect-field DemoCounter.count 3",
                    "t.script:2: expected DemoCounter.count=3, found 0"}),
    [](const auto& info) { return std::string(info.param.label); });

// Each recorded line starts with the number of frames stepped before the command. At 60 frames a
// second "wait 0.05" takes 3, so get is at 3, and "frames 2" puts quit at 5. The waits and the
// realtime switch leave no line, and the quotes around "A B" are kept.
TEST_F(AutomationTest, recordsCommandsWithTheirFramesButNotThePacing) {
    std::ostringstream recording;
    const RunResult r = run("set \"A B\" 1\nwait 0.05\nrealtime off\nget \"A B\"\nframes 2\nquit", kDt, &recording);
    EXPECT_EQ(r.status, Automation::Status::quit) << r.error;
    EXPECT_EQ(recording.str(), "0 set \"A B\" 1\n3 get \"A B\"\n5 quit\n");
}

// ---- events ----------------------------------------------------------------------------

class EventsTest : public AutomationTest {
protected:
    // The base constructor has already set the level to info. Lowering it to debug lets debug
    // messages through the log, so that it is the printer that has to leave them out.
    EventsTest() { app_test::initTestLog(false, platform::log::Level::debug); }
};

TEST_F(EventsTest, printSceneLoadsAndLogMessagesFromInfoUp) {
    std::ostringstream events;
    {
        // The fixture loaded Room before the printer existed, so only the load below gives a scene
        // line. The line break inside the message is printed as a backslash and an n, which keeps
        // one event to a line.
        platform::EventPrinter printer(world, events);
        world.loadSceneNow("Room");
        platform::log::debug("not an event");
        platform::log::info("two\nlines");
        platform::log::error("bad");
        printer.quit();
    }
    // The printer was destroyed at the end of the block, so neither this load nor the message
    // after it may reach the stream.
    world.loadSceneNow("Room");
    platform::log::info("after the printer");
    EXPECT_EQ(events.str(), "scene Room\nlog info two\\nlines\nlog error bad\nquit\n");
}

} // namespace
