// The park as it ships: the enemy options decide which NPCs appear, and those that appear stand
// on the park's navigation mesh and spawn.

#include "app/RegisterTypes.hpp"
#include "npc/AI.hpp"
#include "npc/CharacterDamage.hpp"

#include "platform/data/Content.hpp"
#include "platform/scene/World.hpp"
#include "platform/store/KeyStore.hpp"

#include "NpcModelFixture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Plays the park for a few seconds under one set of enemy options and counts the NPCs that are
// there. The options go into the key store before load(), so that loading can act on them. The
// NPCs are then looked up by their fixed names, and those present must have spawned and be alive.
struct OptionCase {
    const char* name;
    bool zombies;
    bool robots;
    bool vorna;
};

void PrintTo(const OptionCase& c, std::ostream* os) {
    *os << c.name;
}

class ParkEnemiesTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(ParkEnemiesTest, the_enemy_options_decide_who_appears_and_they_spawn) {
    const OptionCase& c = GetParam();
    npc_model_test::ParkWorld park;
    platform::World& world = park.world;
    park.store->setInt("Easy", c.zombies ? 1 : 0);
    // Written as 0 as well as 1, so a case never rests on the default of a missing key.
    park.store->setInt("Robot", c.robots ? 1 : 0);
    park.store->setInt("Vorna", c.vorna ? 1 : 0);
    ASSERT_TRUE(park.load());
    // 240 frames of 1/60 s make 4 s, time for the NPCs to spawn.
    for (int i = 0; i < 240; ++i) {
        world.step(1.0F / 60.0F);
    }
    int zombies = 0;
    int robots = 0;
    int vornas = 0;
    for (const char* name : {"Zombie0", "Zombie1", "Zombie2", "Robot0", "Robot1", "Vorna0"}) {
        platform::GameObject* go = world.find(name);
        // An NPC that is switched off may be missing or merely inactive; both count as not
        // appearing.
        if (go == nullptr || !go->activeInHierarchy()) {
            continue;
        }
        const auto* ai = go->get<game::AI>();
        ASSERT_NE(ai, nullptr) << name;
        EXPECT_TRUE(ai->hasSpawned()) << name << " is not on the navigation mesh";
        EXPECT_GT(go->get<game::CharacterDamage>()->hitPoints, 0.0F) << name;
        // A zombie has no flag of its own: it is what is neither robot nor Vorna. Counting by flag
        // also catches a name on the wrong kind of NPC.
        zombies += !ai->robot && !ai->vorna ? 1 : 0;
        robots += ai->robot ? 1 : 0;
        vornas += ai->vorna ? 1 : 0;
    }
    EXPECT_EQ(zombies, c.zombies ? 3 : 0);
    EXPECT_EQ(robots, c.robots ? 2 : 0);
    EXPECT_EQ(vornas, c.vorna ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Options, ParkEnemiesTest,
                         ::testing::Values(OptionCase{"none", false, false, false},
                                           OptionCase{"zombies", true, false, false},
                                           OptionCase{"robots", false, true, false},
                                           OptionCase{"everyone", true, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
