/*
 * Checks how the roster picks a target for an NPC, keeps its list of NPCs and passes on a move
 * command. A table of searches drives one parameterised test: a row sets the player's pose and
 * distance, the searcher's flags and perhaps a second NPC, and says who must end up as the target.
 * The plain tests share the same fixture, whose npc() helper builds an NPC and registers it in one
 * go. GoogleTest makes a new fixture for each test, so no roster state carries over.
 */
#include "WorldPiecesFixture.hpp"

#include "kit/FactionRoster.hpp"
#include "kit/PlayerMotor.hpp"

namespace kit_world_test {
namespace {

enum class Pose { stand, crouch, prone };
// With unchanged, the search must leave the old target and eye height exactly as they were before
// the call.
enum class Expect { player, enemy, unchanged };

/// One closest-target search: an NPC at the origin with attack range 30 and sneakRangeMod 0.4,
/// the player `playerDistance` away in `pose`, and (when enemyDistance > 0) one other NPC.
struct SearchCase {
    // Also becomes the GoogleTest parameter name, so it has to be unique and made only of letters,
    // digits and underscores.
    const char* name;
    // In the rows below faction 1 targets 2 but not the player, 2 targets 1, 3 targets 1, 2 and
    // the player, and 4 targets the player but not 1.
    int faction;
    bool hunter;
    // A heard player gets no sneak reduction: crouching at 13 m or prone at 29 m is then inside
    // the full 30 m again.
    bool heard;
    Pose pose;
    float playerDistance;
    // Measured along X while the player stands along Z, so the two distances can be set
    // independently.
    float enemyDistance;
    int enemyFaction;
    Expect expect;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SearchCase; failures then show the case name instead of raw bytes.
void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.name;
}

class FactionRosterTest : public WorldPiecesTest {
protected:
    // Builds the object switched off and sets the spawn flag and faction before switching it on,
    // so the component never runs with unset values. Registration comes last, when the NPC is
    // complete.
    TestNpc& npc(const std::string& name, Vec3 position, int faction) {
        GameObject& go = inactiveObject(name, position, 13);
        auto& ai = go.add<TestNpc>();
        ai.spawned = true;
        ai.factionNum = faction;
        go.setActive(true);
        ai.myTransform = platform::Handle<platform::Transform>(&go.transform());
        roster.registerNpc(ai);
        return ai;
    }

    // Members are initialised from top to bottom, so each object must stay above the component
    // that is added to it.
    GameObject& manager = object("NPC Manager", Vec3{0.0F});
    kit::FactionRoster& roster = manager.add<kit::FactionRoster>();
    // The player's motor only has to be read: it stays switched off, so it runs no movement.
    GameObject& playerObject = inactiveObject("Player", Vec3{0.0F}, 11);
    kit::PlayerMotor& motor = playerObject.add<kit::PlayerMotor>();
    // The target a searcher holds beforehand. A real object, rather than null, lets a test tell
    // "left alone" from "cleared".
    GameObject& marker = object("Previous target", {-50.0F, 0.0F, 0.0F});
};

// Only this class carries the parameter, which leaves the base fixture free for the TEST_F cases.
class ClosestTargetTest : public FactionRosterTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(ClosestTargetTest, picks_the_target_the_rule_gives) {
    const SearchCase& c = GetParam();
    // Set here and not in the fixture, so the plain tests below run without a player given to the
    // roster.
    roster.player = platform::Handle<kit::PlayerMotor>(&motor);
    playerObject.transform().setPosition({0.0F, 0.0F, c.playerDistance});
    motor.crouched = c.pose == Pose::crouch;
    motor.prone = c.pose == Pose::prone;

    TestNpc& searcher = npc("Searcher", Vec3{0.0F}, c.faction);
    searcher.huntPlayer = c.hunter;
    searcher.heardPlayer = c.heard;
    searcher.sneakRangeMod = 0.4F;
    // The marker and the height 7.0 are presets that must survive a search that finds nobody.
    searcher.target = platform::Handle<platform::Transform>(&marker.transform());
    searcher.targetEyeHeight = 7.0F;
    TestNpc* enemy = nullptr;
    // The searcher is registered too and stands at distance 0 from the search point, so the rows
    // also show that an NPC does not pick itself.
    if (c.enemyDistance > 0.0F) {
        enemy = &npc("Other", {c.enemyDistance, 0.0F, 0.0F}, c.enemyFaction);
        enemy->eyeHeight = 0.6F;
    }

