/*
 * Plays the demo Room scene through runGameLoop with no display and checks the exit status, the
 * two text streams, the store and the recording. A test builds a HeadlessRun, whose constructor
 * parses and checks the script, then adjusts config and calls run() once. The store and the
 * streams belong to that one run, so a test can make several runs and compare their output.
 */
#include "AppTestSupport.hpp"
#include "DemoRoom.hpp"

#include "platform/app/GameLoop.hpp"
#include "platform/core/Log.hpp"
#include "platform/store/KeyStore.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

using testing::HasSubstr;
using testing::MatchesRegex;

// A headless run of the Room scene, with its output, its store and its status.
struct HeadlessRun {
    // config holds pointers to types, the store, out and err, so they are declared before it and
    // outlive it. Moving a HeadlessRun would leave config pointing into the old object.
    platform::TypeRegistry types = app_test::demoTypes();
    std::unique_ptr<platform::KeyStore> store = platform::makeMemoryStore();
    std::ostringstream out;
    std::ostringstream err;
    platform::GameLoopConfig config;

    explicit HeadlessRun(const std::string& scriptText = {}) {
        config.types = &types;
        config.store = store.get();
        config.loader = app_test::loadRoom;
        config.scenes = app_test::kRoomScenes;
        config.startScene = "Room";
        config.out = &out;
        config.err = &err;
        // An empty text leaves config.script untouched, which is how a test asks for a run without
        // a script.
        if (!scriptText.empty()) {
            platform::Script script;
            platform::ScriptError error;
            // EXPECT rather than ASSERT, because a fatal assertion returns from its function and
            // GoogleTest does not allow that in a constructor.
            EXPECT_TRUE(platform::parseScript(scriptText, "t.script", script, error)) << error.text();
            EXPECT_TRUE(config.commands.check(script, error)) << error.text();
            config.script = std::move(script);
        }
    }

    int run() { return platform::runGameLoop(config); }
};

class HeadlessTest : public testing::Test {
protected:
    // The runs' own log lines would clutter the test output; events still see them.
    HeadlessTest() { app_test::initTestLog(false); }
    // The log setup outlasts the fixture, so it is put back for tests that run later in this
    // process.
    ~HeadlessTest() override { app_test::initTestLog(true); }
};

// Twelve die rolls, one a second: enough for two seeds to differ.
std::string rollScript() {
    std::string text;
    for (int i = 0; i < 12; ++i) {
        text += "wait 1\nfield DemoCounter.lastRoll\n";
    }
    return text;
}

TEST_F(HeadlessTest, theSameSeedGivesTheSameRunAndAnotherSeedAnotherOne) {
    std::string outputs[3];
    // Runs 0 and 1 share seed 7 and must match to the last byte; run 2 differs only in its seed.
    const std::uint64_t seeds[3] = {7, 7, 8};
    for (int i = 0; i < 3; ++i) {
        HeadlessRun r(rollScript());
        r.config.seed = seeds[i];
        ASSERT_EQ(r.run(), 0) << r.err.str();
        outputs[i] = r.out.str();
    }
    EXPECT_EQ(outputs[0], outputs[1]);
    EXPECT_NE(outputs[0], outputs[2]);
}

TEST_F(HeadlessTest, withoutScriptOrFrameCountRunsTheDefaultNumberOfFrames) {
    HeadlessRun r;
    ASSERT_EQ(r.run(), 0) << r.err.str();
    // The counter starts on the first frame and counts a second later, then every second:
    // 600 frames of 1/60 s hold 9 counts.
    static_assert(platform::kDefaultHeadlessFrames == 600);
    EXPECT_EQ(r.store->getInt("DemoCount"), 9);
    // The whole output is compared, so one more event or a changed order fails here. The log line
    // appears although the fixture keeps log lines off the test output.
    EXPECT_EQ(r.out.str(), "scene Room\nlog info DemoCounter on Counter counts every 1 s into \"DemoCount\"\nquit\n");
}

TEST_F(HeadlessTest, aFrameCountEndsTheRunEvenWithAScriptStillWaiting) {
    HeadlessRun r("wait 100\nget DemoCount");
    // 125 frames of 1/60 s are just over 2 s, enough for two counts. The script would wait 6000
    // frames, so its get never prints.
    r.config.frames = 125;
    ASSERT_EQ(r.run(), 0) << r.err.str();
    EXPECT_EQ(r.store->getInt("DemoCount"), 2);
    EXPECT_THAT(r.out.str(), testing::Not(HasSubstr("DemoCount=")));
}

TEST_F(HeadlessTest, aScriptThatEndsWithoutQuitEndsTheRunWithAQuitEvent) {
    HeadlessRun r("frames 2\nget DemoCount");
    ASSERT_EQ(r.run(), 0) << r.err.str();
    EXPECT_THAT(r.out.str(), testing::EndsWith("DemoCount=0\nquit\n"));
}

TEST_F(HeadlessTest, aFailingCommandGivesStatusOneAndItsLineOnStderr) {
    HeadlessRun r("frames 1\nexpect DemoCount 4\nquit");
    EXPECT_EQ(r.run(), 1);
    EXPECT_EQ(r.err.str(), "t.script:2: expected DemoCount=4, the store holds 0\n");
    EXPECT_THAT(r.out.str(), testing::Not(HasSubstr("quit")));
}

TEST_F(HeadlessTest, aStartSceneThatDoesNotLoadGivesStatusOne) {
    HeadlessRun r("quit");
    r.config.startScene = "Broken";
    EXPECT_EQ(r.run(), 1);
    EXPECT_THAT(r.err.str(), HasSubstr("the start scene \"Broken\" did not load"));
}

TEST_F(HeadlessTest, aRecordingEndsOnTheRunsLastFrameHoweverItEnded) {
    HeadlessRun r;
    std::ostringstream recording;
    r.config.frames = 120;
    r.config.record = &recording;
    ASSERT_EQ(r.run(), 0) << r.err.str();
    // A recorded line is the frame number followed by the command, even when the frame count and
    // not a command ended the run.
    EXPECT_EQ(recording.str(), "120 quit\n");
}

TEST_F(HeadlessTest, aTimedemoPrintsTheMedianAndThe99thPercentile) {
    HeadlessRun r;
    r.config.benchFrames = 20;
    ASSERT_EQ(r.run(), 0) << r.err.str();
    // The times vary with the machine, so only their form is checked: three decimals, after any
    // number of log lines.
    EXPECT_THAT(r.out.str(), MatchesRegex("scene Room\n(log [^\n]*\n)*bench frames 20 median [0-9]+\\.[0-9]{3} ms "
                                          "p99 [0-9]+\\.[0-9]{3} ms\nquit\n"));
    EXPECT_EQ(r.store->getInt("DemoCount"), 0) << "20 frames are a third of a second";
}

} // namespace
