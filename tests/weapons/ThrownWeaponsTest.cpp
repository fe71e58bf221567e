// The two pupkin weapons on the shipped rig, end to end: a throw takes the bottle or the knife
// from the pool, it flies, and its blow reaches an NPC (as the game ships it) or a crate through
// the one damage entry point: the knife 1000 on a body part (and its NPC slows), 50 on the crate;
// the bottle 50 on what it strikes, then its own burst.

#include "WeaponRigFixture.hpp"

#include "destructibles/BreakableObject.hpp"
#include "kit/ObjectPool.hpp"
#include "npc/AI.hpp"
#include "npc/CharacterDamage.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/Renderers.hpp"
#include "projectiles/ArrowObject.hpp"

#include <cmath>

namespace game::test {
namespace {

using platform::InputButton;

constexpr int kBottle = 11;
constexpr int kKnife = 12;

class ThrownWeapon : public WeaponRig {
protected:
    void throwOnce() {
        seconds(2.2F);
        tap(InputButton::fire);
        seconds(1.5F);
    }
    /// The pool's projectile of `slot` that was thrown (the one that hit something).
    ArrowObject* thrown(int slot) {
        for (platform::GameObject* root : world.roots()) {
            for (ArrowObject* p : root->getAllInChildren<ArrowObject>(true)) {
                if (p->objectPoolIndex == slot && p->hitCol.alive()) {
                    return p;
                }
            }
        }
        return nullptr;
    }
    /// An NPC of the game 4 m ahead, facing the player; `life` overrides its hit points.
    static std::string npc(const std::string& kind, float life = 0.0F) {
        const std::string overrides =
            life > 0.0F ? R"(, "overrides": {":CharacterDamage": {"initialHitPoints": )" + std::to_string(life) + "}}"
                        : "";
        return R"(, {"name": "Target", "template": "npc/)" + kind +
               R"(", "transform": {"position": [0, 0, 4], "rotation": [0, 180, 0]})" + overrides + "}";
    }
    static std::string crate() {
        return R"(, {"name": "Target", "template": "props/crate", "transform": {"position": [0, 1.5, 4]}})";
    }
};

// A robot loses a hit point for each point of damage (flesh loses a thousand), so it counts them.
constexpr float kRobotLife = 5000.0F;

TEST_F(ThrownWeapon, a_thrown_knife_strikes_a_body_part_for_1000_slows_its_npc_and_sticks_there) {
    load(kKnife, npc("robot", kRobotLife));
    auto* life = world.find("Target")->get<CharacterDamage>();
    auto* ai = world.find("Target")->get<AI>();
    ASSERT_NE(life, nullptr);
    ASSERT_NE(ai, nullptr);
    const float walk = ai->walkSpeed;
    const float run = ai->runSpeed;
    throwOnce();
    EXPECT_FLOAT_EQ(life->hitPoints, kRobotLife - 1000.0F);
    EXPECT_FLOAT_EQ(ai->walkSpeed, walk / 1.2F);
    EXPECT_FLOAT_EQ(ai->runSpeed, run / 1.2F);
    ArrowObject* knife = thrown(8);
    ASSERT_NE(knife, nullptr);
    EXPECT_TRUE(knife->hit);
    EXPECT_EQ(knife->hitCol->gameObject().layer(), 13);
    ASSERT_NE(knife->transform().parent(), nullptr);
    EXPECT_EQ(knife->transform().parent()->parent(), &knife->hitCol->transform()) << "stuck in the part it struck";
}

TEST_F(ThrownWeapon, a_thrown_bottle_strikes_an_npc_for_50_then_bursts_and_does_not_stick) {
    load(kBottle, npc("robot", kRobotLife));
    auto* life = world.find("Target")->get<CharacterDamage>();
    ASSERT_NE(life, nullptr);
    seconds(2.2F);
    tap(InputButton::fire);
    // The strike comes first, alone in its frame; the burst follows it.
    float first = 0.0F;
    for (int i = 0; i < 60 && first == 0.0F; ++i) {
        steps(1);
        first = kRobotLife - life->hitPoints;
    }
    EXPECT_FLOAT_EQ(first, 50.0F);
    seconds(1.0F);
    EXPECT_GT(kRobotLife - 50.0F - life->hitPoints, 100.0F) << "the burst reached its body parts";
    ArrowObject* bottle = thrown(7);
    ASSERT_NE(bottle, nullptr);
    EXPECT_EQ(bottle->hitCol->gameObject().layer(), 13);
    EXPECT_NE(bottle->transform().parent(), &bottle->hitCol->transform());
}

class ThrownAtZombie : public ThrownWeapon, public ::testing::WithParamInterface<int> {};

TEST_P(ThrownAtZombie, kills_it) {
    load(GetParam(), npc("zombie"));
    auto* life = world.find("Target")->get<CharacterDamage>();
    ASSERT_NE(life, nullptr);
    ASSERT_GT(life->hitPoints, 0.0F);
    throwOnce();
    EXPECT_FLOAT_EQ(life->hitPoints, 0.0F);
}

INSTANTIATE_TEST_SUITE_P(Pupkin, ThrownAtZombie, ::testing::Values(kKnife, kBottle));

struct CrateCase {
    int weapon;
    int slot;
    /// What the throw takes off the crate: the blow, and for the bottle its burst as well.
    float least;
    float most;
    /// A knife stays in sight where it sticks; a bottle bursts and is gone.
    bool drawnAfter;
    friend void PrintTo(const CrateCase& c, std::ostream* os) { *os << "weapon " << c.weapon; }
};

class ThrownAtCrate : public ThrownWeapon, public ::testing::WithParamInterface<CrateCase> {};

TEST_P(ThrownAtCrate, strikes_the_crate_with_a_blow_of_50_and_a_knife_stays_in_sight_stuck) {
    const CrateCase& c = GetParam();
    load(c.weapon, crate());
    auto* prop = world.find("Target")->get<BreakableObject>();
    ASSERT_NE(prop, nullptr);
    // A crate breaks at its first point of damage; this one holds, to count the blows.
    prop->hitPoints = 1000.0F;
    throwOnce();
    const float taken = 1000.0F - prop->hitPoints;
    EXPECT_GE(taken, c.least);
    EXPECT_LE(taken, c.most);
    ArrowObject* piece = thrown(c.slot);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(&piece->hitCol->gameObject(), &prop->gameObject());
    const auto* model = piece->gameObject().getInChildren<platform::MeshRenderer>(true);
    ASSERT_NE(model, nullptr);
    for (int check = 0; check < 2; ++check) {
        EXPECT_EQ(piece->gameObject().activeInHierarchy() && model->enabled(), c.drawnAfter)
            << (check == 0 ? "as it strikes" : "seconds later");
        seconds(3.0F);
    }
}

// The bottle's burst (up to 40 within 3 m) adds its share by distance to the strike's 50.
INSTANTIATE_TEST_SUITE_P(Pupkin, ThrownAtCrate,
                         ::testing::Values(CrateCase{kKnife, 8, 50.0F, 50.0F, true},
                                           CrateCase{kBottle, 7, 60.0F, 90.0F, false}));

} // namespace
} // namespace game::test