    // A hunter gets the player at any distance, even crouched at 50 m. Otherwise the nearer
    // candidate inside its range wins, and a tie at 10 m goes to the NPC. With the player crouched
    // at 13 m the reduced range is 12 m, so the enemy at 20 m is taken although it is farther
    // away.
    roster.findClosestTarget(searcher.gameObject(), searcher, Vec3{0.0F}, 30.0F, c.faction);

    switch (c.expect) {
    case Expect::player:
        EXPECT_EQ(searcher.target.get(), &playerObject.transform());
        EXPECT_EQ(searcher.TargetAIComponent.get(), nullptr);
        // For the player the eye height is a quarter of the motor's current height; an NPC target
        // supplies its own eyeHeight instead.
        EXPECT_FLOAT_EQ(searcher.targetEyeHeight, 0.25F * motor.currentHeight());
        break;
    case Expect::enemy:
        // Stops a row that expects an enemy but sets no enemyDistance before the null pointer is
        // used.
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(searcher.TargetAIComponent.get(), enemy);
        EXPECT_EQ(searcher.target.get(), &enemy->transform());
        EXPECT_FLOAT_EQ(searcher.targetEyeHeight, 0.6F);
        // The remembered position is the enemy's place raised by its eye height: an enemy at 20 m
        // gives (20, 0.6, 0).
        EXPECT_THAT(searcher.lastVisibleTargetPosition, Vec3Near(Vec3(c.enemyDistance, 0.6F, 0.0F), 1e-5F));
        break;
    case Expect::unchanged:
        EXPECT_EQ(searcher.target.get(), &marker.transform());
        EXPECT_EQ(searcher.TargetAIComponent.get(), nullptr);
        EXPECT_FLOAT_EQ(searcher.targetEyeHeight, 7.0F);
        break;
    }
}

// Fails the enemyDistance > 0 test, so no second NPC is made and the enemyFaction of that row is
// not read.
constexpr float kNone = 0.0F;

// Crouch range 30 × 0.4 = 12 m, prone 30 × 0.4 × 0.75 = 9 m; the player at or beyond it is not taken.
INSTANTIATE_TEST_SUITE_P(
    Rule, ClosestTargetTest,
    ::testing::Values(
        SearchCase{"crouching_at_10_m_is_taken", 3, false, false, Pose::crouch, 10.0F, kNone, 0, Expect::player},
        SearchCase{"crouching_just_inside_12_m_is_taken", 3, false, false, Pose::crouch, 11.99F, kNone, 0,
                   Expect::player},
        SearchCase{"crouching_at_12_m_is_not", 3, false, false, Pose::crouch, 12.0F, kNone, 0, Expect::unchanged},
        SearchCase{"crouching_at_13_m_is_not", 3, false, false, Pose::crouch, 13.0F, kNone, 0, Expect::unchanged},
        SearchCase{"prone_just_inside_9_m_is_taken", 3, false, false, Pose::prone, 8.99F, kNone, 0, Expect::player},
        SearchCase{"prone_at_9_m_is_not", 3, false, false, Pose::prone, 9.0F, kNone, 0, Expect::unchanged},
        SearchCase{"standing_at_29_m_is_taken", 3, false, false, Pose::stand, 29.0F, kNone, 0, Expect::player},
        SearchCase{"standing_at_30_m_is_not", 3, false, false, Pose::stand, 30.0F, kNone, 0, Expect::unchanged},
        SearchCase{"heard_cancels_the_crouch_reduction", 3, false, true, Pose::crouch, 13.0F, kNone, 0, Expect::player},
        SearchCase{"heard_cancels_the_prone_reduction", 3, false, true, Pose::prone, 29.0F, kNone, 0, Expect::player},
        SearchCase{"faction_1_never_takes_the_player", 1, false, false, Pose::stand, 5.0F, kNone, 0, Expect::unchanged},
        SearchCase{"faction_1_takes_an_enemy_npc", 1, false, false, Pose::stand, 5.0F, 20.0F, 2, Expect::enemy},
        SearchCase{"a_hunter_takes_the_player_over_a_closer_enemy", 3, true, false, Pose::stand, 20.0F, 5.0F, 1,
                   Expect::player},
        SearchCase{"a_hunter_takes_the_player_out_of_range", 3, true, false, Pose::crouch, 50.0F, kNone, 0,
                   Expect::player},
        SearchCase{"an_enemy_as_close_as_the_player_wins", 3, false, false, Pose::stand, 10.0F, 10.0F, 1,
                   Expect::enemy},
        SearchCase{"a_closer_enemy_wins", 3, false, false, Pose::stand, 10.0F, 6.0F, 2, Expect::enemy},
        SearchCase{"a_closer_player_wins", 3, false, false, Pose::stand, 6.0F, 10.0F, 1, Expect::player},
        SearchCase{"an_enemy_wins_over_a_player_beyond_the_sneak_range", 3, false, false, Pose::crouch, 13.0F, 20.0F, 1,
                   Expect::enemy},
        SearchCase{"faction_2_attacks_faction_1", 2, false, false, Pose::stand, 40.0F, 5.0F, 1, Expect::enemy},
        SearchCase{"the_own_faction_is_no_candidate", 3, false, false, Pose::stand, 40.0F, 5.0F, 3, Expect::unchanged},
        SearchCase{"an_enemy_at_the_range_is_no_candidate", 3, false, false, Pose::stand, 40.0F, 30.0F, 1,
                   Expect::unchanged},
        SearchCase{"another_faction_attacks_no_npc_but_takes_the_player", 4, false, false, Pose::stand, 10.0F, 5.0F, 1,
                   Expect::player},
        SearchCase{"no_candidate_and_the_player_out_of_range_changes_nothing", 3, false, false, Pose::stand, 40.0F,
                   kNone, 0, Expect::unchanged}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

TEST_F(FactionRosterTest, a_switched_off_npc_is_no_candidate) {
    TestNpc& searcher = npc("Searcher", Vec3{0.0F}, 3);
    TestNpc& dead = npc("Dead", {5.0F, 0.0F, 0.0F}, 1);
    // Only the component is switched off; the NPC stays registered, 5 m away and in a faction that
    // 3 attacks, so being disabled is the one reason to pass it over.
    dead.setEnabled(false);
    roster.findClosestTarget(searcher.gameObject(), searcher, Vec3{0.0F}, 30.0F, 3);
    EXPECT_EQ(searcher.TargetAIComponent.get(), nullptr);
}

// The player handle stays unset, so the search has to go on to the NPCs without reading a motor.
TEST_F(FactionRosterTest, without_a_player_an_enemy_is_still_taken) {
    TestNpc& searcher = npc("Searcher", Vec3{0.0F}, 3);
    TestNpc& enemy = npc("Enemy", {5.0F, 0.0F, 0.0F}, 2);
    roster.findClosestTarget(searcher.gameObject(), searcher, Vec3{0.0F}, 30.0F, 3);
    EXPECT_EQ(searcher.TargetAIComponent.get(), &enemy);
}

TEST_F(FactionRosterTest, an_npc_registers_once_and_leaves) {
    TestNpc& a = npc("A", Vec3{0.0F}, 1);
    TestNpc& b = npc("B", Vec3{0.0F}, 1);
    // npc() has already registered A, so this is a second registration and the list must stay at
    // two.
    roster.registerNpc(a);
    EXPECT_EQ(roster.npcs().size(), 2U);
    roster.unregisterNpc(a);
    ASSERT_EQ(roster.npcs().size(), 1U);
    EXPECT_EQ(roster.npcs()[0].get(), &b);
    // The test does not unregister B itself: destroying the object has to be enough to empty the
    // list.
    world.destroyNow(b.gameObject());
    EXPECT_TRUE(roster.npcs().empty()) << "a removed NPC is dropped";
}

// Each of the two NPCs that get no order misses one condition: the stayer does not follow the
// player, and the dead one follows but is disabled.
TEST_F(FactionRosterTest, the_move_command_orders_only_the_enabled_followers_to_run_there) {
    TestNpc& follower = npc("Follower", Vec3{0.0F}, 1);
    follower.followPlayer = true;
    TestNpc& stayer = npc("Stayer", Vec3{0.0F}, 1);
    TestNpc& dead = npc("Dead", Vec3{0.0F}, 1);
    dead.followPlayer = true;
    dead.setEnabled(false);

    roster.MoveFolowingNpcs({4.0F, 0.0F, 9.0F});

    ASSERT_EQ(follower.orders.size(), 1U);
    EXPECT_THAT(follower.orders[0].first, Vec3Near(Vec3(4.0F, 0.0F, 9.0F), 1e-6F));
    EXPECT_TRUE(follower.orders[0].second) << "ordered moves run";
    EXPECT_TRUE(stayer.orders.empty());
    EXPECT_TRUE(dead.orders.empty());
}

TEST_F(FactionRosterTest, the_roster_is_found_on_the_npc_manager) {
    EXPECT_EQ(kit::FactionRoster::find(world), &roster);
}

} // namespace
} // namespace kit_world_test
