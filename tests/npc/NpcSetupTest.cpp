// Set-up and spawning: level tuning that never drifts, SpawnNPC's single effect, routes.

#include "NpcFixture.hpp"

namespace npc_test {
namespace {

// Puts NPCs built by the shared fixture through tuning, spawning, routes, use presses and
// targeting. Each test loads a scene through a callback that fills its roots, then lets time pass
// with run or calls the AI directly, and reads the AI's public fields. Mode and level reach the
// tuning cases through setKeys, while base speeds and hit points are set on the NPC as the scene
// is built. The expected numbers are written out in the table, not computed.
struct TuningCase {
    const char* name;
    int level;
    bool freeMode;
    bool tarvik;
    float baseHitPoints;
    float hitPoints;
    float walk;
    float run;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TuningCase. Without it a failure prints the struct as raw bytes.
void PrintTo(const TuningCase& c, std::ostream* os) {
    *os << c.name;
}

// NpcTest is already a GoogleTest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class TuningTest : public NpcTest, public ::testing::WithParamInterface<TuningCase> {};

TEST_P(TuningTest, speeds_and_hit_points_follow_mode_and_level_on_every_enable) {
    const TuningCase& c = GetParam();
    // The keys go in before the scene loads, so that they are there when the NPC is first enabled.
    setKeys(c.level, c.freeMode);
    Npc n;
    loadScene([&](std::vector<GameObject*>& roots) {
        n = addNpc(roots, "Walker", {0.0F, 0.0F, 0.0F}, 0, [&](Npc& m) {
            m.ai->walkSpeed = 1.0F;
            m.ai->runSpeed = 6.0F;
            m.ai->tarvik = c.tarvik;
            m.damage->initialHitPoints = c.baseHitPoints;
        });
    });
    // The first pass reads the values left by loading, the next two those left by switching the
    // object off and on. Tuning that built on its own result would take a level 15 walk speed from
    // 1.45 to 1.90 on the second pass.
    for (int enable = 0; enable < 3; ++enable) {
        SCOPED_TRACE(enable);
        EXPECT_NEAR(n.ai->walkSpeed, c.walk, 1e-4F);
        EXPECT_NEAR(n.ai->runSpeed, c.run, 1e-4F);
        EXPECT_FLOAT_EQ(n.damage->hitPoints, c.hitPoints);
        // The initial hit points hold the tuned value too, so a repeat must not take this field as
        // its base: 50 becomes 80, and adding the same 30 again would give 110.
        EXPECT_FLOAT_EQ(n.damage->initialHitPoints, c.hitPoints);
        n.object->setActive(false);
        n.object->setActive(true);
    }
}

// The story rows fit 2 hit points and 0.03 speed per level: at 15, 50 + 30 = 80 and 1.0 + 0.45 =
// 1.45; at 12, 50 + 24 = 74 and 1.36. Free mode leaves the speeds alone even at level 30, and the
// tarvik row takes the hit points without the speed.
INSTANTIATE_TEST_SUITE_P(ModesAndLevels, TuningTest,
                         ::testing::Values(TuningCase{"story_level_15", 15, false, false, 50.0F, 80.0F, 1.45F, 6.45F},
                                           TuningCase{"story_level_12", 12, false, false, 50.0F, 74.0F, 1.36F, 6.36F},
                                           TuningCase{"free_mode", 30, true, false, 50.0F, 250.0F, 1.0F, 6.0F},
                                           TuningCase{"tarvik_is_never_sped_up", 15, false, true, 50.0F, 80.0F, 1.0F,
                                                      6.0F}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NpcTest, spawn_takes_effect_once_whoever_calls_it) {
    Npc n;
    loadScene([&](std::vector<GameObject*>& roots) { n = addNpc(roots, "Zombie", {2.0F, 0.0F, 2.0F}); });
    ASSERT_TRUE(n.agent->isOnNavMesh());
    run(0.5F);
    // A spawner's call: the NPC's own delayed spawn is cancelled and never runs again.
    n.ai->SpawnNPC();
    ASSERT_TRUE(n.ai->hasSpawned());
    const float firstSpawn = n.ai->spawnTime;
    // This carries the clock from 0.5 to 4.5 seconds, past the NPC's own three-second spawn. If
    // that still took effect, spawnTime would move from about 0.5 to about 3.
    run(4.0F);
    n.ai->SpawnNPC();
    EXPECT_FLOAT_EQ(n.ai->spawnTime, firstSpawn);
}

TEST_F(NpcTest, an_npc_spawns_itself_three_seconds_after_waking) {
    Npc n;
    loadScene([&](std::vector<GameObject*>& roots) { n = addNpc(roots, "Zombie", {2.0F, 0.0F, 2.0F}); });
    // The two runs bracket the delay: nothing at 2.9 seconds, spawned by 3.1.
    run(2.9F);
    EXPECT_FALSE(n.ai->hasSpawned());
    run(0.2F);
    EXPECT_TRUE(n.ai->hasSpawned());
    EXPECT_NEAR(n.ai->spawnTime, 3.0F, 0.05F);
}

TEST_F(NpcTest, an_npc_off_the_navigation_mesh_warns_and_stays_inert) {
    Npc n;
    loadScene([&](std::vector<GameObject*>& roots) { n = addNpc(roots, "Lost", {200.0F, 0.0F, 200.0F}); });
    // Long enough for the delayed spawn to have been due, so the NPC is unspawned because of its
    // position and not because it is early.
    run(3.2F);
    EXPECT_FALSE(n.ai->hasSpawned());
    EXPECT_EQ(countLogs("NPC can't find Navmesh"), 1);
}

TEST_F(NpcTest, a_first_waypoint_off_the_route_makes_the_npc_stand_watch) {
    Npc n;
    GameObject* routeObject = nullptr;
    loadScene([&](std::vector<GameObject*>& roots) {
        routeObject = &world.createDormant("Route", nullptr);
        roots.push_back(routeObject);
        n = addNpc(roots, "Guard", {0.0F, 0.0F, 0.0F});
    });
    auto& route = routeObject->add<kit::PatrolRoute>();
    GameObject& point = world.createObject("Point", &routeObject->transform());
    point.transform().setPosition({5.0F, 0.0F, 5.0F});
    route.waypoints.emplace_back(&point.transform());
    n.ai->waypointGroup = platform::Handle<kit::PatrolRoute>(&route);
    // The route holds one waypoint, so 0 is the only index on it. Group and index must be set
    // before SpawnNPC, which is the call that acts on them here.
    n.ai->firstWaypoint = 4;
    n.ai->SpawnNPC();
    EXPECT_EQ(n.ai->curWayPoint.get(), nullptr);
    EXPECT_FLOAT_EQ(n.ai->startPosition.x, 0.0F);
}

TEST_F(NpcTest, a_route_is_walked_back_and_forth) {
    Npc n;
    loadScene([&](std::vector<GameObject*>& roots) { n = addNpc(roots, "Guard", {0.0F, 0.0F, 0.0F}); });
    GameObject& routeObject = world.createObject("Route");
    auto& route = routeObject.add<kit::PatrolRoute>();
    std::vector<platform::Transform*> points;
    for (int i = 0; i < 4; ++i) {
        GameObject& p = world.createObject("P" + std::to_string(i), &routeObject.transform());
        route.waypoints.emplace_back(&p.transform());
        points.push_back(&p.transform());
    }
    n.ai->waypointGroup = platform::Handle<kit::PatrolRoute>(&route);
    // The route turns at 3 and at 0 without repeating an end. Each pick is fed back as the next
    // position, and 2 leads first to 3 and later to 1, so the index alone does not settle the
    // answer: the AI has to remember its direction.
    const std::vector<int> expected{1, 2, 3, 2, 1, 0, 1, 2};
    int at = 0;
    for (const int next : expected) {
        platform::Transform* picked = n.ai->PickNextWaypoint(at);
        ASSERT_EQ(picked, points[static_cast<std::size_t>(next)]) << "after " << at;
        at = next;
    }
}

TEST_F(NpcTest, use_presses_toggle_follow_and_stay_and_many_quick_ones_play_the_joke) {
    Npc n;
    loadScene([&](std::vector<GameObject*>& roots) {
        n = addNpc(roots, "Companion", {0.0F, 0.0F, 0.0F}, 0, [](Npc& m) {
            m.ai->followOnUse = true;
            m.ai->jokeLength = 1.0F;
        });
    });
    run(0.1F);
    n.ai->CommandNPC();
    EXPECT_TRUE(n.ai->followPlayer);
    run(0.6F);
    n.ai->CommandNPC();
    EXPECT_FALSE(n.ai->followPlayer);
    // A slow press starts the count again.
    run(0.6F);
    n.ai->CommandNPC();
    EXPECT_EQ(n.ai->jokeCount, 0);
    // Presses 0.2 seconds apart count as quick, where 0.6 was slow. From a count of 0, 33 of them
    // play nothing and the 34th plays the joke and clears the count.
    for (int press = 0; press < 33; ++press) {
        run(0.2F);
        n.ai->CommandNPC();
    }
    EXPECT_EQ(n.ai->jokesPlayed, 0);
    run(0.2F);
    n.ai->CommandNPC();
    EXPECT_EQ(n.ai->jokesPlayed, 1);
    EXPECT_EQ(n.ai->jokeCount, 0);
}

TEST_F(NpcTest, an_enemy_faction_npc_in_range_becomes_the_target_and_is_dropped_once_dead) {
    Npc zombie;
    Npc friendNpc;
    loadScene([&](std::vector<GameObject*>& roots) {
        zombie = addNpc(roots, "Zombie", {0.0F, 0.0F, 0.0F}, 0, [](Npc& m) { m.ai->factionNum = 3; });
        friendNpc = addNpc(roots, "Companion", {6.0F, 0.0F, 0.0F}, 0, [](Npc& m) { m.ai->factionNum = 1; });
    });
    run(0.1F);
    roster->findClosestTarget(*zombie.object, *zombie.ai, zombie.object->transform().position(), 30.0F, 3);
    ASSERT_EQ(zombie.ai->TargetAIComponent.get(), friendNpc.ai);
    // Backdates the spawn to before the clock's start, so at 0.1 seconds the zombie counts as
    // having spawned about five seconds ago.
    zombie.ai->spawnTime = -5.0F;
    // No damage is dealt: a disabled AI component is what makes the target count as dead here.
    // CanSeeTarget must then clear both the target and its visible flag.
    friendNpc.ai->setEnabled(false);
    zombie.ai->CanSeeTarget();
    EXPECT_EQ(zombie.ai->target.get(), nullptr);
    EXPECT_FALSE(zombie.ai->targetVisible);
}

} // namespace
} // namespace npc_test
