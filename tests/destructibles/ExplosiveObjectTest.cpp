/*
 * Checks the explosive prop in its several roles: placed barrel, pooled object, fist blow and
 * football. Damage that empties the points, being switched on, or a contact sets it off, and the
 * blast follows 0.2 s later, so tests step to just before and just after that moment. Receivers
 * record the blows they take, which shows who was reached and how hard. Damage falls off in a
 * straight line, 200 x (1 - distance / radius), with a radius of 7 unless a test sets another.
 */
#include "DestructiblesFixture.hpp"

#include "destructibles/MeshShatter.hpp"

#include "kit/ObjectPool.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/render/Renderers.hpp"

namespace destructibles_test {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::IsEmpty;

// The barrel starts with 100 points: 60 leaves 40, and the next 50 takes it to -10. The detonated
// flag is set at the hit itself, the blast comes after the delay. At 2 m the receiver gets 200 x
// 5/7, about 142.9.
TEST_F(DestructiblesTest, a_barrel_explodes_a_fifth_of_a_second_after_the_hit_that_empties_it) {
    game::ExplosiveObject& b = barrel("Barrel", Vec3{0.0F});
    DamageTarget& near = target("Near", {2.0F, 0.0F, 0.0F});
    run(0.04F);
    b.ApplyDamage(60.0F);
    run(0.5F);
    EXPECT_THAT(near.hits, IsEmpty()) << "40 points left";
    EXPECT_FALSE(b.detonated);
    b.ApplyDamage(50.0F);
    EXPECT_TRUE(b.detonated);
    // 0.16 s is still short of the delay; the 0.06 s that follow bring the time to 0.22 s, just
    // past it.
    run(0.16F);
    EXPECT_THAT(near.hits, IsEmpty());
    run(0.06F);
    EXPECT_THAT(near.hits, ElementsAre(FloatNear(200.0F * (1.0F - 2.0F / 7.0F), 1e-3F)));
    EXPECT_FALSE(b.gameObject().get<platform::BoxCollider>()->enabled()) << "a placed barrel leaves no collider";
}

TEST_F(DestructiblesTest, damage_after_the_trigger_lowers_the_points_but_sets_off_no_second_blast) {
    game::ExplosiveObject& b = barrel("Barrel", Vec3{0.0F});
    DamageTarget& near = target("Near", {1.0F, 0.0F, 0.0F});
    run(0.04F);
    b.ApplyDamage(100.0F);
    b.ApplyDamage(30.0F);
    run(0.1F);
    // This hit falls inside the delay, so it would show a timer that starts over or a second one.
    // The points still go down: 100 - 100 - 30 - 30 = -60.
    b.ApplyDamage(30.0F);
    run(1.0F);
    EXPECT_FLOAT_EQ(b.hitPoints, -60.0F);
    EXPECT_EQ(near.hits.size(), 1U);
}

TEST_F(DestructiblesTest, explosions_run_in_chains_one_delay_per_barrel) {
    // Barrels 3.5 m apart: each takes 200 x (1 - 3.5 / 7) = 100 from the one before and goes off.
    game::ExplosiveObject& first = barrel("B0", Vec3{0.0F});
    barrel("B1", {3.5F, 0.0F, 0.0F});
    barrel("B2", {7.0F, 0.0F, 0.0F});
    // Only the last barrel's blast reaches it (10.6 m from the second).
    DamageTarget& end = target("End", {13.0F, 0.0F, 0.0F});
    run(0.04F);
    first.ApplyDamage(100.0F);
    // Three delays make 0.6 s. At 0.58 s the last barrel has not gone off yet, at 0.64 s it has,
    // and from 6 m it deals 200 x 1/7, about 28.6.
    run(0.58F);
    EXPECT_THAT(end.hits, IsEmpty()) << "three steps of 0.2 s";
    run(0.06F);
    EXPECT_THAT(end.hits, ElementsAre(FloatNear(200.0F * (1.0F - 6.0F / 7.0F), 1e-3F)));
}

TEST_F(DestructiblesTest, the_shards_of_a_crate_broken_by_a_blast_shield_nothing_behind_them) {
    // The crate lies between the barrels; its shards fly out in the same blast, before the far
    // barrel is examined, and must not count as cover.
    game::ExplosiveObject& first = barrel("B0", Vec3{0.0F});
    game::BreakableObject& box = crate("Crate", {1.2F, 0.0F, 0.0F});
    auto& shatter = box.gameObject().add<game::MeshShatter>();
    // Many large shards make it likely that one would stand in the line to the far barrel if
    // shards counted as cover.
    shatter.pieces = 32;
    shatter.pieceSize = 0.4F;
    game::ExplosiveObject& second = barrel("B1", {2.5F, 0.0F, 0.0F});
    // A broken crate leaves the scene: watch both through handles that see it go.
    const platform::Handle<game::BreakableObject> crateLeft = &box;
    const platform::Handle<game::ExplosiveObject> farBarrel = &second;
    run(0.04F);
    first.ApplyDamage(100.0F);
    // Just past the first barrel's delay. The far barrel takes 200 x (1 - 2.5 / 7), about 128.6,
    // which empties it, but its own blast is still 0.2 s away, so the handle can be read while the
    // flag is set.
    run(0.22F);
    EXPECT_TRUE(crateLeft.get() == nullptr || crateLeft->broken) << "the blast broke the crate";
    ASSERT_NE(farBarrel.get(), nullptr);
    EXPECT_TRUE(farBarrel->detonated);
}

// One blast with a receiver for each way to be left out, and one in the open to prove the blast
// happened. The player stands at exactly the radius, where the damage is 0. The hidden target
// would take about 85.7 at 4 m without the wall. The edge target's share is 200 x (1 - 6.98 / 7),
// about 0.57, below the smallest blow dealt.
TEST_F(DestructiblesTest, the_blast_spares_the_far_the_shielded_and_the_barely_touched) {
    game::ExplosiveObject& b = barrel("Barrel", Vec3{0.0F});
    GameObject& playerObject = object("Player", {7.0F, 0.0F, 0.0F}, 11);
    box(playerObject, Vec3{0.5F});
    auto& player = playerObject.add<PlayerStandIn>();
    GameObject& wall = object("Wall", {0.0F, 0.0F, 2.0F});
    box(wall, {4.0F, 4.0F, 0.2F});
    DamageTarget& hidden = target("Hidden", {0.0F, 0.0F, 4.0F});
    DamageTarget& edge = target("Edge", {0.0F, 0.0F, -6.98F});
    DamageTarget& open = target("Open", {0.0F, 0.0F, -3.5F}, 13);
    run(0.04F);
    b.ApplyDamage(100.0F);
    run(0.3F);
    EXPECT_THAT(player.hits, IsEmpty()) << "7 m away";
    EXPECT_THAT(hidden.hits, IsEmpty()) << "behind the wall";
    EXPECT_THAT(edge.hits, IsEmpty()) << "less than 1 point";
    ASSERT_EQ(open.blows.size(), 1U);
    EXPECT_EQ(open.blows[0].kind, kit::HitKind::Explosion);
    EXPECT_FALSE(open.blows[0].fromPlayer);
    EXPECT_THAT(open.blows[0].origin, kit_world_test::Vec3Near(Vec3{0.0F}, 1e-5F));
}

TEST_F(DestructiblesTest, an_exploded_barrel_hides_its_meshes_and_a_reset_shows_them_again) {
    game::ExplosiveObject& b = barrel("Barrel", Vec3{0.0F});
    b.tetin = true;
    auto& mesh = b.gameObject().add<platform::MeshRenderer>();
    // A mesh on a child object, since hiding and showing must cover the children as well as the
    // barrel itself.
    GameObject& second = world.createObject("Second", &b.transform());
    auto& secondMesh = second.add<platform::MeshRenderer>();
    run(0.04F);
    b.ApplyDamage(150.0F);
    run(0.3F);
    EXPECT_TRUE(b.audioPlayed || b.gameObject().get<platform::AudioSource>() == nullptr);
    EXPECT_FALSE(mesh.enabled());
    EXPECT_FALSE(secondMesh.enabled());
    b.ResetExplosiveObject();
    EXPECT_TRUE(mesh.enabled());
    EXPECT_TRUE(secondMesh.enabled());
    EXPECT_FALSE(b.detonated);
    EXPECT_FLOAT_EQ(b.hitPoints, 100.0F);
}

TEST_F(DestructiblesTest, a_pooled_explosive_goes_back_to_its_pool_once_its_sound_has_ended) {
    GameObject& proto = prototype("PoolBarrel");
    box(proto, Vec3{0.5F});
    auto& e = proto.add<game::ExplosiveObject>();
    // Has to match the index of the pool slot below.
    e.objectPoolIndex = 6;
    auto& sound = proto.add<platform::AudioSource>();
    sound.clip = platform::AssetRef{"clip", "boom"};
    // Kept inactive until its slots are filled, so the pool does not wake up with none.
    GameObject& poolObject = inactiveObject("Pool", Vec3{0.0F});
    auto& pool = poolObject.add<kit::ObjectPool>();
    pool.slots = {kit::PoolSlot{6, templateOf(proto), 1}};
    poolObject.setActive(true);
    DamageTarget& near = target("Near", {1.0F, 0.0F, 0.0F});
    run(0.04F);

    GameObject* go = pool.spawn(6, Vec3{0.0F}, platform::Quat{1, 0, 0, 0});
    ASSERT_NE(go, nullptr);
    run(0.04F);
    go->get<game::ExplosiveObject>()->ApplyDamage(100.0F);
    run(0.3F);
    EXPECT_EQ(near.hits.size(), 1U);
    EXPECT_TRUE(go->get<platform::BoxCollider>()->enabled()) << "a pooled object keeps its collider";
    // Gives the clip time to end; the object goes back after its sound, not right after the blast.
    run(1.0F);
    EXPECT_FALSE(go->activeSelf()) << "handed back once the sound stopped";
    EXPECT_FALSE(go->get<game::ExplosiveObject>()->detonated) << "and reset";
    // Getting the same object again shows that it really returned to the pool and was not just
    // switched off.
    EXPECT_EQ(pool.spawn(6, Vec3{0.0F}, platform::Quat{1, 0, 0, 0}), go);
}

TEST_F(DestructiblesTest, a_fist_blow_goes_off_when_switched_on_and_frees_the_attack_after_0_75_s) {
    GameObject& fxObject = object("Effects", Vec3{0.0F, -50.0F, 0.0F});
    auto& fx = fxObject.add<kit::ImpactEffects>();
    DamageTarget& near = target("Near", {1.0F, 0.0F, 0.0F}, 13);
    // Created inactive, because with detonatebool set the switching on is what starts the delay;
    // the fields must be in place by then.
    GameObject& fist = inactiveObject("FistHit", Vec3{0.0F});
    auto& e = fist.add<game::ExplosiveObject>();
    e.detonatebool = true;
    e.pupkinweapon = true;
    e.radius = 2.0F;
    run(0.04F);
    // Puts the effects in the state of an attack in progress, which the blow has to clear when it
    // ends.
    fx.finishsound = true;
    fx.finishsoundnumber = 1;
    fist.setActive(true);
    run(0.22F);
    EXPECT_EQ(near.hits.size(), 1U);
    EXPECT_TRUE(fist.activeSelf());
    // Brings the total to 0.98 s, past the 0.2 s delay and the 0.75 s together.
    run(0.76F);
    EXPECT_FALSE(fist.activeSelf());
    EXPECT_FALSE(fx.finishsound);
    EXPECT_EQ(fx.finishsoundnumber, 0);

    // A plain kick counted once but freed twice: the counter stays at 0.
    fist.setActive(true);
    run(1.0F);
    // The count was already 0 when this blow ended, so it must stop there and not go to -1. The
    // second recorded hit shows that switching the object on again rearms it.
    EXPECT_EQ(fx.finishsoundnumber, 0);
    EXPECT_EQ(near.hits.size(), 2U);
}

// A football at the origin and an NPC 1 m away, well inside the blast radius of 3, whose recorded
// hits tell whether the ball went off. The ball stays inactive until kick().
class FootballTest : public DestructiblesTest {
protected:
    FootballTest() {
        box(npc, Vec3{0.5F}, false);
        npc.setTag("NPC");
        npcTarget = &npc.add<DamageTarget>();
        ball.add<platform::SphereCollider>().setRadius(0.2F);
        football = &ball.add<game::ExplosiveObject>();
        football->soccerball = true;
        football->radius = 3.0F;
        run(0.04F);
    }
    void kick() {
        // Switching off first makes the kick count even when the ball is already active, since it
        // goes live on being enabled.
        ball.setActive(false);
        ball.setActive(true);
    }
    // Calls the contact handler directly, so a test decides the moment of contact without moving
    // anything.
    void touch() { football->onTriggerEnter(*npc.get<platform::BoxCollider>()); }

