/*
 * Runs a wave map from set-up through the warm-up to the release of its spawn points, and checks
 * the read-outs along the way. The manager pauses the points, hands them the first wave, counts
 * down and then lets them go, while passing its numbers to the kill and warm-up texts. Its object
 * stays inactive until begin(), so a test can change the manager's settings before set-up reads
 * them.
 */
#include "GameTestWorld.hpp"

#include "kit/NpcSpawnPoint.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/ui/ScreenText.hpp"
#include "state/WarmupText.hpp"
#include "state/WaveManager.hpp"
#include "state/WaveText.hpp"

#include <gtest/gtest.h>

namespace {

using game_test::GameWorld;
namespace keys = game::keys;

// A wave map: two spawn points, the kill and warm-up read-outs (each a main text with a second
// text below it) and the manager, started with a 5 s warm-up.
struct WaveMap : GameWorld {
    platform::GameObject& killGui = prototype("KillGui");
    platform::GameObject& warmupGui = prototype("WarmupGui");
    platform::GameObject& spawnA = inactive("SpawnA");
    platform::GameObject& spawnB = inactive("SpawnB");
    kit::NpcSpawnPoint& a = spawnA.add<kit::NpcSpawnPoint>();
    kit::NpcSpawnPoint& b = spawnB.add<kit::NpcSpawnPoint>();
    platform::GameObject& managerObject = inactive("WaveManager");
    platform::AudioSource& source = managerObject.add<platform::AudioSource>();
    game::WaveManager& manager = managerObject.add<game::WaveManager>();

