// What an NPC notices and what it does about it: a zombie of the park hears the player's loud shot
// within its range and turns to it, but not a silenced one; a player leaning out from behind a
// wall is seen by his lean point once the NPC is alert; watchers and patrollers attack what they
// see and go back to their watch or their route when the target is gone.

#include "NpcFixture.hpp"
#include "NpcModelFixture.hpp"

#include "player/FPSPlayer.hpp"
#include "weapons/WeaponBehavior.hpp"

#include "kit/PlayerMotor.hpp"
#include "platform/nav/NavMeshAgent.hpp"

namespace {

using platform::GameObject;
using platform::Vec3;

// ---- hearing -----------------------------------------------------------------------------------

struct HearingCase {
    const char* name;
    bool silenced;
    /// The zombie's listening range; it stands 10 m away from the player.
    float listenRange;
    bool heard;
};

void PrintTo(const HearingCase& c, std::ostream* os) {
    *os << c.name;
}

class HearingTest : public ::testing::TestWithParam<HearingCase> {};

float flatFacing(const platform::Transform& npc, Vec3 point) {
    Vec3 to = point - npc.position();
    to.y = 0.0F;
    Vec3 forward = npc.forward();
    forward.y = 0.0F;
    return glm::dot(platform::normalizeSafe(to), platform::normalizeSafe(forward));
}

TEST_P(HearingTest, a_zombie_turns_to_a_loud_shot_it_hears_but_not_to_a_silenced_one) {
    const HearingCase& c = GetParam();
    npc_model_test::ParkWorld park;
    platform::World& world = park.world;
    park.store->setInt("Easy", 1);
    ASSERT_TRUE(park.load());
    const auto frames = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60.0F)); ++i) {
            world.step(1.0F / 60.0F);
        }
    };
    // Only the zombie and the player: no other zombie, and no companion for it to go for.
    for (const char* other : {"Zombie1", "Zombie2", "Friends", "Companion"}) {
        if (GameObject* go = world.find(other)) {
            go->setActive(false);
        }
    }
    auto* player = world.findObjectOfType<game::FPSPlayer>();
    ASSERT_NE(player, nullptr);
    player->invulnerable = true;
    auto* motor = player->gameObject().get<kit::PlayerMotor>();
    ASSERT_NE(motor, nullptr);
    frames(0.5F);
    auto* weapon = dynamic_cast<game::WeaponBehavior*>(motor->currentWeapon());
    ASSERT_NE(weapon, nullptr) << "the player starts with a gun drawn";
    weapon->silentShots = c.silenced;

    // The zombie stands watch 10 m to the player's right (out of the line of fire), its back to him.
    GameObject* zombie = world.find("Zombie0");
    ASSERT_NE(zombie, nullptr);
    auto* ai = zombie->get<game::AI>();
    Vec3 ahead = player->transform().right();
    ahead.y = 0.0F;
    ahead = platform::normalizeSafe(ahead);
    const Vec3 from = player->transform().position();
    const Vec3 spot{from.x + 10.0F * ahead.x, 0.0F, from.z + 10.0F * ahead.z};
    ASSERT_TRUE(zombie->get<platform::NavMeshAgent>()->warp(spot));
    zombie->transform().setRotation(platform::lookRotation(ahead));
    ai->startPosition = spot;
    ai->listenRange = c.listenRange;
    frames(3.0F); // the player has stood on the ground for 2.5 s
    ASSERT_TRUE(ai->hasSpawned());
    ASSERT_FALSE(ai->heardPlayer);
    ASSERT_FALSE(ai->targetVisible) << "the player is behind it";
    ASSERT_LT(flatFacing(zombie->transform(), from), -0.9F);

    // The gun goes off: the time of the shot, as the weapon keeps it when it fires.
    weapon->shootStartTime = world.clock().time();
    frames(3.5F);
    const float facing = flatFacing(zombie->transform(), player->transform().position());
    if (c.heard) {
        EXPECT_GT(facing, 0.9F) << "it turns to the shot";
        EXPECT_TRUE(ai->targetVisible);
    } else {
        EXPECT_LT(facing, -0.9F) << "it keeps its back to the player";
        EXPECT_FALSE(ai->targetVisible);
    }
}

