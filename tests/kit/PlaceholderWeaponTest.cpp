// The stand-in weapon: fire cadence, magazine and reserve, reloading and the shared reload flag.

#include "WeaponRigFixture.hpp"

#include "kit/Damageable.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsSystem.hpp"

namespace kit::test {
namespace {

using platform::InputButton;

// A rig carrying both of its weapons, with weapon 1 set to known numbers: 10 rounds in the
// magazine, 25 in reserve, a shot every 0.1 s and a reload of 1 s. `gun` can be bound to
// weapons[1] because the base class is constructed before the members.
struct ArmedRig : WeaponRig {
    PlaceholderWeapon& gun = *weapons[1];
    ArmedRig() : WeaponRig(2, {1, 2}) {
        gun.fireRate = 0.1F;
        gun.bulletsPerClip = 10;
        gun.bulletsLeft = 10;
        gun.ammo = 25;
        gun.reloadTime = 1.0F;
        inventory.switchTime = 0.0F;
        step();
    }
};

TEST(PlaceholderWeapon, an_automatic_weapon_fires_at_its_fire_rate_while_the_trigger_is_held) {
    ArmedRig rig;
    rig.input.script().press(InputButton::fire);
    rig.stepFor(0.5F);
    rig.input.script().release(InputButton::fire);
    rig.step();
    // 0.5 s at one shot per 0.1 s: the first shot at once, then every fifth frame.
    EXPECT_EQ(rig.gun.shotsFired, 5);
    EXPECT_EQ(rig.gun.bulletsLeft, 5);
    EXPECT_EQ(rig.gun.ammo, 25);
}

// The trigger is held for the same 0.5 s in which the automatic weapon above fires five times.
TEST(PlaceholderWeapon, a_semi_automatic_weapon_fires_once_per_press) {
    ArmedRig rig;
    rig.gun.semiAuto = true;
    rig.input.script().press(InputButton::fire);
    rig.stepFor(0.5F);
    EXPECT_EQ(rig.gun.shotsFired, 1);
}

// The last round starts the reload without any press of the reload button. Afterwards the magazine
// is full and the reserve has paid for it: 25 - 10 = 15.
TEST(PlaceholderWeapon, an_empty_magazine_reloads_from_the_reserve_and_holds_the_reload_flag_meanwhile) {
    ArmedRig rig;
    rig.gun.bulletsLeft = 1;
    rig.tap(InputButton::fire);
    EXPECT_EQ(rig.gun.bulletsLeft, 0);
    EXPECT_TRUE(rig.gun.reloading);
    EXPECT_TRUE(rig.aim.reloading);
    rig.input.script().press(InputButton::fire);
    rig.stepFor(0.5F);
    EXPECT_EQ(rig.gun.shotsFired, 1); // no shots during the reload
    // The trigger is released before the reload ends at 1.0 s. If it were still held at 1.1 s, the
    // weapon could fire again and the magazine would no longer hold exactly 10.
    rig.input.script().release(InputButton::fire);
    rig.stepFor(0.6F);
    EXPECT_FALSE(rig.gun.reloading);
    EXPECT_FALSE(rig.aim.reloading);
    EXPECT_EQ(rig.gun.bulletsLeft, 10);
    EXPECT_EQ(rig.gun.ammo, 15);
}

// The magazine has room for 8 rounds but the reserve holds 3, so it ends at 2 + 3 = 5 with the
// reserve at 0.
TEST(PlaceholderWeapon, a_reload_takes_no_more_than_the_reserve_holds) {
    ArmedRig rig;
    rig.gun.bulletsLeft = 2;
    rig.gun.ammo = 3;
    rig.tap(InputButton::reload);
    rig.stepFor(1.2F);
    EXPECT_EQ(rig.gun.bulletsLeft, 5);
    EXPECT_EQ(rig.gun.ammo, 0);
    EXPECT_FALSE(rig.gun.CheckForReload()); // nothing left to load
}

TEST(PlaceholderWeapon, putting_the_weapon_away_mid_reload_drops_the_reload_and_its_flag) {
    ArmedRig rig;
    rig.gun.bulletsLeft = 4;
    ASSERT_TRUE(rig.gun.CheckForReload());
    ASSERT_TRUE(rig.aim.reloading);
    rig.tap(InputButton::weapon2);
    // Longer than the reload time of 1 s: a reload that carried on after the switch would have
    // finished by now and raised the magazine from 4 to 10.
    rig.stepFor(1.5F);
    EXPECT_EQ(rig.inventory.currentWeaponNumber, 2);
    EXPECT_FALSE(rig.aim.reloading);
    EXPECT_FALSE(rig.gun.reloading);
    EXPECT_EQ(rig.gun.bulletsLeft, 4);
    EXPECT_EQ(rig.gun.ammo, 25);
}

TEST(PlaceholderWeapon, a_weapon_drawn_after_the_opening_waits_its_ready_time) {
    ArmedRig rig;
    rig.weapons[2]->readyTime = 0.6F;
    // Gets the rig past the opening before the switch. The trigger is then held and checked about
    // 0.4 s and 0.8 s after the draw, on either side of the 0.6 s ready time.
    rig.stepFor(2.5F);
    rig.tap(InputButton::weapon2);
    rig.input.script().press(InputButton::fire);
    rig.stepFor(0.4F);
    EXPECT_EQ(rig.weapons[2]->shotsFired, 0);
    rig.stepFor(0.4F);
    EXPECT_GT(rig.weapons[2]->shotsFired, 0);
}

/// Records the blows it takes.
class Target : public Damageable {
public:
    std::vector<Hit> blows;
    void takeDamage(const Hit& hit) override { blows.push_back(hit); }
};

TEST(PlaceholderWeapon, a_shot_deals_its_damage_to_what_it_strikes_as_the_players_bullet) {
    ArmedRig rig;
    rig.world.addSystem(std::make_unique<platform::PhysicsSystem>());
    // Without spread the shot flies straight along the forward axis, which the exact direction and
    // strike point below depend on.
    rig.gun.shotSpread = 0.0F;
    rig.gun.damage = 17.0F;
    platform::GameObject& crate = rig.world.createObject("Crate");
    // The crate is centred 10 ahead and is 2 deep, so its near face lies at 10 - 1 = 9, the strike
    // point expected below.
    crate.transform().setPosition(10.0F * platform::kWorldForward);
    crate.add<platform::BoxCollider>().setSize(platform::Vec3{2.0F});
    auto& target = crate.add<Target>();
    rig.step();
    rig.tap(InputButton::fire);
    ASSERT_EQ(target.blows.size(), 1U);
    const Hit& hit = target.blows[0];
    EXPECT_FLOAT_EQ(hit.amount, 17.0F);
    EXPECT_EQ(hit.kind, HitKind::Bullet);
    EXPECT_TRUE(hit.fromPlayer);
    EXPECT_TRUE(hit.attacker == platform::Handle<platform::GameObject>(&rig.playerObject));
    EXPECT_TRUE(hit.body == platform::Handle<platform::GameObject>(&crate));
    EXPECT_NEAR(glm::dot(hit.direction, platform::kWorldForward), 1.0F, 1e-5F);
    EXPECT_NEAR(hit.point.z, 9.0F, 1e-3F) << "the crate's near face";
}

} // namespace
} // namespace kit::test
