/*
 * Sets off grenades and landmines in a small physics world and checks who is hurt, how much, and
 * what is pushed. Explosives are built inactive, set up and then activated; time is then stepped
 * past the fuse or delay and the recorded hits are read. The expected damage throughout is 200 x
 * (1 - distance / 7), measured to the target's centre. Later tests cover chained mines, what sets
 * a mine off, a falling apple and a grenade that is itself hit.
 */
#include "WorldPiecesFixture.hpp"

#include "kit/FallingApple.hpp"
#include "kit/ImpactEffects.hpp"
#include "kit/Landmine.hpp"
#include "kit/ObjectPool.hpp"
#include "kit/ThrownGrenade.hpp"

namespace kit_world_test {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::IsEmpty;

using kit::ThrownGrenade;

class ExplosionTest : public WorldPiecesTest {
protected:
    // The box gives the blast something to find; the returned receiver records what it is dealt.
    DamageTarget& target(const std::string& name, Vec3 position) {
        GameObject& go = object(name, position);
        box(go, Vec3{0.5F});
        return go.add<DamageTarget>();
    }
    // The object stays inactive until its collider and fuse are set, so the grenade starts with
    // them in place. With a 1 s fuse, a run of 1.1 s takes a test just past the blast.
    ThrownGrenade& grenadeAt(Vec3 position) {
        GameObject& go = inactiveObject("Grenade", position);
        go.add<platform::SphereCollider>().setRadius(0.05F);
        auto& g = go.add<kit::ThrownGrenade>();
        g.fuseTime = 1.0F;
        go.setActive(true);
        return g;
    }
};

TEST_F(ExplosionTest, a_grenade_goes_off_when_its_fuse_has_burnt) {
    DamageTarget& near = target("Near", {2.0F, 0.0F, 0.0F});
    ThrownGrenade& grenade = grenadeAt(Vec3{0.0F});
    // A handle can still be asked whether the object lives after the blast has removed it, when
    // the reference is no longer usable.
    const platform::Handle<GameObject> g(&grenade.gameObject());
    run(0.9F);
    EXPECT_THAT(near.hits, IsEmpty());
    EXPECT_TRUE(g.alive());
    // Brings the total to 1.1 s, past the 1 s fuse; the check above was made at 0.9 s.
    run(0.2F);
    ASSERT_EQ(near.hits.size(), 1U);
    EXPECT_FALSE(g.alive()) << "a grenade that did not come from the pool is removed";
}

// Each target lies in a different direction from the grenade, so none shields another. At 6.3 the
// share left is 1 - 0.9, giving 20; the player at 5 gets 200 x 2 / 7, about 57.1; at 7.5 nothing
// arrives.
TEST_F(ExplosionTest, the_damage_falls_off_with_the_distance_and_stops_at_the_radius) {
    DamageTarget& close = target("Close", {3.5F, 0.0F, 0.0F});
    DamageTarget& far = target("Far", {0.0F, 0.0F, 6.3F});
    DamageTarget& outside = target("Outside", {0.0F, 7.5F, 0.0F});
    GameObject& playerObject = object("Player", {-5.0F, 0.0F, 0.0F}, 11);
    box(playerObject, Vec3{0.5F});
    auto& player = playerObject.add<PlayerStandIn>();
    grenadeAt(Vec3{0.0F});
    run(1.1F);
    EXPECT_THAT(close.hits, ElementsAre(FloatNear(100.0F, 1e-3F))) << "200 x (1 - 3.5 / 7)";
    EXPECT_THAT(far.hits, ElementsAre(FloatNear(20.0F, 1e-3F)));
    EXPECT_THAT(outside.hits, IsEmpty());
    EXPECT_THAT(player.hits, ElementsAre(FloatNear(200.0F * 2.0F / 7.0F, 1e-3F)));
}

TEST_F(ExplosionTest, less_than_one_point_of_damage_is_not_dealt) {
    // Inside the radius of 7, but the formula gives 200 x 0.02 / 7, about 0.57, which is below one
    // point.
    DamageTarget& edge = target("Edge", {6.98F, 0.0F, 0.0F});
    grenadeAt(Vec3{0.0F});
    run(1.1F);
    EXPECT_THAT(edge.hits, IsEmpty());
}

TEST_F(ExplosionTest, a_wall_shields_what_is_behind_it) {
    GameObject& wall = object("Wall", {0.0F, 0.0F, 2.0F});
    box(wall, {4.0F, 4.0F, 0.2F});
    // At distance 4 this would take about 85.7 without the wall. The open target stands equally
    // far away on the other side, so the wall is what makes the difference.
    DamageTarget& hidden = target("Hidden", {0.0F, 0.0F, 4.0F});
    GameObject& crate = object("Crate", {0.0F, 0.0F, 4.5F});
    box(crate, Vec3{0.5F});
    auto& crateBody = crate.add<platform::Rigidbody>();
    // Without gravity, any velocity the crate shows must come from the blast.
    crateBody.setUseGravity(false);
    DamageTarget& open = target("Open", {0.0F, 0.0F, -4.0F});
    grenadeAt(Vec3{0.0F});
    run(1.1F);
    EXPECT_THAT(hidden.hits, IsEmpty());
    EXPECT_EQ(open.hits.size(), 1U);
    EXPECT_THAT(crateBody.velocity(), Vec3Near(Vec3{0.0F}, 1e-4F)) << "nor is it pushed";
}

TEST_F(ExplosionTest, the_blast_pushes_bodies_away_from_the_centre) {
    GameObject& crate = object("Crate", {3.0F, 0.0F, 0.0F});
    box(crate, Vec3{0.5F});
    auto& body = crate.add<platform::Rigidbody>();
    body.setUseGravity(false);
    grenadeAt(Vec3{0.0F});
    run(1.1F);
    // The crate lies on the positive x side, so a positive speed means away from the centre. The
    // exact push is left open.
    EXPECT_GT(body.velocity().x, 1.0F);
}

TEST_F(ExplosionTest, a_pooled_grenade_goes_back_to_its_slot_and_its_fuse_starts_over) {
    GameObject& proto = prototype("Grenade");
    proto.add<platform::SphereCollider>().setRadius(0.05F);
    proto.add<kit::ThrownGrenade>().fuseTime = 1.0F;
    GameObject& poolObject = inactiveObject("Pool", Vec3{0.0F});
    auto& pool = poolObject.add<kit::ObjectPool>();
    // The slot is filled in while the pool is inactive, so the pool starts up already knowing its
    // template.
    pool.slots = {kit::PoolSlot{4, templateOf(proto), 1}};
    poolObject.setActive(true);
    DamageTarget& near = target("Near", {1.0F, 0.0F, 0.0F});

    GameObject* g = pool.spawn(4, Vec3{0.0F}, platform::Quat{1, 0, 0, 0});
    ASSERT_NE(g, nullptr);
    // Shorter than the prototype's 1 s: the blast within the next 0.6 s shows that the spawned
    // grenade's own fuse counts.
    g->get<kit::ThrownGrenade>()->fuseTime = 0.5F; // as the weapon sets it after a long pull
    run(0.6F);
    EXPECT_EQ(near.hits.size(), 1U);
    // Unlike a grenade outside a pool, this one is switched off and not destroyed, so the pointer
    // stays valid.
    EXPECT_FALSE(g->activeSelf());
    // The same object comes back, and its burnt time must be zero again or its next flight would
    // be cut short.
    EXPECT_EQ(pool.spawn(4, Vec3{0.0F}, platform::Quat{1, 0, 0, 0}), g);
    EXPECT_FLOAT_EQ(g->get<kit::ThrownGrenade>()->elapsed(), 0.0F);
}

TEST_F(ExplosionTest, a_grenade_bounces_off_the_ground) {
    GameObject& ground = object("Ground", {0.0F, -0.5F, 0.0F});
    box(ground, {20.0F, 1.0F, 20.0F});
    GameObject& go = inactiveObject("Grenade", {0.0F, 2.0F, 0.0F});
    go.add<platform::SphereCollider>().setRadius(0.1F);
    auto& body = go.add<platform::Rigidbody>();
    body.setMass(0.4F);
    // A fuse this long keeps the blast out of the fall and the bounce.
    go.add<kit::ThrownGrenade>().fuseTime = 10.0F;
    go.setActive(true);
    bool landed = false;
    float risingSpeed = 0.0F;
    for (int i = 0; i < 100; ++i) {
        run(kDt);
        // The ground's top is at 0 and the sphere's radius is 0.1, so a centre below 0.2 means
        // contact or very nearly. Once set, the flag stays set while the grenade rises again.
        landed = landed || go.transform().position().y < 0.2F;
        if (landed) {
            // Starting from 0 and keeping the maximum ignores the downward speeds, so only a real
            // rebound counts.
            risingSpeed = std::max(risingSpeed, body.velocity().y);
        }
    }
    ASSERT_TRUE(landed);
    EXPECT_GT(risingSpeed, 1.0F) << "it comes back up after the first contact";
}

TEST_F(ExplosionTest, a_grenade_shows_the_explosion_effect) {
    object("Weapon rig", Vec3{0.0F}).add<kit::ImpactEffects>();
    // Lets the effects component start before the grenade needs it.
    run(0.02F);
    grenadeAt({1.0F, 2.0F, 3.0F});
    run(1.1F);
    // The pointer stays null if no light is lit. The read comes about 0.1 s after the blast, while
    // the flash still burns.
    const platform::Light* flash = nullptr;
    for (const platform::Light* light : render.lights()) {
        flash = light;
    }
    ASSERT_NE(flash, nullptr) << "the flash is lit";
    EXPECT_THAT(flash->transform().position(), Vec3Near(Vec3(1.0F, 2.0F, 3.0F), 1e-5F));
}

TEST_F(ExplosionTest, any_hit_sets_a_landmine_off_once_and_it_goes_off_after_its_delay) {
    GameObject& mineObject = inactiveObject("Mine", Vec3{0.0F});
    box(mineObject, {0.5F, 0.1F, 0.5F});
    auto& mine = mineObject.add<kit::Landmine>();
    mine.detonationDelay = 0.2F;
    mineObject.setActive(true);
    DamageTarget& near = target("Near", {2.0F, 0.0F, 0.0F});

    // A hundredth of a point is enough: the mine has no health to wear down.
    EXPECT_TRUE(kit::deliverHit(mineObject, kit::Hit{.amount = 0.01F}));
    // A second hit during the delay neither adds a blast nor changes the time of the first.
    mine.ApplyDamage(50.0F);
    EXPECT_TRUE(mine.triggered);
    run(0.1F);
    EXPECT_THAT(near.hits, IsEmpty());
    run(0.2F);
    // At distance 2 this is about 142.9, dealt once although the mine was hit twice.
    EXPECT_THAT(near.hits, ElementsAre(FloatNear(200.0F * 5.0F / 7.0F, 1e-3F)));
    EXPECT_FALSE(mineObject.activeSelf()) << "spent";
    run(1.0F);
    EXPECT_EQ(near.hits.size(), 1U);
}

// The second mine, 4 away, is only triggered by the first blast and then waits out its own delay.
// After 0.3 s the first has gone off and the second has not; after 0.6 s both have. This keeps a
// row of mines from exploding inside one another's blast.
TEST_F(ExplosionTest, a_blast_sets_off_the_next_mine_which_goes_off_later) {
    GameObject& firstObject = inactiveObject("First", Vec3{0.0F});
    box(firstObject, Vec3{0.3F});
    auto& first = firstObject.add<kit::Landmine>();
    firstObject.setActive(true);
    GameObject& secondObject = inactiveObject("Second", {4.0F, 0.0F, 0.0F});
    box(secondObject, Vec3{0.3F});
    auto& second = secondObject.add<kit::Landmine>();
    secondObject.setActive(true);

    first.setOff();
    run(0.3F);
    EXPECT_TRUE(first.exploded);
    EXPECT_TRUE(second.triggered);
    EXPECT_FALSE(second.exploded) << "not inside the first blast";
    run(0.3F);
    EXPECT_TRUE(second.exploded);
}

TEST_F(ExplosionTest, stepping_on_a_landmine_sets_it_off_but_a_prop_does_not) {
    GameObject& mineObject = inactiveObject("Mine", Vec3{0.0F});
    box(mineObject, {1.0F, 0.2F, 1.0F}, true);
    auto& mine = mineObject.add<kit::Landmine>();
    mineObject.setActive(true);

    GameObject& prop = object("Prop", {3.0F, 0.0F, 0.0F});
    box(prop, Vec3{0.3F});
    // Kinematic, so it stays where it is put and enters the mine only when moved there.
    prop.add<platform::Rigidbody>().setKinematic(true);
    // Steps are run before the move as well, so the physics sees the body outside first and then
    // inside.
    run(0.04F);
    prop.transform().setPosition(Vec3{0.0F});
    run(0.04F);
    EXPECT_FALSE(mine.triggered);

    // Same box and same kind of body as the prop, but on layer 11, which is what makes the mine
    // react. The prop is still lying on the mine at this point.
    GameObject& walker = object("Walker", {-3.0F, 0.0F, 0.0F}, 11);
    box(walker, Vec3{0.3F});
    walker.add<platform::Rigidbody>().setKinematic(true);
    run(0.04F);
    walker.transform().setPosition(Vec3{0.0F});
    run(0.04F);
    EXPECT_TRUE(mine.triggered);
}

TEST_F(ExplosionTest, a_hit_makes_an_apple_fall_whatever_the_damage) {
    GameObject& tree = object("Tree", {0.0F, 3.0F, 0.0F});
    GameObject& appleObject = world.createObject("Apple", &tree.transform());
    appleObject.setActive(false);
    box(appleObject, Vec3{0.1F});
    // Kinematic before activation, so the apple hangs from the tree until it is hit.
    appleObject.add<platform::Rigidbody>().setKinematic(true);
    auto& apple = appleObject.add<kit::FallingApple>();
    appleObject.setActive(true);
    run(0.2F);
    EXPECT_FLOAT_EQ(appleObject.transform().position().y, 3.0F) << "it hangs";

    // Zero damage still counts as a hit; the receiver reacts to being struck, not to the amount.
    EXPECT_TRUE(kit::deliverHit(appleObject, kit::Hit{.amount = 0.0F, .kind = kit::HitKind::Melee}));
    run(0.5F);
    EXPECT_TRUE(apple.fallen);
    // The apple leaves its parent when it falls, so it no longer moves with the tree.
    EXPECT_EQ(appleObject.transform().parent(), nullptr);
    EXPECT_LT(appleObject.transform().position().y, 2.5F);
}

/// An NPC: its main collider on the root and a body part on a child, each with its own receiver.
struct Npc {
    // Both point at components owned by their game objects.
    DamageTarget* main = nullptr;
    DamageTarget* part = nullptr;
};

// Hits are counted per receiver, not per collider. The head has its own receiver and takes its own
// blow, while the arm's collider leads up to the root's receiver, which must not be dealt the
// blast again.
TEST_F(ExplosionTest, a_blast_hits_npcs_and_each_of_their_body_parts_once_as_an_explosion) {
    GameObject& npc = object("Npc", {3.0F, 0.0F, 0.0F}, 13);
    box(npc, Vec3{0.5F});
    Npc n{&npc.add<DamageTarget>(), nullptr};
    GameObject& head = world.createObject("Head", &npc.transform());
    head.setLayer(13);
    head.transform().setLocalPosition({0.0F, 1.0F, 0.0F});
    box(head, Vec3{0.2F});
    n.part = &head.add<DamageTarget>();
    // A second collider below the root with no receiver of its own reaches the root's, once.
    GameObject& arm = world.createObject("Arm", &npc.transform());
    arm.transform().setLocalPosition({0.0F, 0.5F, 0.5F});
    box(arm, Vec3{0.2F});
    ThrownGrenade& grenade = grenadeAt(Vec3{0.0F});
    // Taken before the blast because the grenade is removed by it; the handle can still be
    // compared with the attacker in the recorded hit.
    const platform::Handle<GameObject> grenadeObject(&grenade.gameObject());
    run(1.1F);

    ASSERT_EQ(n.main->blows.size(), 1U) << "the root's receiver is dealt the blast once";
    ASSERT_EQ(n.part->blows.size(), 1U);
    const kit::Hit& hit = n.main->blows[0];
    EXPECT_EQ(hit.kind, kit::HitKind::Explosion);
    // The distance is 3, giving about 114.3.
    EXPECT_NEAR(hit.amount, 200.0F * (1.0F - 3.0F / 7.0F), 1e-3F);
    EXPECT_TRUE(hit.attacker == grenadeObject) << "the explosive is the attacker";
    EXPECT_THAT(hit.origin, Vec3Near(Vec3{0.0F}, 1e-5F));
    // A blast gives its origin but leaves the direction at zero, so a receiver that wants a
    // direction has to work it out from the origin.
    EXPECT_THAT(hit.direction, Vec3Near(Vec3{0.0F}, 1e-6F));
    EXPECT_FALSE(hit.fromPlayer);
    const kit::Hit& partHit = n.part->blows[0];
    // The hit names the struck object itself, here the head, and its point is that object's
    // position.
    EXPECT_TRUE(partHit.body == platform::Handle<GameObject>(&head)) << "the part struck is named";
    EXPECT_THAT(partHit.point, Vec3Near(head.transform().position(), 1e-5F));
}

TEST_F(ExplosionTest, a_thrown_grenade_takes_no_hit) {
    ThrownGrenade& grenade = grenadeAt(Vec3{0.0F});
    // Returns true because the grenade does have a receiver, which takes the hit and does nothing
    // with it. The check at 0.5 s comes before the 1 s fuse could set it off.
    EXPECT_TRUE(kit::deliverHit(grenade.gameObject(), kit::Hit{.amount = 500.0F}));
    run(0.5F);
    EXPECT_FALSE(grenade.exploded) << "only its fuse sets it off";
}

} // namespace
} // namespace kit_world_test