INSTANTIATE_TEST_SUITE_P(Shots, HearingTest,
                         ::testing::Values(HearingCase{"loud_within_range", false, 30.0F, true},
                                           HearingCase{"silenced_within_range", true, 30.0F, false},
                                           HearingCase{"loud_beyond_range", false, 8.0F, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace npc_test {
namespace {

/// The player 10 m ahead of an NPC at the origin, behind a wall 2 m wide; his lean point 1.5 m to
/// his right, clear of the wall.
struct LeanScene {
    Npc npc;
    GameObject* player = nullptr;
    GameObject* leanPoint = nullptr;
};

// ---- the lean point ----------------------------------------------------------------------------

struct LeanCase {
    const char* name;
    float leanAmt;
    bool attacked;
    bool heard;
    bool seesLeanPoint;
};

void PrintTo(const LeanCase& c, std::ostream* os) {
    *os << c.name;
}

class LeanTest : public NpcTest, public ::testing::WithParamInterface<LeanCase> {
protected:
    LeanScene build() {
        LeanScene s;
        loadScene([&](std::vector<GameObject*>& roots) {
            s.npc = addNpc(roots, "Zombie", {0.0F, 0.0F, 0.0F}, 1, [](Npc& m) {
                m.ai->factionNum = 3;
                m.ai->eyeHeight = 1.6F;
            });
            s.player = &world.createDormant("Player", nullptr);
            s.player->setTag("Player");
            s.player->setLayer(11);
            s.player->transform().setLocalPosition({0.0F, 0.9F, 10.0F});
            auto& capsule = world.add<platform::CapsuleCollider>(*s.player);
            capsule.setRadius(0.35F);
            capsule.setHeight(1.8F);
            world.add<kit::PlayerMotor>(*s.player);
            s.leanPoint = &world.createDormant("Lean Point", &s.player->transform());
            s.leanPoint->transform().setLocalPosition({1.5F, 0.7F, 0.0F});
            roots.push_back(s.player);
            GameObject& wall = world.createDormant("Wall", nullptr);
            wall.transform().setLocalPosition({0.0F, 1.5F, 8.0F});
            world.add<platform::BoxCollider>(wall).setSize({2.0F, 3.0F, 0.3F});
            roots.push_back(&wall);
        });
        run(0.1F);
        auto* motor = s.player->get<kit::PlayerMotor>();
        motor->setEnabled(false);
        motor->leanPoint = platform::Handle<platform::Transform>(&s.leanPoint->transform());
        s.npc.ai->spawnTime = -5.0F;
        s.npc.ai->refreshPlayer();
        s.npc.ai->target = s.npc.ai->playerTransform;
        return s;
    }
};

TEST_P(LeanTest, an_alert_npc_sees_the_lean_point_of_a_player_hidden_behind_a_wall) {
    const LeanCase& c = GetParam();
    LeanScene s = build();
    auto* motor = s.player->get<kit::PlayerMotor>();
    motor->leanAmt = c.leanAmt;
    game::AI& ai = *s.npc.ai;
    ai.attackedTime = c.attacked ? world.clock().time() : -16.0F;
    ai.heardPlayer = c.heard;
    ai.CanSeeTarget();
    EXPECT_EQ(ai.target.get() == &s.leanPoint->transform(), c.seesLeanPoint);
    EXPECT_EQ(ai.targetVisible, c.seesLeanPoint);
    EXPECT_EQ(ai.pursueTarget, c.seesLeanPoint);
    // The lean ended, the NPC looks for the player himself again: behind the wall.
    motor->leanAmt = 0.0F;
    ai.CanSeeTarget();
    EXPECT_EQ(ai.target.get(), &s.player->transform());
    EXPECT_FALSE(ai.targetVisible);
}

INSTANTIATE_TEST_SUITE_P(Cases, LeanTest,
                         ::testing::Values(LeanCase{"leaning_after_a_blow", 0.8F, true, false, true},
                                           LeanCase{"leaning_after_a_shot_was_heard", -0.8F, false, true, true},
                                           LeanCase{"leaning_unnoticed", 0.8F, false, false, false},
                                           LeanCase{"standing_straight_after_a_blow", 0.05F, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- watch, patrol, attack ---------------------------------------------------------------------

enum class Loss : std::uint8_t { disabled, outOfRange };

struct ModeCase {
    const char* name;
    bool patrols;
    Loss loss;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name;
}

class ModeTest : public NpcTest, public ::testing::WithParamInterface<ModeCase> {
protected:
    int running(const game::AI& ai, std::string_view routine) { return world.routines().count(&ai, routine); }
};

TEST_P(ModeTest, the_npc_attacks_what_it_sees_and_goes_back_to_its_watch_or_route_when_it_is_gone) {
    const ModeCase& c = GetParam();
    Npc n;
    GameObject* player = nullptr;
    loadScene([&](std::vector<GameObject*>& roots) {
        platform::Handle<kit::PatrolRoute> route;
        if (c.patrols) {
            GameObject& group = world.createDormant("Route", nullptr);
            for (const float x : {-8.0F, 8.0F}) {
                world.createDormant("Waypoint", &group.transform()).transform().setLocalPosition({x, 0.0F, -12.0F});
            }
            route = platform::Handle<kit::PatrolRoute>(&world.add<kit::PatrolRoute>(group));
            roots.push_back(&group);
        }
        n = addNpc(roots, "Zombie", {-8.0F, 0.0F, -12.0F}, 1, [&](Npc& m) {
            m.ai->factionNum = 3;
            m.ai->eyeHeight = 1.6F;
            m.ai->attackRange = 20.0F;
            m.ai->listenRange = 0.0F;
            m.ai->waypointGroup = route;
            m.ai->firstWaypoint = 2;
            m.ai->standWatch = !c.patrols;
        });
        // Far beyond the NPC's range to begin with.
        player = &world.createDormant("Player", nullptr);
        player->setTag("Player");
        player->setLayer(11);
        player->transform().setLocalPosition({0.0F, 0.9F, 19.0F});
        auto& capsule = world.add<platform::CapsuleCollider>(*player);
        capsule.setRadius(0.35F);
        capsule.setHeight(1.8F);
        world.add<kit::PlayerMotor>(*player);
        roots.push_back(player);
    });
    game::AI& ai = *n.ai;
    const char* base = c.patrols ? "Patrol" : "StandWatch";
    run(0.1F);
    // The player woke after the NPC: the NPC looks him up again, as it does on enable.
    ai.refreshPlayer();
    ai.SpawnNPC();
    ASSERT_TRUE(ai.hasSpawned());
    run(2.0F);
    EXPECT_EQ(running(ai, base), 1);
    EXPECT_EQ(running(ai, "AttackTarget"), 0);
    EXPECT_FALSE(ai.target.alive());

    // The player steps into view 6 m in front of the NPC.
    Vec3 ahead = n.object->transform().forward();
    ahead.y = 0.0F;
    ahead = platform::normalizeSafe(ahead);
    const Vec3 at = n.object->transform().position() + 6.0F * ahead;
    player->transform().setPosition({at.x, 0.9F, at.z});
    run(1.0F);
    EXPECT_EQ(running(ai, "AttackTarget"), 1);
    EXPECT_EQ(ai.target.get(), &player->transform());
    EXPECT_TRUE(ai.targetVisible);
    EXPECT_EQ(running(ai, "Patrol") + running(ai, "StandWatch"), 1) << "one mode waits under the attack";

    if (c.loss == Loss::disabled) {
        player->setActive(false);
    } else {
        player->transform().setPosition({at.x, 0.9F, 19.0F});
    }
    // A wait of the attack may run out first (at most 1 s).
    run(1.5F);
    EXPECT_EQ(running(ai, "AttackTarget"), 0);
    EXPECT_FALSE(ai.targetVisible);
    EXPECT_EQ(running(ai, base), 1) << "back to " << base;
    if (c.patrols) {
        // On its route again: walking to the far waypoint.
        const Vec3 before = n.object->transform().position();
        run(2.0F);
        EXPECT_GT(platform::distance(n.object->transform().position(), before), 1.0F);
    } else {
        run(2.0F);
    }
    EXPECT_EQ(running(ai, "AttackTarget"), 0) << "nothing to attack any more";
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeTest,
                         ::testing::Values(ModeCase{"watcher_target_disabled", false, Loss::disabled},
                                           ModeCase{"patroller_target_disabled", true, Loss::disabled},
                                           ModeCase{"patroller_target_out_of_range", true, Loss::outOfRange}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace npc_test
