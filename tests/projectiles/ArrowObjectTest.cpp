/*
 * Follows a pooled arrow through its life: finding a target ahead, dealing damage, sticking,
 * coming loose and going back to the pool. The fixture builds a pool from an arrow template; the
 * tests place receivers, launch an arrow and step the world with run() before they read the
 * arrow's flags and the hits the receiver recorded. Receivers stand in place before the launch,
 * because a resting arrow looks ahead within its first steps.
 */
#include "../kit/WorldPiecesFixture.hpp"

#include "kit/ObjectPool.hpp"
#include "projectiles/ArrowObject.hpp"
#include "projectiles/ProjectileTypes.hpp"

namespace projectiles_test {
namespace {

using kit_world_test::DamageTarget;
using platform::GameObject;
using platform::Vec3;
using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::IsEmpty;

constexpr int kSlot = 1;

class ArrowTest : public kit_world_test::WorldPiecesTest {
protected:
    ArrowTest() {
        game::registerProjectileTypes(types);
        GameObject& proto = prototype("Arrow");
        box(proto, Vec3{0.05F, 0.05F, 0.8F}, true);
        proto.add<platform::Rigidbody>().setUseGravity(false);
        proto.add<game::ArrowObject>();
        // The pool object stays inactive until its slot is filled, so the slot is in place before
        // activation starts the pool.
        GameObject& poolObject = inactiveObject("Pool", Vec3{0.0F, -40.0F, 0.0F});
        pool = &poolObject.add<kit::ObjectPool>();
        pool->slots = {kit::PoolSlot{kSlot, templateOf(proto), 2}};
        poolObject.setActive(true);
        run(0.04F);
    }
    /// An arrow launched from the origin along +z, resting (no launch force: the look-ahead alone
    /// finds what is in front of it).
    game::ArrowObject& launch(float velFactor = 0.0F, float damageAddAmt = 0.0F) {
        GameObject* go = pool->spawn(kSlot, Vec3{0.0F}, platform::Quat{1, 0, 0, 0});
        EXPECT_NE(go, nullptr);
        auto& arrow = *go->get<game::ArrowObject>();
        // Set after the spawn but before the next run(), so the first step already works with this
        // draw and damage.
        arrow.objectPoolIndex = kSlot;
        arrow.velFactor = velFactor;
        arrow.damageAddAmt = damageAddAmt;
        return arrow;
    }
    /// A receiver whose near face is `distance` metres in front of the origin.
    DamageTarget& targetAhead(float distance, int layer = 0) {
        // The box is 0.5 m deep, so its centre lies 0.25 m beyond the near face: a distance of
        // 0.35 puts the centre at z = 0.60.
        GameObject& go = object("Target", {0.0F, 0.0F, distance + 0.25F}, layer);
        box(go, Vec3{0.5F});
        return go.add<DamageTarget>();
    }