    GameObject& npc = object("Zombie", {1.0F, 0.0F, 0.0F}, 13);
    DamageTarget* npcTarget = nullptr;
    GameObject& ball = inactiveObject("Football", Vec3{0.0F});
    game::ExplosiveObject* football = nullptr;
};

TEST_F(FootballTest, a_kicked_ball_is_live_for_two_seconds_then_only_bounces) {
    kick();
    EXPECT_TRUE(football->activesoccer);
    EXPECT_EQ(ball.tag(), "soccerinit");
    run(1.9F);
    EXPECT_TRUE(football->activesoccer);
    run(0.2F);
    EXPECT_FALSE(football->activesoccer);
    EXPECT_EQ(ball.tag(), "soccer");
    touch();
    // Twice the blast delay, so a blast wrongly started by the late contact would have shown.
    run(0.4F);
    EXPECT_THAT(npcTarget->hits, IsEmpty());
}

TEST_F(FootballTest, several_contacts_within_the_delay_blast_once) {
    kick();
    run(0.5F);
    touch();
    run(0.1F);
    // These two contacts come 0.1 s after the first, while its blast is still pending. The blast
    // is due at 0.7 s and the run ends at 0.8 s.
    touch();
    touch();
    run(0.2F);
    EXPECT_EQ(npcTarget->hits.size(), 1U);
    EXPECT_FALSE(football->activesoccer) << "the blast ends the live window";
    EXPECT_TRUE(ball.activeSelf());
}

TEST_F(FootballTest, a_contact_with_a_breakable_sets_it_off_and_other_contacts_do_not) {
    game::BreakableObject& c = crate("Crate", {0.0F, 0.0F, 1.0F});
    GameObject& plain = object("Fence", {0.0F, 0.0F, -1.0F});
    auto& fence = box(plain, Vec3{0.5F});
    kick();
    run(0.1F);
    football->onTriggerEnter(fence);
    run(0.3F);
    EXPECT_THAT(npcTarget->hits, IsEmpty());
    // Only 0.4 s after the kick, so the ball is still live: the fence was ignored for what it is,
    // not because the two seconds were over. The NPC serves as the witness of the blast in both
    // halves.
    football->onTriggerEnter(*c.gameObject().get<platform::BoxCollider>());
    run(0.3F);
    EXPECT_EQ(npcTarget->hits.size(), 1U);
}

} // namespace
} // namespace destructibles_test
