/*
 * Compares a thrown knife with an arrow by the damage and slowdown they cause on an NPC's body
 * parts. The fixture loads one NPC with a huge store of hit points, so it outlasts the throws and
 * its health can be measured before and after. throwAt() builds a projectile directly in the
 * world, without a pool.
 */
#include "../npc/NpcFixture.hpp"

#include "platform/render/Renderers.hpp"
#include "projectiles/ArrowObject.hpp"
#include "projectiles/ProjectileTypes.hpp"

#include <vector>

namespace projectiles_test {
namespace {

using npc_test::Npc;
using platform::GameObject;
using platform::Vec3;

class ThrownKnifeTest : public npc_test::NpcTest {
protected:
    ThrownKnifeTest() {
        game::registerProjectileTypes(types);
        setKeys(1, false);
        loadScene([&](std::vector<GameObject*>& roots) {
            npc = addNpc(roots, "Zombie", Vec3{0.0F}, 2, [](Npc& m) { m.damage->initialHitPoints = 1.0e9F; });
        });
        run(0.1F);
    }
    /// A projectile 0.25 m in front of body part `part`, flying at it (+z).
    game::ArrowObject& throwAt(int part, bool knife) {
        const Vec3 at = npc.parts[static_cast<std::size_t>(part)]->transform().position();
        GameObject& go = world.createObject(knife ? "Knife" : "Arrow");
        // Kept inactive while it is put together, so the collider, body, model and knife flag are
        // in place when the projectile wakes.
        go.setActive(false);
        go.transform().setPosition(at + Vec3{0.0F, 0.0F, -0.45F});
        world.add<platform::BoxCollider>(go).setTrigger(true);
        world.add<platform::Rigidbody>(go).setUseGravity(false);
        GameObject& model = world.createObject("Model", &go.transform());
        world.add<platform::MeshRenderer>(model);
        auto& projectile = world.add<game::ArrowObject>(go);
        projectile.knife = knife;
        go.setActive(true);
        return projectile;
    }

    Npc npc;
};

TEST_F(ThrownKnifeTest, a_knife_kills_the_part_it_strikes_and_slows_its_npc_once_a_hit) {
    struct Throw {
        int part;
        bool knife;
        float slowdown;
    };
    // Two knives slow the NPC twice; an arrow (50) neither strikes with the knife's 1000 nor slows.
    const Throw throws[] = {{0, true, 1.2F}, {1, false, 1.0F}, {1, true, 1.2F}};
    std::vector<float> dealt;
    for (const Throw& t : throws) {
        SCOPED_TRACE(testing::Message() << (t.knife ? "knife" : "arrow") << " at part " << t.part);
        // Read afresh before each throw because the slowdowns multiply: a walk speed w becomes w /
        // 1.2 after the first knife, stays there through the arrow, and ends at w / 1.44.
        const float walk = npc.ai->walkSpeed;
        const float runs = npc.ai->runSpeed;
        const float health = npc.damage->hitPoints;
        game::ArrowObject& p = throwAt(t.part, t.knife);
        run(0.1F);
        ASSERT_TRUE(p.hit);
        dealt.push_back(health - npc.damage->hitPoints);
        EXPECT_FLOAT_EQ(npc.ai->walkSpeed, walk / t.slowdown);
        EXPECT_FLOAT_EQ(npc.ai->runSpeed, runs / t.slowdown);
        // The projectile is still in the part during this half second, so a hit resolved again
        // would lower the speed further.
        run(0.5F);
        EXPECT_FLOAT_EQ(npc.ai->walkSpeed, walk / t.slowdown) << "resolved once";
        world.destroy(p.gameObject());
        run(0.04F);
    }
    ASSERT_EQ(dealt.size(), 3U);
    EXPECT_GT(dealt[1], 0.0F);
    // Comparing a ratio cancels any damage factor the two parts share: 1000 / 50 = 20, whatever
    // that factor is.
    EXPECT_NEAR(dealt[0] / dealt[1], 1000.0F / 50.0F, 0.05F) << "the part takes the knife's 1000";
    EXPECT_NEAR(dealt[2], dealt[0], 1.0e-3F * dealt[0]);
}

} // namespace
} // namespace projectiles_test
