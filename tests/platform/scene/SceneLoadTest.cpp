// Scene loads through the scene manager, with a loader that builds small scenes in code.

#include "platform/core/Log.hpp"

#include "SceneTestSupport.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace scene_test;
using platform::GameObject;
using platform::Handle;
using platform::World;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Loads scenes through the scene manager, using load() as the loader, and checks when the swap
// happens, in which order hooks run, and what survives it. The constructor loads Title and clears
// the log, so each test starts in Title with its start hooks still to come. A scene requested with
// loadScene() is swapped in at the end of the next stepped frame. Loader calls, listener calls and
// recorder hooks share one log, which makes their order comparable.
class SceneLoading : public SceneTest {
protected:
    SceneLoading() {
        // Positions count from zero: Title 0, Level 1, Broken 2. Loading is outside this list, so
        // it can be asked for by name only and has build index -1.
        world().scenes().setBuildOrder({"Title", "Level", "Broken"});
        world().scenes().setExtraScenes({"Loading"});
        // The loader and the listener must be in place before the first load below.
        world().scenes().setLoader([this](World& w, const std::string& name, std::vector<GameObject*>& roots,
                                          std::string& error) { return load(w, name, roots, error); });
        world().scenes().addListener([this](const std::string& name) { mLog.push_back("loaded " + name); });
        // EXPECT, since the ASSERT macros return from the function and do not compile in a
        // constructor.
        EXPECT_TRUE(world().loadSceneNow("Title"));
        mLog.clear();
    }

    // Every scene has roots <Name>A and <Name>B, and B has a child <Name>B1. A notes the active
    // scene's name in its awake.
    bool load(World& w, const std::string& name, std::vector<GameObject*>& roots, std::string& error) {
        // Logged before the name is checked, so loadsInLog() counts failed loads too.
        mLog.push_back("load " + name);
        if (name == "Broken") {
            // Fails half way and, as a loader must, leaves nothing behind.
            w.destroyNow(w.createDormant("Partial", nullptr));
            error = "bad data";
            return false;
        }
        // Objects are created dormant and left so; they are woken after the loader returns. That
        // gives time to attach the awake action and lets the old scene go first.
        GameObject& a = w.createDormant(name + "A", nullptr);
        a.add<Recorder>().on["awake"] = [](Recorder& r) {
            r.note("active scene " + r.world().scenes().activeSceneName());
        };
        GameObject& b = w.createDormant(name + "B", nullptr);
        b.add<Recorder>();
        w.createDormant(name + "B1", &b.transform()).add<Recorder>();
        // Only the roots are handed over. B1 belongs to B through its transform and is reached
        // that way.
        roots.push_back(&a);
        roots.push_back(&b);
        return true;
    }

    // Collects the error messages logged while f runs. The subscription ends with this call, so f
    // must include the step in which a requested load takes place. The texts are copied because
    // the log passes only views.
    std::vector<std::string> errorsWhile(const std::function<void()>& f) {
        std::vector<std::string> errors;
        platform::log::Subscription subscription([&errors](platform::log::Level level, std::string_view text) {
            if (level == platform::log::Level::error) {
                errors.emplace_back(text);
            }
        });
        f();
        return errors;
    }

    // The trailing space matters: "load Level" from the loader counts, "loaded Level" from the
    // listener does not.
    int loadsInLog() const {
        return static_cast<int>(
            std::count_if(mLog.begin(), mLog.end(), [](const std::string& e) { return e.starts_with("load "); }));
    }
};

TEST_F(SceneLoading, aRequestedLoadHappensAtTheEndOfTheFrame) {
    GameObject& titleA = *world().find("TitleA");
    titleA.get<Recorder>()->on["update"] = [](Recorder& r) { r.world().scenes().loadScene("Level"); };

    // Runs the frame in parts instead of with step(), so the state can be checked after the
    // request but before endFrame() carries it out.
    world().beginFrame(kDt);
    world().dispatchGui();
    EXPECT_EQ(loadsInLog(), 0);
    EXPECT_EQ(world().scenes().activeSceneName(), "Title");
    world().endFrame();

    EXPECT_EQ(world().scenes().activeSceneName(), "Level");
    EXPECT_EQ(world().find("TitleA"), nullptr);
    EXPECT_NE(world().find("LevelB/LevelB1"), nullptr);
    EXPECT_THAT(of("TitleA"), Contains("TitleA.lateUpdate")) << "the old scene finishes its frame";
}

