// The pieces a few weapons carry: the launcher's rocket that goes off where it strikes, and the
// tracer streak of the automatic guns.

#include "WeaponRigFixture.hpp"

#include "weapons/BulletTracer.hpp"
#include "weapons/RocketBlast.hpp"

#include <gmock/gmock.h>

namespace game::test {
namespace {

using platform::InputButton;
using ::testing::FloatNear;

TEST_F(WeaponRig, a_rocket_goes_off_where_it_strikes_hurts_what_stands_there_and_goes_back_to_the_pool) {
    load(17, target("Wall", 10.0F, 0, "Untagged", R"(, {"type": "CountingReceiver"})"));
    seconds(2.2F);
    const int rockets = weapon->ammo;
    tap(InputButton::fire);
    EXPECT_EQ(weapon->ammo, rockets - 1);
    auto* rocket = weapon->projectile.get();
    ASSERT_NE(rocket, nullptr);
    ASSERT_NE(rocket->get<RocketBlast>(), nullptr);
    EXPECT_TRUE(rocket->activeSelf());
    seconds(1.0F); // 35 m/s: well before its three-second fuse
    auto* wall = world.find("Wall")->get<CountingReceiver>();
    EXPECT_EQ(wall->hits, 1);
    EXPECT_EQ(wall->last.kind, kit::HitKind::Explosion);
    EXPECT_FALSE(rocket->activeSelf());
}

TEST_F(WeaponRig, an_automatic_gun_streaks_every_other_bullet_from_the_muzzle_to_where_it_struck) {
    load(5, target("Wall", 12.0F, 0, "Untagged", ""));
    seconds(2.2F);
    auto* tracer = weapon->gameObject().get<BulletTracer>();
    ASSERT_NE(tracer, nullptr);
    platform::GameObject* streak = tracer->streak.get();
    ASSERT_NE(streak, nullptr);
    tap(InputButton::fire);
    ASSERT_TRUE(streak->activeSelf());
    // About as long as the way from the gun to the wall's face.
    EXPECT_THAT(streak->transform().localScale().z, FloatNear(11.0F, 0.8F));
    seconds(tracer->duration + 2.0F * kDt);
    EXPECT_FALSE(streak->activeSelf());
}

} // namespace
} // namespace game::test
