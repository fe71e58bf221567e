/*
 * Checks the panel that closes a level: the results it fills in when shown, and its operations for
 * retrying, leaving for the menu and going on. EndedLevel builds the scene with the panel still
 * hidden; a test then sets keys and counters, calls show() or press(), and reads the outcome. Keys
 * and time scale are checked straight after a press, the open scene one frame later. The stored
 * keys carry the state from one level to the next, and the level, map and mode among them decide
 * which map comes next.
 */
#include "MenuTestSupport.hpp"

#include "kit/PlayerCameraRig.hpp"
#include "kit/WaveLink.hpp"
#include "menus/Final.hpp"
#include "menus/MenuFlow.hpp"
#include "player/FPSPlayer.hpp"
#include "state/LevelClock.hpp"

#include <gtest/gtest.h>

#include <set>

namespace {

using menus_test::MenuWorld;
namespace keys = game::keys;
using platform::GameObject;
using platform::Handle;

// These subclasses add nothing. The tests write killedNpcs and Timepositive directly, so the
// results do not depend on a wave or clock that is really running.
struct TestWave final : kit::WaveLink {};
struct TestClock final : game::LevelClock {};

// A level ending: the player named by the camera's rig, the level clock, the wave, the pause
// button and the end panel with its three read-outs, not shown yet.
/// The level scene ("park", loading empty) is open before any of its objects is made.
struct InPark : MenuWorld {
    // The loading sits in a base class because EndedLevel's member initialisers create objects
    // before its constructor body runs; a load in that body would come too late.
    InPark() { EXPECT_TRUE(world.loadSceneNow("park")); }
};

struct EndedLevel : InPark {
    // Members are initialised in the order they are declared, so each object has to stand above
    // the component that is added to it.
    GameObject& playerObject = world.createObject("Player");
    game::FPSPlayer& player = playerObject.add<game::FPSPlayer>();
    GameObject& camera = world.createObject("Main Camera");
    kit::PlayerCameraRig& rig = camera.add<kit::PlayerCameraRig>();
    GameObject& clockObject = world.createObject("Clock");
    TestClock& clock = clockObject.add<TestClock>();
    TestWave& wave = world.createObject("Waves").add<TestWave>();
    GameObject& pause = world.createObject("PauseButton");
    GameObject& panel = world.createObject("Win");
    platform::UiText& kills = world.createObject("Kills").add<platform::UiText>();
    platform::UiText& gold = world.createObject("Gold").add<platform::UiText>();
    platform::UiText& time = world.createObject("Time").add<platform::UiText>();
    game::Final* final = nullptr;

