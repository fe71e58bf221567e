// Sight: the behind test and its exceptions, a blocked line; the pee knock-down and its timings.

#include "NpcFixture.hpp"

#include "kit/PlayerMotor.hpp"

namespace npc_test {
namespace {

struct BehindCase {
    const char* name;
    float playerZ;
    bool hitRecently;
    bool sprinting;
    bool wall;
    bool visible;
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
            wall.transform().setLocalPosition({0.0F, 1.0F, c.playerZ * 0.5F});
            world.add<platform::BoxCollider>(wall).setSize({4.0F, 3.0F, 0.3F});
            roots.push_back(&wall);
        }
    });
    run(0.1F);
    auto* motor = player->get<kit::PlayerMotor>();
    motor->setEnabled(false);
    motor->sprintActive = c.sprinting;
    n.ai->spawnTime = -5.0F;
    n.ai->attackedTime = c.hitRecently ? world.clock().time() : -16.0F;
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
    n.ai->onTriggerEnter(streamCollider);
    EXPECT_TRUE(n.damage->down);
    EXPECT_TRUE(n.damage->fall);
    // While falling, blows are ignored.
    n.damage->ApplyDamage(0.01F, {}, {}, nullptr, true, false, nullptr, 0.0F);
    EXPECT_FLOAT_EQ(n.damage->hitPoints, 100.0F);
    run(1.2F);
    EXPECT_TRUE(n.damage->fall);
    run(0.2F);
    EXPECT_FALSE(n.damage->fall);
    run(6.2F); // 7.7 s: at least 1.5 + 5 + 1.3 s are needed to stand
    EXPECT_TRUE(n.damage->down);
    run(2.3F); // 10 s: at most 1.5 + 7 + 1.3 s
    EXPECT_FALSE(n.damage->down);
    // A knock-down does not stop the NPC's other routines.
    EXPECT_TRUE(n.ai->enabled());
}

} // namespace
} // namespace npc_test