TEST_F(SceneLoading, theOldSceneGoesThenTheNewOneWakesCompletelyBeforeAnyStart) {
    // A handle and not a pointer, since the object is destroyed during the step and must still be
    // asked about.
    const Handle<GameObject> oldChild(world().find("TitleB/TitleB1"));
    world().scenes().loadScene("Level");

    step();
    EXPECT_FALSE(oldChild.alive());
    // Title's start hooks come first because no frame has run since the constructor loaded it. The
    // whole old scene is then destroyed before LevelA wakes, and no Level start appears, as those
    // wait for the next frame.
    EXPECT_THAT(only({"awake", "onEnable", "onDestroy", "start"}),
                ElementsAre("TitleA.start", "TitleB.start", "TitleB1.start", "TitleA.onDestroy", "TitleB.onDestroy",
                            "TitleB1.onDestroy", "LevelA.awake", "LevelA.onEnable", "LevelB.awake", "LevelB.onEnable",
                            "LevelB1.awake", "LevelB1.onEnable"));
    EXPECT_THAT(mLog, Contains("loaded Level"));

    mLog.clear();
    step();
    EXPECT_THAT(only({"start"}), ElementsAre("LevelA.start", "LevelB.start", "LevelB1.start"));
}

TEST_F(SceneLoading, theNewScenesAwakeAlreadySeesItsName) {
    world().scenes().loadScene("Level");
    step();

    // The note comes from the awake action set in load(), so the active name must change before
    // the new objects are woken.
    EXPECT_THAT(mLog, Contains("LevelA: active scene Level"));
}

TEST_F(SceneLoading, listenersHearOfTheLoadAfterTheNewScenesCreationHooks) {
    world().scenes().loadScene("Level");
    step();

    // LevelB1 is woken last, so its onEnable closes the creation hooks. If it were missing, this
    // would be end() and the comparison below would fail.
    const auto enabled = std::find(mLog.begin(), mLog.end(), "LevelB1.onEnable");
    const auto heard = std::find(mLog.begin(), mLog.end(), "loaded Level");
    ASSERT_NE(heard, mLog.end());
    EXPECT_LT(enabled, heard);
}

platform::Routine countFrames(int* frames) {
    for (;;) {
        co_await platform::nextFrame();
        ++*frames;
    }
}

TEST_F(SceneLoading, keptObjectsSurviveWithTheirSubtreeAndAreNotWokenAgain) {
    Recorder& music = spawn("Music");
    spawn("MusicSource", {}, &music.transform());
    world().keepAcrossLoads(*world().find("MusicSource")); // keeping a child keeps its whole tree
    int frames = 0;
    music.startRoutine(countFrames(&frames));
    step();
    // Drops the awake and start entries from spawning, so any that show up later would mean the
    // kept objects were woken twice.
    mLog.clear();

    world().scenes().loadScene("Level");
    step();
    step();

    EXPECT_EQ(world().find("Music"), &music.gameObject());
    EXPECT_NE(world().find("Music/MusicSource"), nullptr);
    EXPECT_TRUE(music.gameObject().keptAcrossLoads());
    EXPECT_THAT(only({"awake", "start", "onDisable", "onDestroy"}), Not(Contains(testing::StartsWith("Music"))));
    // One frame before the request, the frame that ends with the load, and one after it: 1 + 1 + 1
    // = 3.
    EXPECT_EQ(frames, 3) << "its routines keep running";
}

TEST_F(SceneLoading, aKeptObjectsDelayedDestroyStillHappensAfterALoad) {
    GameObject& banner = world().createObject("Banner");
    world().keepAcrossLoads(banner);
    const Handle<GameObject> handle(&banner);
    // The load falls inside the delay. Ten frames are about 0.17 s, so the object must still be
    // there; thirty more reach about 0.67 s, past the 0.5 s.
    world().destroy(banner, 0.5f);

    world().scenes().loadScene("Level");
    step(10);
    ASSERT_TRUE(handle.alive());
    step(30);
    EXPECT_FALSE(handle.alive());
}