    EndedLevel() {
        playerObject.setTag("Player");
        camera.setTag("MainCamera");
        rig.playerObj = Handle<GameObject>(&playerObject);
        // Hidden before Final is added, so that adding it does not count as the showing and all
        // handles are wired by the time show() is called.
        panel.setActive(false);
        final = &panel.add<game::Final>();
        final->pause = Handle<GameObject>(&pause);
        final->WaveManager = Handle<kit::WaveLink>(&wave);
        final->Kills = Handle<platform::UiText>(&kills);
        final->Gold = Handle<platform::UiText>(&gold);
        final->TimeText = Handle<platform::UiText>(&time);
        final->Dinocounter = Handle<GameObject>(&clockObject);
        frame();
    }
    void show() { panel.setActive(true); }
    // Hides the base's press(), hence the qualified call. It must work on a hidden panel too: the
    // tests of BackMenu and NextLevel never call show().
    void press(const char* operation) { MenuWorld::press(panel, "Final", operation); }
};

TEST(Final, showingThePanelEndsTheLevelAndFillsInTheResults) {
    EndedLevel e;
    e.set(keys::GoldLevel, 150);
    e.wave.killedNpcs = 3;
    // 75.9 seconds is 1 x 60 + 15.9, and the expected "01:15" shows that the fraction is dropped,
    // not rounded up.
    e.clock.Timepositive = 75.9F;
    e.show();
    EXPECT_EQ(e.key(keys::EndLevel), 1);
    EXPECT_TRUE(e.player.invulnerable);
    EXPECT_FALSE(e.pause.activeSelf());
    EXPECT_EQ(e.kills.text, "3");
    EXPECT_EQ(e.gold.text, "+ 150");
    EXPECT_EQ(e.time.text, "01:15");
    EXPECT_TRUE(e.player.bulletTimeActive);
    e.frame();
    e.frame();
    EXPECT_LT(e.world.clock().timeScale(), 1.0F) << "the game slows for a moment";
}

TEST(Final, withoutAWaveOrAClockTheResultsShowNoKillsAndNoTime) {
    EndedLevel e;
    e.final->WaveManager = {};
    e.final->Dinocounter = {};
    e.show();
    EXPECT_EQ(e.kills.text, "0");
    EXPECT_EQ(e.time.text, "00:00");
}

TEST(Final, retryReloadsTheSameLevelThroughTheLoadingScreen) {
    EndedLevel e;
    e.set(keys::Level, 7);
    e.set(keys::Map, 0);
    e.show();
    // Stands for a slow motion still under way when the button is pressed; the operation itself
    // has to restore 1, as no frame runs before the check.
    e.world.clock().setTimeScale(0.4F);
    e.press("Retry");
    EXPECT_FLOAT_EQ(e.world.clock().timeScale(), 1.0F);
    EXPECT_FALSE(e.player.bulletTimeActive) << "no slow motion carried into the next scene";
    EXPECT_EQ(e.key(keys::EndLevel), 0);
    EXPECT_EQ(e.key(keys::Level), 7);
    e.frame();
    EXPECT_EQ(e.scene(), "Loading");
}

TEST(Final, backToTheMenuClearsTheRunKeysInOrder) {
    EndedLevel e;
    for (const std::string_view k : {keys::EndLevel, keys::FreeMode, keys::NonStopMode, keys::SurvivalMode,
                                     keys::Vornanumber, keys::Easy1, keys::Robot1, keys::Vorna1}) {
        e.set(k, 1);
    }
    // Easy and Easy1 are separate keys: the first has to survive and the second has to be cleared.
    // Starting them all at 1 makes a key that was left alone stand out.
    e.set(keys::Easy, 1);
    e.press("BackMenu");
    for (const std::string_view k : {keys::EndLevel, keys::FreeMode, keys::NonStopMode, keys::SurvivalMode,
                                     keys::Vornanumber, keys::Easy1, keys::Robot1, keys::Vorna1}) {
        EXPECT_EQ(e.key(k), 0) << k;
    }
    EXPECT_EQ(e.key(keys::Easy), 1) << "the player's own options stay";
    EXPECT_EQ(e.key(keys::ExitMenu), 1);
    e.frame();
    EXPECT_EQ(e.scene(), "Loading");
}

struct NextCase {
    const char* name;
    int level, map, freeMode, nonStop, survival;
    int nextLevel;
    int nextMap; // -1: any map at random
};

class FinalNextLevel : public ::testing::TestWithParam<NextCase> {};

TEST_P(FinalNextLevel, advancesTheLevelAndOpensItsMapDirectly) {
    const NextCase& c = GetParam();
    EndedLevel e;
    e.set(keys::Level, c.level);
    e.set(keys::Map, c.map);
    e.set(keys::FreeMode, c.freeMode);
    e.set(keys::NonStopMode, c.nonStop);
    e.set(keys::SurvivalMode, c.survival);
    // Set in all cases, though it may reach Vornainitwave only in survival: there 3 is expected,
    // elsewhere 0.
    e.set(keys::Vornanumber, 3);
    e.world.clock().setTimeScale(0.35F);
    e.press("NextLevel");
    EXPECT_FLOAT_EQ(e.world.clock().timeScale(), 1.0F);
    EXPECT_EQ(e.key(keys::FreeMode), 0);
    EXPECT_EQ(e.key(keys::Level), c.nextLevel);
    // A random map can only be checked for its range, 0 to 5. The value drawn then picks the
    // expected scene, so the scene that opens has to agree with the stored key.
    const int map = e.key(keys::Map);
    if (c.nextMap >= 0) {
        EXPECT_EQ(map, c.nextMap);
    } else {
        EXPECT_GE(map, 0);
        EXPECT_LE(map, 5);
    }
    EXPECT_EQ(e.key(keys::Vornainitwave), c.survival == 1 ? 3 : 0);
    e.frame();
    EXPECT_EQ(e.scene(), game::kMapScenes[static_cast<std::size_t>(map)]);
}

// In the story rows 9, 49 and 59 move on by two, to 11, 51 and 61, while 3 moves to 4. The next
// map there fits (level - 1) / 10 in whole numbers: 11 gives 1 and 51 gives 5, but 61 would give
// 6, past the last map, so it is drawn at random.
INSTANTIATE_TEST_SUITE_P(Cases, FinalNextLevel,
                         ::testing::Values(NextCase{"story_skips_the_free_mode_level", 9, 0, 0, 0, 0, 11, 1},
                                           NextCase{"story_within_a_map", 3, 0, 0, 0, 0, 4, 0},
                                           NextCase{"story_into_the_mansion", 49, 4, 0, 0, 0, 51, 5},
                                           NextCase{"past_the_story_is_random", 59, 5, 0, 0, 0, 61, -1},
                                           NextCase{"from_a_free_mode_level", 20, 1, 1, 0, 0, 21, 2},
                                           NextCase{"non_stop_does_not_skip", 9, 2, 0, 1, 0, 10, -1},
                                           NextCase{"survival_copies_the_vorna_count", 4, 3, 0, 0, 1, 5, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The level is the same for each seed, so differences in the stored map come from the draw alone.
// Six distinct values mean that each of the maps 0 to 5 was reached.
TEST(Final, theRandomMapOfNonStopRunsCoversEveryMap) {
    std::set<int> maps;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        EndedLevel e;
        e.world.random().reseed(seed);
        e.set(keys::NonStopMode, 1);
        e.set(keys::Level, 5);
        e.press("NextLevel");
        maps.insert(e.key(keys::Map));
    }
    EXPECT_EQ(maps.size(), 6U);
}

} // namespace