    kit::ObjectPool* pool = nullptr;
};

TEST_F(ArrowTest, the_draw_adds_damage_and_reach) {
    struct Case {
        float velFactor;
        float distance;
        bool hits;
    };
    // 0.4 m ahead at no draw; 0.4 x (1 + 3 x 1.5) = 2.2 m at a draw of 1.5.
    const Case cases[] = {{0.0F, 0.35F, true}, {0.0F, 0.5F, false}, {1.5F, 2.1F, true}, {1.5F, 2.3F, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "draw " << c.velFactor << " at " << c.distance << " m");
        DamageTarget& t = targetAhead(c.distance);
        game::ArrowObject& arrow = launch(c.velFactor, c.velFactor * 20.0F);
        run(0.04F);
        if (c.hits) {
            EXPECT_THAT(t.hits, ElementsAre(FloatNear(50.0F + c.velFactor * 20.0F, 1e-4F)));
            EXPECT_TRUE(arrow.hit);
            ASSERT_EQ(t.blows.size(), 1U);
            EXPECT_EQ(t.blows[0].kind, kit::HitKind::Projectile);
            EXPECT_TRUE(t.blows[0].fromPlayer);
        } else {
            EXPECT_THAT(t.hits, IsEmpty());
            EXPECT_FALSE(arrow.hit);
        }
        // The cases share one pool and one line of flight, so the arrow is put away and the target
        // destroyed before the next launch. The extra run lets both take effect.
        arrow.DeleteEmptyObj();
        arrow.gameObject().setActive(false);
        world.destroy(t.gameObject());
        run(0.04F);
    }
}

TEST_F(ArrowTest, an_arrow_that_hits_nothing_goes_back_to_the_pool_after_three_seconds) {
    game::ArrowObject& arrow = launch();
    run(2.9F);
    EXPECT_TRUE(arrow.gameObject().activeSelf());
    // 2.9 s and then 3.1 s in total, one check on either side of the three-second limit.
    run(0.2F);
    EXPECT_FALSE(arrow.gameObject().activeSelf());
}

TEST_F(ArrowTest, a_stuck_arrow_moves_with_what_it_hit_falls_when_its_collider_goes_and_returns_after_30_s) {
    DamageTarget& t = targetAhead(0.3F);
    game::ArrowObject& arrow = launch();
    run(0.04F);
    ASSERT_TRUE(arrow.hit);
    const Vec3 stuckAt = arrow.transform().position();
    // No step runs between this move and the check below, so the arrow has to follow through the
    // transforms themselves and not through a later update.
    t.transform().setPosition(t.transform().position() + Vec3{2.0F, 0.0F, 0.0F});
    EXPECT_THAT(arrow.transform().position(), kit_world_test::Vec3Near(stuckAt + Vec3{2.0F, 0.0F, 0.0F}, 1e-4F));
    run(1.0F);
    EXPECT_EQ(t.hits.size(), 1U) << "a hit is resolved once";
    EXPECT_FALSE(arrow.falling);
    t.gameObject().get<platform::BoxCollider>()->setEnabled(false);
    run(0.04F);
    EXPECT_TRUE(arrow.falling);
    EXPECT_FALSE(arrow.gameObject().get<platform::Rigidbody>()->isKinematic());
    EXPECT_FALSE(arrow.gameObject().get<platform::BoxCollider>()->isTrigger());
    // The runs add up to 0.04 + 1.0 + 0.04 + 28.8 = 29.88 s here and 30.18 s after the next one.
    // The fall is then just 29.1 s old, so the 30 s do not start again when the arrow comes loose.
    run(28.8F);
    EXPECT_TRUE(arrow.gameObject().activeSelf());
    run(0.3F);
    EXPECT_FALSE(arrow.gameObject().activeSelf());
}

TEST_F(ArrowTest, projectiles_pass_through_each_other) {
    // This box spans z = 0.2 to 0.4, so the arrow meets it before the target face at 0.38, which
    // is still within the 0.4 m reach of an undrawn arrow.
    GameObject& other = object("OtherArrow", {0.0F, 0.0F, 0.3F});
    box(other, Vec3{0.2F});
    other.add<game::ArrowObject>();
    run(0.04F);
    // Solid, as a projectile is once it has come loose.
    other.get<platform::BoxCollider>()->setTrigger(false);
    other.get<game::ArrowObject>()->setEnabled(false); // lying still: it looks for nothing itself
    DamageTarget& behind = targetAhead(0.38F);
    game::ArrowObject& arrow = launch();
    run(0.1F);
    EXPECT_TRUE(arrow.hit) << "it flew on to the target behind";
    EXPECT_EQ(behind.hits.size(), 1U);
}

TEST_F(ArrowTest, a_launch_from_the_pool_starts_over) {
    DamageTarget& t = targetAhead(0.3F);
    game::ArrowObject& arrow = launch();
    run(0.04F);
    ASSERT_TRUE(arrow.hit);
    EXPECT_EQ(t.hits.size(), 1U);
    run(31.0F);
    ASSERT_FALSE(arrow.gameObject().activeSelf());
    game::ArrowObject& again = launch();
    // The same address shows that the pool reused the arrow. No step has run since the launch, so
    // the cleared flags below come from the relaunch itself.
    EXPECT_EQ(&again, &arrow);
    EXPECT_FALSE(again.hit);
    EXPECT_FALSE(again.falling);
    EXPECT_FALSE(again.gameObject().get<platform::Rigidbody>()->isKinematic());
}

} // namespace
} // namespace projectiles_test
