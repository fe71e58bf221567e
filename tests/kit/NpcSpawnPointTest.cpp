/*
 * Checks how a spawn point makes NPCs from templates over time and reports their deaths to a wave,
 * and how a patrol route finds its waypoints. The fixture starts a paused spawner with a template,
 * a route and a wave; a test changes the settings, clears the pause and lets the world run.
 * Spawned NPCs sit in the spawner's list until they are unregistered or destroyed, while
 * spawnedCount keeps the total ever made. With one spawn each 0.5 s, the run times in the tests
 * decide how many NPCs to expect.
 */
#include "WorldPiecesFixture.hpp"

#include "kit/NpcSpawnPoint.hpp"
#include "kit/PatrolRoute.hpp"

namespace kit_world_test {
namespace {

class NpcSpawnPointTest : public WorldPiecesTest {
protected:
    // The spawner's fields are filled while its object is switched off, and switching it on comes
    // last, so it wakes with its full setup. It starts paused so that each test chooses when
    // spawning begins.
    NpcSpawnPointTest() {
        GameObject& zombie = prototype("Zombie");
        // Faction 2 belongs to the template and is not set on the spawner, so a later test can
        // show that spawning keeps it.
        zombie.add<TestNpc>().factionNum = 2;
        route.waypoints = {platform::Handle<platform::Transform>(&object("P1", {1.0F, 0.0F, 0.0F}).transform()),
                           platform::Handle<platform::Transform>(&object("P2", {2.0F, 0.0F, 0.0F}).transform())};
        spawner.npcTemplates = {templateOf(zombie)};
        spawner.npcsToSpawn = 3;
        spawner.spawnDelay = 0.5F;
        spawner.pauseSpawning = true;
        spawner.waveManager = platform::Handle<kit::WaveLink>(&wave);
        spawner.waypointGroup = platform::Handle<kit::PatrolRoute>(&route);
        spawner.firstWaypoint = 2;
        spawnerObject.setActive(true);
    }

    // Skips handles whose NPC is gone. The pointers returned are good only as long as the NPCs
    // live, so take them again after destroying one.
    std::vector<TestNpc*> spawned() const {
        std::vector<TestNpc*> out;
        for (const auto& h : spawner.npcs()) {
            if (auto* npc = dynamic_cast<TestNpc*>(h.get())) {
                out.push_back(npc);
            }
        }
        return out;
    }

