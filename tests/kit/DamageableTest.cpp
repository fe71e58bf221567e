/*
 * Checks how a hit finds its receiver and in what form it arrives at the player's hub. Delivery
 * starts at the struck object and climbs through its parents to the nearest enabled receiver, and
 * the result tells whether one took the hit. A recording hub shows which kinds of hit keep their
 * attacker and which count as melee. The last test follows the camera rig's link to the player
 * past the player's destruction.
 */
#include "WorldPiecesFixture.hpp"

#include "kit/Damageable.hpp"
#include "kit/PlayerCameraRig.hpp"

namespace kit_world_test {
namespace {

using kit::Hit;
using kit::HitKind;
using platform::GameObject;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// The hub's ApplyDamage calls, with the attacker it was given.
class HubProbe : public kit::PlayerLink {
public:
    struct Call {
        float damage;
        GameObject* attacker;
        bool isMelee;
    };
    // In order of arrival; the attacker pointers are kept for comparison and are not owned.
    std::vector<Call> calls;
    void ApplyDamage(float damage, GameObject* attacker, bool isMelee) override {
        calls.push_back({damage, attacker, isMelee});
    }
    // The remaining hub calls do nothing, as these tests look only at damage.
    void HealPlayer(float, bool) override {}
    void UpdateHunger(float) override {}
    void UpdateThirst(float) override {}
    void RestartMap() override {}
    void UpdateHitTime() override {}
    void setCurrentWeapon(platform::Handle<kit::WeaponLink>) override {}
};

using DamageableTest = WorldPiecesTest;

TEST_F(DamageableTest, a_hit_reaches_the_first_enabled_receiver_on_the_object_or_above_it) {
    GameObject& root = object("Root", Vec3{0.0F});
    auto& rootTarget = root.add<DamageTarget>();
    GameObject& child = world.createObject("Child", &root.transform());
    GameObject& part = world.createObject("Part", &child.transform());
    // Two receivers sit on the same object with the disabled one added first, so a search that
    // stopped at the first component found would pick the wrong one.
    auto& off = part.add<DamageTarget>();
    off.setEnabled(false);
    auto& on = part.add<DamageTarget>();

    EXPECT_EQ(kit::findDamageable(part), &on) << "a disabled receiver is passed over";
    EXPECT_EQ(kit::findDamageable(child), &rootTarget) << "a collider below the receiver reaches it";
    EXPECT_TRUE(kit::deliverHit(part, Hit{.amount = 12.0F}));
    EXPECT_THAT(on.hits, ElementsAre(12.0F));
    EXPECT_THAT(off.hits, IsEmpty());
    EXPECT_THAT(rootTarget.hits, IsEmpty());

    // With both receivers on the part disabled, the hit climbs past the child, which has none, up
    // to the root.
    on.setEnabled(false);
    EXPECT_TRUE(kit::deliverHit(part, Hit{.amount = 3.0F}));
    EXPECT_THAT(rootTarget.hits, ElementsAre(3.0F));

    GameObject& bare = object("Bare", Vec3{0.0F});
    EXPECT_FALSE(kit::deliverHit(bare, Hit{.amount = 5.0F})) << "nothing took it";
}

// What the hub should be told for one kind of hit: whether the attacker is handed on, and the
// melee flag.
struct HubCase {
    HitKind kind;
    bool attackerPassed;
    bool melee;
};

// Takes the parameter through WithParamInterface because the fixture already derives from the test
// base class, which TestWithParam would bring in a second time.
class HubHitKinds : public WorldPiecesTest, public ::testing::WithParamInterface<HubCase> {};

TEST_P(HubHitKinds, a_hit_reaches_the_hub_as_apply_damage) {
    const HubCase c = GetParam();
    GameObject& player = object("Player", Vec3{0.0F}, 11);
    auto& hub = player.add<HubProbe>();
    GameObject& attacker = object("Attacker", {0.0F, 0.0F, 2.0F});
    ASSERT_TRUE(kit::deliverHit(player, Hit{.amount = 7.5F, .attacker = &attacker, .kind = c.kind}));
    // Must stop the test on failure, as the lines below index the first call.
    ASSERT_EQ(hub.calls.size(), 1U);
    EXPECT_FLOAT_EQ(hub.calls[0].damage, 7.5F);
    EXPECT_EQ(hub.calls[0].attacker, c.attackerPassed ? &attacker : nullptr);
    EXPECT_EQ(hub.calls[0].isMelee, c.melee);
}

// Explosion, fall and fire reach the hub with a null attacker even though the hit carries one.
// Melee alone sets the flag.
INSTANTIATE_TEST_SUITE_P(Kinds, HubHitKinds,
                         ::testing::Values(HubCase{HitKind::Bullet, true, false}, HubCase{HitKind::Melee, true, true},
                                           HubCase{HitKind::Projectile, true, false},
                                           HubCase{HitKind::Explosion, false, false},
                                           HubCase{HitKind::Fall, false, false}, HubCase{HitKind::Fire, false, false}));

TEST_F(DamageableTest, a_link_held_by_the_kit_reads_as_gone_once_its_object_is_destroyed) {
    GameObject& player = object("Player", Vec3{0.0F});
    player.setTag("Player");
    auto& hub = player.add<HubProbe>();
    GameObject& cameraObject = object("Camera", Vec3{0.0F});
    auto& rig = cameraObject.add<kit::PlayerCameraRig>();
    // The rig has found the tagged player's hub after this step.
    run(kDt);
    ASSERT_EQ(rig.playerLink(), &hub);
    // From here on the references to the player and its hub must not be used; the rig has to
    // answer null, not a stale pointer.
    world.destroy(player);
    run(kDt);
    EXPECT_EQ(rig.playerLink(), nullptr);
}

} // namespace
} // namespace kit_world_test
