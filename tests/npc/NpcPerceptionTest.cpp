// Sight: the behind test and its exceptions, a blocked line; the pee knock-down and its timings;
// Vorna's choice of her taser or a close blow by the distance to the player.

#include "NpcFixture.hpp"

#include "kit/PlayerMotor.hpp"

namespace npc_test {
namespace {

// Builds small scenes around one NPC and drives its AI by hand, so that the outcome depends on the
// case alone. The sight cases set the AI's memory of spawning and being hit, choose the target and
// call CanSeeTarget once. The knock-down case calls the trigger handler and follows two flags
// through time. The Vorna cases let her act for 30 s at a fixed distance and count what she
// starts. In the scenes with a player his motor is switched off after the first frames, and the
// target is set only after refreshPlayer has looked him up.
struct BehindCase {
    const char* name;
    // The NPC stands at the origin facing +Z: 10 is in front of it, -10 behind it, and 40 too far
    // to see.
    float playerZ;
    bool hitRecently;
    bool sprinting;
    bool wall;
    bool visible;
    // Tells the reasons for not seeing apart: a player behind the NPC sets it, while one hidden by
    // a wall or out of range does not.
    bool behind;
};

void PrintTo(const BehindCase& c, std::ostream* os) {
    *os << c.name;
}

class SightTest : public NpcTest, public ::testing::WithParamInterface<BehindCase> {};

TEST_P(SightTest, the_npc_sees_what_is_in_front_unless_something_stands_between) {
    const BehindCase& c = GetParam();
    Npc n;
    GameObject* player = nullptr;
    loadScene([&](std::vector<GameObject*>& roots) {
        n = addNpc(roots, "Zombie", {0.0F, 0.0F, 0.0F}, 1, [](Npc& m) {
            m.ai->factionNum = 3;
            m.ai->eyeHeight = 1.6F;
        });
        player = &world.createDormant("Player", nullptr);
        player->setTag("Player");
        player->setLayer(11);
        player->transform().setLocalPosition({0.0F, 0.9F, c.playerZ});
        auto& capsule = world.add<platform::CapsuleCollider>(*player);
        capsule.setRadius(0.35F);
        capsule.setHeight(1.8F);
        world.add<kit::PlayerMotor>(*player);
        roots.push_back(player);
        if (c.wall) {
            GameObject& wall = world.createDormant("Wall", nullptr);
            // Halfway to the player, so for 10 m it stands at 5 m. It reaches from -0.5 to 2.5 m
            // in height and so cuts the line from the eye at 1.6 m to the player at 0.9 m.
            wall.transform().setLocalPosition({0.0F, 1.0F, c.playerZ * 0.5F});
            world.add<platform::BoxCollider>(wall).setSize({4.0F, 3.0F, 0.3F});
            roots.push_back(&wall);
        }
    });
    run(0.1F);
    auto* motor = player->get<kit::PlayerMotor>();
    // Switched off before the sprint flag is set, so that the motor's own update cannot change the
    // flag.
    motor->setEnabled(false);
    motor->sprintActive = c.sprinting;
    // The clock has barely started, so a negative time places the spawn more than 5 s in the past.
    n.ai->spawnTime = -5.0F;
    // Either hit at this very moment or more than 16 s ago, which no longer counts as recent.
    n.ai->attackedTime = c.hitRecently ? world.clock().time() : -16.0F;
    // Must come before the next line, which copies the playerTransform that this call looks up.
    n.ai->refreshPlayer();
    n.ai->target = n.ai->playerTransform;
    n.ai->CanSeeTarget();
    EXPECT_EQ(n.ai->targetVisible, c.visible);
    EXPECT_EQ(n.ai->playerIsBehind, c.behind);
}

INSTANTIATE_TEST_SUITE_P(Cases, SightTest,
                         ::testing::Values(BehindCase{"in_front", 10.0F, false, false, false, true, false},
                                           BehindCase{"behind", -10.0F, false, false, false, false, true},
                                           BehindCase{"behind_but_just_hit", -10.0F, true, false, false, true, false},
                                           BehindCase{"behind_but_sprinting", -10.0F, false, true, false, true, false},
                                           BehindCase{"in_front_behind_a_wall", 10.0F, false, false, true, false,
                                                      false},
                                           BehindCase{"beyond_the_range", 40.0F, false, false, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NpcTest, the_pee_knocks_the_npc_down_for_a_while) {
    Npc n;
    loadScene([&](std::vector<GameObject*>& roots) {
        n = addNpc(roots, "Zombie", {0.0F, 0.0F, 0.0F}, 0, [](Npc& m) { m.damage->initialHitPoints = 100.0F; });
    });
    GameObject& stream = world.createObject("Stream");
    stream.setTag("pee");
    auto& streamCollider = stream.add<platform::SphereCollider>();
    run(0.1F);
    // Called directly, so the stream needs no position and no physics contact; its tag is what
    // marks it.
    n.ai->onTriggerEnter(streamCollider);
    EXPECT_TRUE(n.damage->down);
    EXPECT_TRUE(n.damage->fall);
    // While falling, blows are ignored.
    n.damage->ApplyDamage(0.01F, {}, {}, nullptr, true, false, nullptr, 0.0F);
    // Exactly the starting value: the blow is dropped whole, not reduced.
    EXPECT_FLOAT_EQ(n.damage->hitPoints, 100.0F);
    run(1.2F);
    EXPECT_TRUE(n.damage->fall);
    // Brings the time since the hit from 1.2 to 1.4 s, so the fall must end in between. The NPC
    // stays down well after that: the two flags mark separate stages.
    run(0.2F);
    EXPECT_FALSE(n.damage->fall);
    run(6.2F); // 7.7 s: at least 1.5 + 5 + 1.3 s are needed to stand
    EXPECT_TRUE(n.damage->down);
    run(2.3F); // 10 s: at most 1.5 + 7 + 1.3 s
    EXPECT_FALSE(n.damage->down);
    // A knock-down does not stop the NPC's other routines.
    EXPECT_TRUE(n.ai->enabled());
}

struct ActionCase {
    const char* name;
    /// How far ahead the player stands (his origin is 0.9 m up: 2.8 m ahead is 2.94 m away).
    float distance;
    // Whether she fires the taser at least once in the 30 s.
    bool tasers;
    /// Whether she strikes in melee: 1 always, 0 never, -1 by chance.
    int strikes;
};

void PrintTo(const ActionCase& c, std::ostream* os) {
    *os << c.name;
}

class VornaActionTest : public NpcTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(VornaActionTest, vorna_chooses_her_taser_or_a_close_blow_by_the_distance_to_the_player) {
    const ActionCase& c = GetParam();
    Npc n;
    GameObject* player = nullptr;
    loadScene([&](std::vector<GameObject*>& roots) {
        n = addNpc(roots, "Vorna", {0.0F, 0.0F, 0.0F}, 0, [](Npc& m) {
            m.ai->vorna = true;
            // She is given all her weapons, so that only the distance can rule one out.
            m.ai->havetaser = true;
            m.ai->havehandweapon = true;
            m.ai->havespray = true;
            m.ai->eyeHeight = 1.6F;
            m.ai->standWatch = true;
            // Turned to the player already, so that the taser's angle is met from the start.
            m.ai->shootAngle = 10.0F;
            m.damage->initialHitPoints = 300.0F;
        });
        player = &world.createDormant("Player", nullptr);
        player->setTag("Player");
        player->setLayer(11);
        player->transform().setLocalPosition({0.0F, 0.9F, c.distance});
        auto& capsule = world.add<platform::CapsuleCollider>(*player);
        capsule.setRadius(0.35F);
        capsule.setHeight(1.8F);
        world.add<kit::PlayerMotor>(*player);
        roots.push_back(player);
    });
    run(0.1F);
    // Keeps the player where he was put; the distance is the one thing the cases vary.
    player->get<kit::PlayerMotor>()->setEnabled(false);
    n.ai->SpawnNPC();
    ASSERT_TRUE(n.ai->hasSpawned());
    // The roster's choice (its search skips a switched-off motor): the player.
    n.ai->refreshPlayer();
    n.ai->target = n.ai->playerTransform;
    int tasers = 0;
    int blows = 0;
    bool wasTasering = false;
    bool wasStriking = false;
    for (int frame = 0; frame < static_cast<int>(30.0F / kDt); ++frame) {
        world.step(kDt);
        const bool tasering = n.ai->taserbool;
        // A blow is an unfinished attack with the bat or the spray. The taser is left out, since
        // its attack is counted separately.
        const bool striking = !n.ai->attackFinished && !tasering && (n.ai->vornabatbool || n.ai->vornaspraybool);
        // Counts only the frame on which the action begins: a taser shot lasting 20 frames adds 1,
        // not 20. The previous frame's values are stored at the end of the loop for this.
        tasers += tasering && !wasTasering ? 1 : 0;
        blows += striking && !wasStriking ? 1 : 0;
        wasTasering = tasering;
        wasStriking = striking;
    }
    EXPECT_EQ(tasers > 0, c.tasers) << tasers << " taser shots";
    // At 2.8 m a blow depends on chance, so -1 skips the check; only the absence of the taser is
    // certain there.
    if (c.strikes >= 0) {
        EXPECT_EQ(blows > 0, c.strikes == 1) << blows << " blows";
    }
}

INSTANTIATE_TEST_SUITE_P(Distances, VornaActionTest,
                         ::testing::Values(ActionCase{"ten_metres_the_taser", 10.0F, true, 0},
                                           ActionCase{"three_metres_no_taser", 2.8F, false, -1},
                                           ActionCase{"arms_length_a_blow", 1.5F, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace npc_test