    kit::PatrolRoute& route = object("Route", Vec3{0.0F}).add<kit::PatrolRoute>();
    TestWave& wave = object("Wave", Vec3{0.0F}).add<TestWave>();
    GameObject& spawnerObject = inactiveObject("Spawner", {10.0F, 0.0F, 5.0F});
    kit::NpcSpawnPoint& spawner = spawnerObject.add<kit::NpcSpawnPoint>();
};

TEST_F(NpcSpawnPointTest, nothing_spawns_while_paused) {
    // Long enough for six delays of 0.5 s, so an empty list is due to the pause.
    run(3.0F);
    EXPECT_TRUE(spawner.npcs().empty());
    EXPECT_EQ(spawner.spawnedCount, 0);
    EXPECT_EQ(world.findObjectOfType<TestNpc>(), nullptr);
}

TEST_F(NpcSpawnPointTest, released_it_spawns_up_to_the_count_one_delay_apart) {
    // A paused second, twice the delay, must not count towards the first spawn. After the release
    // there is none at 0.4 s, one at 0.6 s, two at 1.1 s and then no more than npcsToSpawn, which
    // is 3.
    run(1.0F);
    spawner.pauseSpawning = false;
    run(0.4F);
    EXPECT_TRUE(spawner.npcs().empty()) << "the first one comes after the delay";
    run(0.2F);
    EXPECT_EQ(spawner.npcs().size(), 1U);
    run(0.5F);
    EXPECT_EQ(spawner.npcs().size(), 2U);
    run(5.0F);
    EXPECT_EQ(spawner.npcs().size(), 3U);
    EXPECT_EQ(spawner.spawnedCount, 3);
}

TEST_F(NpcSpawnPointTest, each_npc_is_put_into_play_once_with_the_spawner_fields) {
    spawner.huntPlayer = true;
    spawner.pauseSpawning = false;
    run(6.0F); // well past the 3 s after which an NPC left alone would spawn itself again
    const std::vector<TestNpc*> npcs = spawned();
    ASSERT_EQ(npcs.size(), 3U);
    for (const TestNpc* npc : npcs) {
        // One spawn call each, even after 6 s, shows that the NPC was marked as spawned and did
        // not put itself into play a second time.
        EXPECT_EQ(npc->spawnCalls, 1);
        EXPECT_TRUE(npc->spawned);
        EXPECT_EQ(npc->NPCSpawnerComponent.get(), &spawner);
        EXPECT_TRUE(npc->huntPlayer);
        EXPECT_EQ(npc->waypointGroup.get(), &route);
        EXPECT_EQ(npc->firstWaypoint, 2);
        EXPECT_FALSE(npc->standWatch);
        EXPECT_FALSE(npc->walkOnPatrol);
        EXPECT_EQ(npc->factionNum, 2) << "the template's own values stay";
        EXPECT_THAT(npc->transform().position(), Vec3Near(Vec3(10.0F, 0.0F, 5.0F), 1e-5F));
    }
}

TEST_F(NpcSpawnPointTest, a_spawner_that_does_not_hunt_leaves_the_hunting_flag_alone) {
    // Neither the template nor the spawner sets huntPlayer here, so the copy must come out without
    // it.
    spawner.npcsToSpawn = 1;
    spawner.pauseSpawning = false;
    run(1.0F);
    ASSERT_EQ(spawned().size(), 1U);
    EXPECT_FALSE(spawned()[0]->huntPlayer);
}

TEST_F(NpcSpawnPointTest, pausing_again_holds_the_next_spawn) {
    spawner.pauseSpawning = false;
    // Past the first spawn at 0.5 s but before the second at 1.0 s, so the pause catches a delay
    // that is already running.
    run(0.6F);
    ASSERT_EQ(spawner.npcs().size(), 1U);
    spawner.pauseSpawning = true;
    run(3.0F);
    EXPECT_EQ(spawner.npcs().size(), 1U);
}

TEST_F(NpcSpawnPointTest, unlimited_spawning_goes_past_the_count_up_to_the_active_limit) {
    spawner.unlimitedSpawning = true;
    // With unlimited spawning npcsToSpawn, still 3, no longer limits anything; maxActive does, and
    // it counts only the NPCs alive.
    spawner.maxActive = 5;
    spawner.pauseSpawning = false;
    run(10.0F);
    EXPECT_EQ(spawner.npcs().size(), 5U);
    // The spawner must notice the lost NPC by itself. Filling the gap brings the list back to 5
    // and the total to 5 + 1 = 6.
    world.destroyNow(spawned()[0]->gameObject());
    run(0.6F);
    EXPECT_EQ(spawner.npcs().size(), 5U) << "a gone NPC makes room for the next one";
    EXPECT_EQ(spawner.spawnedCount, 6);
}

TEST_F(NpcSpawnPointTest, a_death_counts_on_the_wave_only_while_it_is_set_and_enabled) {
    spawner.pauseSpawning = false;
    // Covers the spawns at 0.5, 1.0 and 1.5 s.
    run(2.0F);
    std::vector<TestNpc*> npcs = spawned();
    ASSERT_EQ(npcs.size(), 3U);

    spawner.unregisterNpc(*npcs[0]);
    EXPECT_EQ(wave.killedNpcs, 1);
    // A death reported twice must not raise the count twice, so only an NPC still on the list is
    // counted.
    spawner.unregisterNpc(*npcs[0]);
    EXPECT_EQ(wave.killedNpcs, 1) << "an NPC no longer on the list counts no second time";
    EXPECT_EQ(spawner.npcs().size(), 2U);

    // With the wave disabled, and later with none set, the NPC still leaves the list; only the
    // count stays as it is.
    wave.setEnabled(false);
    spawner.unregisterNpc(*npcs[1]);
    EXPECT_EQ(wave.killedNpcs, 1);

    spawner.waveManager = nullptr;
    spawner.unregisterNpc(*npcs[2]);
    EXPECT_EQ(wave.killedNpcs, 1);
    EXPECT_TRUE(spawner.npcs().empty());
}

TEST_F(NpcSpawnPointTest, the_kill_count_saturates) {
    // One more kill would overflow a signed int, which is undefined behaviour in C++, so the count
    // has to stop at the maximum.
    wave.killedNpcs = std::numeric_limits<int>::max();
    spawner.pauseSpawning = false;
    run(0.6F);
    ASSERT_EQ(spawned().size(), 1U);
    spawner.unregisterNpc(*spawned()[0]);
    EXPECT_EQ(wave.killedNpcs, std::numeric_limits<int>::max());
}

TEST_F(NpcSpawnPointTest, a_template_without_an_ai_is_never_spawned) {
    GameObject& crate = prototype("Crate");
    GameObject& other = inactiveObject("Other spawner", Vec3{0.0F});
    auto& s = other.add<kit::NpcSpawnPoint>();
    s.npcTemplates = {templateOf(crate)};
    s.spawnDelay = 0.1F;
    other.setActive(true);
    // Time for several delays of 0.1 s; a refused template must not raise spawnedCount either.
    run(1.0F);
    EXPECT_TRUE(s.npcs().empty());
    EXPECT_EQ(s.spawnedCount, 0);
}

TEST(PatrolRouteTest, a_route_without_listed_waypoints_takes_its_children_in_order) {
    platform::World world;
    platform::GameObject& routeObject = world.createObject("Route");
    // Switched off until both children and the component are in place, because the route collects
    // its children when it wakes.
    routeObject.setActive(false);
    platform::GameObject& a = world.createObject("A", &routeObject.transform());
    platform::GameObject& b = world.createObject("B", &routeObject.transform());
    auto& route = routeObject.add<kit::PatrolRoute>();
    routeObject.setActive(true);
    ASSERT_EQ(route.count(), 2);
    EXPECT_EQ(route.waypoint(0), &a.transform());
    EXPECT_EQ(route.waypoint(1), &b.transform());
    // Two waypoints make 0 and 1 the valid indexes. One past the end and a negative index give
    // null, and an unknown transform gives index -1, even when it is the route's own.
    EXPECT_EQ(route.waypoint(2), nullptr);
    EXPECT_EQ(route.waypoint(-1), nullptr);
    EXPECT_EQ(route.indexOf(b.transform()), 1);
    EXPECT_EQ(route.indexOf(routeObject.transform()), -1);
}

} // namespace
} // namespace kit_world_test