TEST_F(SceneLoading, theTimeScaleSurvivesALoadAndTheFixedStepReturnsToItsDefault) {
    world().clock().setTimeScale(0.35f);
    // Differs from the default of 0.02, so the reset can be seen. The time scale is set as well to
    // show that it is not reset along with it.
    world().clock().setFixedDeltaTime(0.007f);

    world().scenes().loadScene("Level");
    step();

    EXPECT_EQ(world().clock().timeScale(), 0.35f);
    EXPECT_EQ(world().clock().fixedDeltaTime(), 0.02f);
}

TEST_F(SceneLoading, timeSinceLoadRestartsWhileTheGameClockGoesOn) {
    // 59 frames plus the one that loads make 60, or 1 s of game time. The load ends that frame, so
    // the time since load is 0; thirty more frames bring it to 0.5 s and the game clock to 1.5 s.
    step(59);
    world().scenes().loadScene("Level");
    step();
    EXPECT_EQ(world().clock().timeSinceLoad(), 0.0f);

    step(30);
    EXPECT_THAT(world().clock().timeSinceLoad(), FloatNear(0.5f, 1e-4f));
    EXPECT_THAT(world().clock().time(), FloatNear(1.5f, 1e-4f));
}

TEST_F(SceneLoading, aFailingLoadLeavesTheOldSceneUntouched) {
    const Handle<GameObject> titleA(world().find("TitleA"));
    // Not the default, so a reset by the failed load would show.
    world().clock().setFixedDeltaTime(0.01f);
    step(30);
    world().scenes().loadScene("Broken");

    const auto errors = errorsWhile([this] { step(); });

    EXPECT_THAT(errors, ElementsAre(HasSubstr("bad data")));
    EXPECT_TRUE(titleA.alive());
    EXPECT_TRUE(titleA->activeInHierarchy());
    EXPECT_EQ(world().scenes().activeSceneName(), "Title");
    EXPECT_EQ(world().clock().fixedDeltaTime(), 0.01f);
    // 31 frames since Title was loaded are about 0.52 s; a restarted timer would be near 0.
    EXPECT_GT(world().clock().timeSinceLoad(), 0.4f);
    EXPECT_EQ(world().find("Partial"), nullptr);
    EXPECT_THAT(only({"onDisable", "onDestroy"}), IsEmpty());
    EXPECT_THAT(mLog, Not(Contains("loaded Broken")));
}

TEST_F(SceneLoading, anUnknownSceneNameIsLoggedAndIgnored) {
    // Requests and step both run inside the capture, so it does not matter at which point the
    // error is logged.
    const auto errors = errorsWhile([this] {
        world().scenes().loadScene("Nowhere");
        // Far beyond the three positions in the build order.
        world().scenes().loadScene(99);
        step();
    });

    EXPECT_THAT(errors, ElementsAre(HasSubstr("Nowhere"), HasSubstr("99")));
    EXPECT_EQ(loadsInLog(), 0);
    EXPECT_EQ(world().scenes().activeSceneName(), "Title");
    EXPECT_NE(world().find("TitleA"), nullptr);
}

TEST_F(SceneLoading, scenesLoadByBuildPositionAndExtraScenesByName) {
    world().scenes().loadScene(1);
    step();
    EXPECT_EQ(world().scenes().activeSceneName(), "Level");
    EXPECT_EQ(world().scenes().activeSceneBuildIndex(), 1);

    world().scenes().loadScene("Loading");
    step();
    EXPECT_EQ(world().scenes().activeSceneName(), "Loading");
    EXPECT_EQ(world().scenes().activeSceneBuildIndex(), -1);
}

TEST_F(SceneLoading, reloadingTheActiveSceneMakesItAfresh) {
    GameObject& oldA = *world().find("TitleA");
    // The new object has the same name, so only a handle to the old one can prove that it was
    // replaced.
    const Handle<GameObject> oldHandle(&oldA);

    world().scenes().loadScene(world().scenes().activeSceneName());
    step();

    EXPECT_FALSE(oldHandle.alive());
    ASSERT_NE(world().find("TitleA"), nullptr);
    // The constructor cleared the log after the first load, so this entry can only come from the
    // new TitleA.
    EXPECT_THAT(mLog, Contains("TitleA.awake"));
}

} // namespace
