// Damage and death: the arithmetic per kind, faction-2 blows, survival gold, the ragdoll, body
// parts and the scripted character that cannot be hurt, the taser's clean-up on death.

#include "NpcFixture.hpp"

#include "kit/Damageable.hpp"

namespace npc_test {
namespace {

// Checks what hits take from an NPC and what its death sets off, and also covers NPC gunfire. The
// tests built on NpcTest share one order: store the progress keys, build the NPCs in the scene
// loader, run a few frames, then strike and read the result. Blows go in directly through
// ApplyDamage, or through kit::deliverHit on an NPC or one of its body parts. The parameterised
// suites use this enum with makeKind to put the same scene under a different damage rule.
enum class Kind { zombie, robot, vorna };

// The hits land one after another on the same NPC, and expectLeft is what remains after the last
// of them.
struct DamageCase {
    const char* name;
    Kind kind;
    float hitPoints;
    std::vector<float> hits;
    float expectLeft;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DamageCase; a failure then shows the case's name instead of raw bytes.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

// The robot flag goes to both the AI and the damage component, the vorna flag to the AI alone.
// Call it while the NPC is still being built, since it sets initialHitPoints and not the live
// hitPoints.
void makeKind(Npc& n, Kind kind, float hitPoints) {
    n.damage->initialHitPoints = hitPoints;
    n.ai->robot = kind == Kind::robot;
    n.damage->robot = kind == Kind::robot;
    n.ai->vorna = kind == Kind::vorna;
}

class DamageRuleTest : public NpcTest, public ::testing::WithParamInterface<DamageCase> {};

// One unit of damage costs a zombie 1000 hit points, a robot 1 and a vorna 0.01. So 0.05 leaves a
// zombie 100 - 50 = 50, and 29900 leaves a vorna 300 - 299 = 1. A hit larger than what is left
// stops at 0: 0.2 is worth 200 against a zombie's 100.
TEST_P(DamageRuleTest, hit_points_drop_by_the_kind_rule) {
    const DamageCase& c = GetParam();
    setKeys(0, false);
    Npc n;
    loadScene([&](std::vector<GameObject*>& roots) {
        n = addNpc(roots, "Target", {0.0F, 0.0F, 0.0F}, 2, [&](Npc& m) { makeKind(m, c.kind, c.hitPoints); });
    });
    run(0.1F);
    for (const float hit : c.hits) {
        n.damage->ApplyDamage(hit, {0.0F, 0.0F, 1.0F}, {0.0F, 0.0F, -5.0F}, nullptr, true, false, nullptr, 0.0F);
    }
    EXPECT_NEAR(n.damage->hitPoints, c.expectLeft, 1e-3F);
    // The AI must be off exactly when nothing is left; the vorna with 1 point remaining still has
    // it on.
    EXPECT_EQ(n.ai->enabled(), c.expectLeft > 0.0F);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamageRuleTest,
    ::testing::Values(DamageCase{"zombie_dies_from_a_fifth", Kind::zombie, 100.0F, {0.2F}, 0.0F},
                      DamageCase{"zombie_loses_a_thousand_per_point", Kind::zombie, 100.0F, {0.05F}, 50.0F},
                      DamageCase{"robot_takes_damage_one_to_one", Kind::robot, 100.0F, {60.0F}, 40.0F},
                      DamageCase{"robot_dies_when_hits_sum_to_its_points", Kind::robot, 100.0F, {60.0F, 40.0F}, 0.0F},
                      DamageCase{"vorna_loses_a_hundredth", Kind::vorna, 300.0F, {29900.0F}, 1.0F},
                      DamageCase{"vorna_needs_thirty_thousand", Kind::vorna, 300.0F, {29900.0F, 100.0F}, 0.0F},
                      DamageCase{"damage_after_death_is_ignored", Kind::zombie, 100.0F, {0.2F, 0.2F}, 0.0F}),
    [](const auto& info) { return std::string(info.param.name); });

// The attacker's faction decides who is hurt: a faction-2 blow leaves the zombie untouched but
// costs the other vorna points.
TEST_F(NpcTest, blows_from_vornas_side_hurt_only_vornas) {
    setKeys(0, false);
    Npc attacker;
    Npc zombie;
    Npc vorna;
    loadScene([&](std::vector<GameObject*>& roots) {
        attacker = addNpc(roots, "Vorna A", {5.0F, 0.0F, 0.0F}, 0, [](Npc& m) { m.ai->vorna = true; });
        zombie = addNpc(roots, "Zombie", {0.0F, 0.0F, 0.0F}, 0, [](Npc& m) { m.damage->initialHitPoints = 100.0F; });
        vorna = addNpc(roots, "Vorna B", {0.0F, 0.0F, 3.0F}, 0, [](Npc& m) {
            m.ai->vorna = true;
            m.damage->initialHitPoints = 300.0F;
        });
    });
    run(0.1F);
    // The builder sets only the vorna flag, so this confirms that the faction the rest of the test
    // depends on has been reached.
    ASSERT_EQ(attacker.ai->factionNum, 2);
    kit::Hit blow;
    blow.amount = 0.05F;
    blow.attacker = platform::Handle<GameObject>(attacker.object);
    // The delivery counts as received although it does no harm; by the zombie rule 0.05 would have
    // cost 50 points.
    EXPECT_TRUE(kit::deliverHit(*zombie.object, blow));
    EXPECT_FLOAT_EQ(zombie.damage->hitPoints, 100.0F);
    blow.amount = 1000.0F;
    // The same blow, attacker included, is reused with a new amount: 1000 / 100 = 10, so 300 drops
    // to 290.
    kit::deliverHit(*vorna.object, blow);
    EXPECT_FLOAT_EQ(vorna.damage->hitPoints, 290.0F);
    EXPECT_TRUE(vorna.ai->gethitvorna);
    // The hit flag clears itself with time, so it must be read before these frames and again after
    // them.
    run(1.1F);
    EXPECT_FALSE(vorna.ai->gethitvorna);
}

struct RewardCase {
    const char* name;
    bool survival;
    Kind kind;
    int gold;
};

void PrintTo(const RewardCase& c, std::ostream* os) {
    *os << c.name;
}

class RewardTest : public NpcTest, public ::testing::WithParamInterface<RewardCase> {};

// The mode has to be stored before the scene is loaded. The key is compared with the full reward,
// not a difference, which works because each case starts in a fresh world with no gold.
TEST_P(RewardTest, a_kill_pays_gold_only_in_survival_mode) {
    const RewardCase& c = GetParam();
    setKeys(0, false, c.survival);
    Npc n;
    loadScene([&](std::vector<GameObject*>& roots) {
        n = addNpc(roots, "Target", {0.0F, 0.0F, 0.0F}, 2, [&](Npc& m) { makeKind(m, c.kind, 10.0F); });
    });
    run(0.1F);
    // Large enough to kill under each rule: even at a hundredth it is worth 10000 against 10 hit
    // points.
    n.damage->ApplyDamage(1.0E6F, {}, {}, nullptr, true, false, nullptr, 0.0F);
    EXPECT_EQ(game::readKey(world.store(), game::keys::GoldLevel), c.gold);
}

INSTANTIATE_TEST_SUITE_P(Modes, RewardTest,
                         ::testing::Values(RewardCase{"survival_zombie", true, Kind::zombie, 25},
                                           RewardCase{"survival_robot", true, Kind::robot, 75},
                                           RewardCase{"survival_vorna_pays_nothing", true, Kind::vorna, 0},
                                           RewardCase{"story_robot_pays_nothing", false, Kind::robot, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Follows a blow from a body part to the whole NPC: 0.3 is worth 300 against 100 points, so it
// dies, leaves the roster and its parts pass from kinematic to simulated bodies.
TEST_F(NpcTest, a_lethal_hit_on_a_body_part_releases_the_ragdoll) {
    setKeys(0, false);
    Npc n;
    loadScene([&](std::vector<GameObject*>& roots) {
        n = addNpc(roots, "Zombie", {0.0F, 0.0F, 0.0F}, 2, [](Npc& m) {
            m.damage->initialHitPoints = 100.0F;
            m.ai->factionNum = 3;
        });
    });
    run(0.1F);
    for (GameObject* part : n.parts) {
        EXPECT_TRUE(part->get<platform::Rigidbody>()->isKinematic());
    }
    // Without this check, the empty roster after the kill could also mean that the NPC had never
    // joined it.
    ASSERT_EQ(roster->npcs().size(), 1U);
    kit::Hit blow;
    blow.amount = 0.3F;
    blow.fromPlayer = true;
    blow.direction = {0.0F, 0.0F, 1.0F};
    ASSERT_TRUE(kit::deliverHit(*n.parts[1], blow));
    run(0.1F);
    EXPECT_FLOAT_EQ(n.damage->hitPoints, 0.0F);
    EXPECT_TRUE(n.damage->ragdollActive);
    EXPECT_TRUE(n.damage->die);
    EXPECT_FALSE(n.ai->enabled());
    EXPECT_FALSE(n.attack->enabled());
    EXPECT_TRUE(roster->npcs().empty());
    for (GameObject* part : n.parts) {
        EXPECT_FALSE(part->get<platform::Rigidbody>()->isKinematic());
    }
}

// The struck parts sit at different heights, 0.5 m and 1.1 m, yet both blows cost 0.03 * 1000 = 30
// points: the place of a hit does not scale it.
TEST_F(NpcTest, a_head_hit_and_a_leg_hit_count_the_same) {
    setKeys(0, false);
    Npc a;
    Npc b;
    loadScene([&](std::vector<GameObject*>& roots) {
        a = addNpc(roots, "A", {0.0F, 0.0F, 0.0F}, 2, [](Npc& m) { m.damage->initialHitPoints = 100.0F; });
        b = addNpc(roots, "B", {4.0F, 0.0F, 0.0F}, 2, [](Npc& m) { m.damage->initialHitPoints = 100.0F; });
    });
    run(0.1F);
    kit::Hit blow;
    blow.amount = 0.03F;
    kit::deliverHit(*a.parts[0], blow);
    kit::deliverHit(*b.parts[1], blow);
    EXPECT_FLOAT_EQ(a.damage->hitPoints, 70.0F);
    EXPECT_FLOAT_EQ(b.damage->hitPoints, a.damage->hitPoints);
}

TEST_F(NpcTest, a_body_part_without_its_npc_warns_and_hurts_nobody) {
    setKeys(0, false);
    Npc n;
    loadScene([&](std::vector<GameObject*>& roots) {
        n = addNpc(roots, "Zombie", {0.0F, 0.0F, 0.0F}, 1, [](Npc& m) { m.damage->initialHitPoints = 100.0F; });
    });
    run(0.1F);
    // Clears the link that addNpc made, so the part has no AI to pass the blow to. The hit must
    // then end in one warning instead of the 50 points it would otherwise cost.
    n.parts[0]->get<game::LocationDamage>()->AIComponent = {};
    kit::Hit blow;
    blow.amount = 0.05F;
    kit::deliverHit(*n.parts[0], blow);
    EXPECT_EQ(countLogs("NPC body part hit without reference to its main AI"), 1);
    EXPECT_FLOAT_EQ(n.damage->hitPoints, 100.0F);
}

// With tarvik set on the struck part, a blow worth 5000 points to a zombie takes nothing and only
// sets off the scream.
TEST_F(NpcTest, the_scripted_character_is_never_hurt_and_screams_once) {
    setKeys(0, false);
    Npc n;
    GameObject* scream = nullptr;
    loadScene([&](std::vector<GameObject*>& roots) {
        n = addNpc(roots, "Tarvik", {0.0F, 0.0F, 0.0F}, 1, [](Npc& m) { m.damage->initialHitPoints = 100.0F; });
    });
    scream = &world.createObject("Scream");
    scream->setActive(false);
    auto* part = n.parts[0]->get<game::LocationDamage>();
    part->tarvik = true;
    part->scream = platform::Handle<GameObject>(scream);
    run(0.1F);
    kit::Hit blow;
    blow.amount = 5.0F;
    kit::deliverHit(*n.parts[0], blow);
    EXPECT_TRUE(scream->activeSelf());
    EXPECT_TRUE(part->screamState);
    // Hidden by hand so that a second scream would show: the later hit must leave the object
    // inactive even after 3.5 s.
    scream->setActive(false);
    run(3.5F);
    kit::deliverHit(*n.parts[0], blow);
    EXPECT_FALSE(scream->activeSelf());
    EXPECT_FLOAT_EQ(n.damage->hitPoints, 100.0F);
}

// Death has to undo what the interrupted taserlunch routine would otherwise leave: the stun flag,
// and a wire that is visible and detached from the taser.
TEST_F(NpcTest, a_vorna_killed_mid_taser_leaves_no_stun_behind) {
    setKeys(0, false);
    Npc n;
    GameObject* taser = nullptr;
    GameObject* wire = nullptr;
    loadScene([&](std::vector<GameObject*>& roots) {
        n = addNpc(roots, "Vorna", {0.0F, 0.0F, 0.0F}, 2, [](Npc& m) {
            m.ai->vorna = true;
            m.damage->initialHitPoints = 300.0F;
        });
    });
    taser = &world.createObject("Taser", &n.object->transform());
    wire = &world.createObject("Wire", &taser->transform());
    wire->setActive(false);
    n.ai->taser = platform::Handle<GameObject>(taser);
    n.ai->taserwire = platform::Handle<GameObject>(wire);
    run(0.1F);
    n.ai->startRoutine("taserlunch", n.ai->taserlunch());
    run(0.5F);
    // These checks prove that the routine is halfway through, with the wire out in the scene;
    // otherwise the clean-up below would have nothing to undo.
    ASSERT_TRUE(n.ai->taserbool);
    ASSERT_TRUE(wire->activeSelf());
    ASSERT_EQ(wire->transform().parent(), nullptr);
    n.damage->ApplyDamage(1.0E6F, {}, {}, nullptr, true, false, nullptr, 0.0F);
    // No frame runs between the blow and these checks, so the clean-up must happen inside
    // ApplyDamage itself.
    EXPECT_FALSE(n.ai->taserbool);
    EXPECT_FALSE(wire->activeSelf());
    EXPECT_EQ(wire->transform().parent(), &taser->transform());
    EXPECT_FLOAT_EQ(wire->transform().localScale().x, 0.0F);
    EXPECT_FLOAT_EQ(wire->transform().localScale().y, 1.0F);
}

TEST_F(NpcTest, an_npc_shot_passes_its_own_colliders_and_strikes_the_part_beyond) {
    setKeys(0, false);
    Npc shooter;
    Npc robot;
    loadScene([&](std::vector<GameObject*>& roots) {
        shooter = addNpc(roots, "Shooter", {0.0F, 0.0F, 0.0F}, 2);
        robot = addNpc(roots, "Robot", {0.0F, 0.0F, 2.0F}, 2, [](Npc& m) {
            // A robot takes damage one to one, so its loss equals damageAmt directly, and 1000
            // points outlast a shot of at most 20.
            makeKind(m, Kind::robot, 1000.0F);
            m.ai->factionNum = 3;
            for (GameObject* part : m.parts) {
                // A kinematic body is not pulled down by gravity, so the part stays at the height
                // aimed at.
                part->get<platform::Rigidbody>()->setKinematic(true);
            }
        });
    });
    run(0.1F);
    // Aim through the shooter's own upper part at the robot's.
    shooter.ai->eyeHeight = 1.1F;
    // The upper part is centred at 1.1 m and is 0.5 m tall, covering 0.85 to 1.35 m, so a level
    // line at 1.1 m meets it on both NPCs.
    shooter.ai->lastVisibleTargetPosition = {0.0F, 1.1F, 2.0F};
    shooter.attack->FireOneShot();
    EXPECT_TRUE(shooter.attack->hitObject);
    EXPECT_GE(shooter.attack->damageAmt, 10.0F);
    EXPECT_LE(shooter.attack->damageAmt, 20.0F);
    EXPECT_NEAR(robot.damage->hitPoints, 1000.0F - shooter.attack->damageAmt, 1e-3F);
}

// The upper bound is exclusive: 3 gives 0 to 2 extra shots, while zero and negative values give
// none. The fixed seed keeps the 50 draws repeatable.
TEST(NpcBurst, no_extra_shots_without_random_shots) {
    platform::Random random(3);
    for (const int randomShots : {0, -1, -7}) {
        EXPECT_EQ(game::NPCAttack::drawExtraShots(randomShots, random), 0) << randomShots;
    }
    for (int i = 0; i < 50; ++i) {
        const int extra = game::NPCAttack::drawExtraShots(3, random);
        EXPECT_GE(extra, 0);
        EXPECT_LE(extra, 2);
    }
}

} // namespace
} // namespace npc_test