    WaveMap() {
        addTexts<game::WaveText>(killGui, "KillShadow");
        addTexts<game::WarmupText>(warmupGui, "WarmupShadow");
        warmupGui.get<game::WarmupText>()->textColor = platform::Color{1.0F, 0.5F, 0.0F, 0.8F};
        manager.NpcSpawners = {platform::Handle<kit::NpcSpawnPoint>(&a), platform::Handle<kit::NpcSpawnPoint>(&b)};
        // The first list gives the number of NPCs for each spawn point and the third the delay in
        // seconds: point a gets 4 at 2.0 s and point b gets 6 at 3.5 s.
        manager.waves = {game::MultiDimensionalInt{{4, 6}, {}, {2.0F, 3.5F}, {}}};
        manager.warmupTime = 5.0F;
        manager.waveGuiObj = templateOf(killGui);
        manager.warmupGuiObj = templateOf(warmupGui);
        manager.waveStartFx = platform::AssetRef{"clip", "wave_start"};
        // Left-over values that set-up has to replace; without them the reset checks would pass on
        // defaults.
        a.npcsToSpawn = 1;
        a.huntPlayer = true;
        a.unlimitedSpawning = true;
        a.spawnedCount = 3;
        spawnA.setActive(true);
        spawnB.setActive(true);
    }
    // Puts the same read-out on the root and on a child, which is why the manager's text lists
    // hold two entries, with the second text at index 1.
    template <typename T>
    static void addTexts(platform::GameObject& root, const char* second) {
        root.add<platform::ScreenText>();
        root.add<T>();
        platform::GameObject& child = root.world().createObject(second, &root.transform());
        child.add<platform::ScreenText>();
        child.add<T>();
    }
    // The one frame after activation lets set-up finish before a test looks at the result.
    void begin() {
        managerObject.setActive(true);
        frame();
    }
    // False while either point is still paused.
    bool released() const { return !a.pauseSpawning && !b.pauseSpawning; }
    // Null when the manager has no kill read-out, so a test checks the pointer before reading the
    // text.
    platform::ScreenText* killText() const {
        return manager.WaveText ? manager.WaveText->gameObject().get<platform::ScreenText>() : nullptr;
    }
};

TEST(WaveManager, setUpResetsTheRunKeysAndGivesTheSpawnPointsTheFirstWave) {
    WaveMap m;
    for (const std::string_view k : {keys::Kid, keys::Page, keys::Vexlin, keys::EndLevel, keys::GoldLevel}) {
        m.set(k, 1);
    }
    m.set(keys::Level, 7);
    m.begin();
    for (const std::string_view k : {keys::Kid, keys::Page, keys::Vexlin, keys::EndLevel, keys::GoldLevel}) {
        EXPECT_EQ(m.key(k), 0) << k;
    }
    EXPECT_EQ(m.manager.killzombies, 35);
    EXPECT_EQ(m.manager.waveNumber, 1);
    // The sum over both points: 4 + 6 = 10.
    EXPECT_EQ(m.manager.NpcsToSpawn, 10);
    EXPECT_EQ(m.a.npcsToSpawn, 4);
    EXPECT_EQ(m.b.npcsToSpawn, 6);
    EXPECT_FLOAT_EQ(m.a.spawnDelay, 2.0F);
    EXPECT_FLOAT_EQ(m.b.spawnDelay, 3.5F);
    EXPECT_TRUE(m.a.pauseSpawning);
    EXPECT_EQ(m.a.spawnedCount, 0);
    EXPECT_FALSE(m.a.huntPlayer);
    EXPECT_FALSE(m.a.unlimitedSpawning);
    EXPECT_FLOAT_EQ(m.source.spatialBlend, 0.0F);
    ASSERT_EQ(m.manager.WaveText2.size(), 2U);
    ASSERT_EQ(m.manager.WarmupText2.size(), 2U);
    // The red comes from the warm-up text's own colour, but that colour's alpha of 0.8 is not
    // taken over.
    EXPECT_FLOAT_EQ(m.manager.tempColor.r, 1.0F);
    EXPECT_FLOAT_EQ(m.manager.tempColor.a, 1.0F) << "the fade starts from full alpha";
    EXPECT_EQ(m.manager.WaveText2[1]->waveGui3, 35);
}

TEST(WaveManager, holdsTheSpawnPointsThroughTheWarmUpAndReleasesThemOnce) {
    for (const bool withSound : {true, false}) {
        WaveMap m;
        if (!withSound) {
            m.manager.waveStartFx = {};
        }
        m.begin();
        // 4.8 s falls short of the 5 s warm-up, and the 0.3 s that follow carry it past the end.
        m.run(4.8F);
        EXPECT_FALSE(m.released()) << withSound;
        EXPECT_FALSE(m.manager.WarmupText->waveBegins);
        EXPECT_GT(m.manager.WarmupText2[1]->warmupGui, 0.0F);
        m.run(0.3F);
        EXPECT_TRUE(m.released()) << "the wave starts with or without its sound: " << withSound;
        EXPECT_TRUE(m.manager.WarmupText->waveBegins);
        EXPECT_TRUE(m.manager.WarmupText2[1]->waveBegins);
        EXPECT_TRUE(m.manager.fxPlayed);
        // Paused again by hand: a manager that released the points in every frame would undo this
        // during the next second.
        m.a.pauseSpawning = true;
        m.run(1.0F);
        EXPECT_TRUE(m.a.pauseSpawning) << "released once, not every frame";
    }
}

TEST(WaveManager, theWarmUpReadOutFadesAwayAboutThreeAndThreeQuarterSecondsAfterTheStart) {
    WaveMap m;
    m.begin();
    m.run(5.0F + 2.7F);
    // This reference is still used after the read-out has gone, which works because the object is
    // deactivated and not destroyed.
    platform::GameObject& warmup = m.manager.WarmupText->gameObject();
    EXPECT_TRUE(warmup.activeSelf());
    // The checks fall 2.7, 3.2 and 3.8 s after the wave starts: fully shown, fading, and gone.
    m.run(0.5F);
    EXPECT_TRUE(warmup.activeSelf()) << "fading";
    EXPECT_LT(m.manager.tempColor.a, 0.7F);
    EXPECT_LT(m.manager.WarmupText->verticalOffsetAmt, m.manager.WarmupText->verticalOffset);
    EXPECT_FLOAT_EQ(m.manager.WarmupScreenText1->color.a, m.manager.tempColor.a);
    m.run(0.6F);
    EXPECT_FALSE(warmup.activeSelf());
    EXPECT_FALSE(m.manager.WarmupText2[1]->gameObject().activeSelf());
    EXPECT_FALSE(m.manager.fxPlayed);
}

TEST(WaveManager, theClockMustBeThreeSecondsPastTheStartTimeForTheCountdownToRun) {
    WaveMap m;
    // The clock would have to reach 10 + 3 = 13 s, so after 6 s the countdown still stands at its
    // full 5 s, although a running one would have ended.
    m.manager.startTime = 10.0F;
    m.begin();
    m.run(6.0F);
    EXPECT_FLOAT_EQ(m.manager.countDown, 5.0F);
    EXPECT_FALSE(m.released());
}

TEST(WaveManager, theKillReadOutFollowsTheKillsOfTheSpawnPoints) {
    WaveMap m;
    m.begin();
    m.frame();
    ASSERT_NE(m.killText(), nullptr);
    EXPECT_EQ(m.killText()->text, "Killed Zombies: 0");
    m.manager.killedNpcs = 3;
    // Two frames leave room for the count to pass from the manager to the read-out and from there
    // into the text, whichever of them updates first.
    m.frame();
    m.frame();
    EXPECT_EQ(m.killText()->text, "Killed Zombies: 3");
    EXPECT_EQ(m.manager.WaveText2[1]->waveGui2, 3);
    m.set(keys::Page, 1);
    m.frame();
    EXPECT_EQ(m.manager.WaveText->waveGui4, 1);
}

TEST(WaveManager, aRobotWaveUsesTheRobotWording) {
    WaveMap m;
    m.manager.robot = true;
    m.begin();
    m.frame();
    EXPECT_EQ(m.killText()->text, "Destroyed Robots: 0");
    // Past the 5 s warm-up, so the text has changed from the countdown to the start message.
    m.run(5.2F);
    EXPECT_TRUE(m.manager.WarmupText->robot);
    EXPECT_EQ(m.manager.WarmupScreenText1->text, "ROBOTS ARE COMING!");
}

TEST(WaveManager, withoutWavesOrReadOutsItStillPausesAndReleasesTheSpawnPoints) {
    WaveMap m;
    // Emptied before begin(), so set-up itself meets the missing wave and templates. The release
    // then rests on the countdown alone, with no read-out to drive.
    m.manager.waves.clear();
    m.manager.waveGuiObj = {};
    m.manager.warmupGuiObj = {};
    m.begin();
    EXPECT_TRUE(m.a.pauseSpawning);
    EXPECT_EQ(m.a.npcsToSpawn, 1) << "no first wave: the count is left";
    m.run(5.2F);
    EXPECT_TRUE(m.released());
}

} // namespace
