// The pieces a few weapons carry: the launcher's rocket that goes off where it strikes (and is
// never drawn over the eye it leaves from), the tracer streak of the automatic guns and the shells
// the guns throw out.

#include "WeaponRigFixture.hpp"

#include "weapons/BulletTracer.hpp"
#include "weapons/RocketBlast.hpp"

#include "kit/ShellCasing.hpp"
#include "platform/render/Renderers.hpp"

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

TEST_F(WeaponRig, a_rocket_shows_only_once_it_is_clear_of_the_eye) {
    load(17, target("Wall", 30.0F, 0, "Untagged", ""));
    seconds(2.2F);
    input().press(InputButton::fire);
    steps(1);
    input().release(InputButton::fire);
    platform::GameObject* rocket = weapon->projectile.get();
    ASSERT_NE(rocket, nullptr);
    const auto* blast = rocket->get<RocketBlast>();
    const auto* model = rocket->getInChildren<platform::MeshRenderer>(true);
    const platform::Transform& eye = world.findWithTag("MainCamera")->transform();
    ASSERT_NE(model, nullptr);
    EXPECT_LT(platform::distance(eye.position(), rocket->transform().position()), blast->hiddenNearEye)
        << "it leaves from in front of the eye";
    EXPECT_FALSE(model->enabled()) << "hidden in the frame of the shot";
    bool shown = false;
    for (int frame = 0; frame < 20 && rocket->activeSelf(); ++frame) {
        if (model->enabled()) {
            shown = true;
            EXPECT_GE(platform::distance(eye.position(), rocket->transform().position()), blast->hiddenNearEye)
                << "frame " << frame;
        }
        steps(1);
    }
    EXPECT_TRUE(shown) << "drawn once it has flown clear";
}

TEST_F(WeaponRig, a_shell_leaves_the_gun_at_its_own_small_size) {
    load(5, target("Wall", 12.0F, 0, "Untagged", ""));
    seconds(2.2F);
    tap(InputButton::fire);
    steps(2);
    platform::GameObject* shell = weapon->shell.get();
    ASSERT_NE(shell, nullptr);
    ASSERT_NE(shell->get<kit::ShellCasing>(), nullptr);
    const auto* casing = shell->getInChildren<platform::MeshRenderer>();
    ASSERT_NE(casing, nullptr);
    // A rifle casing, a centimetre or two across and a few long: not a pillar beside the eye.
    const platform::Vec3 size = casing->transform().lossyScale();
    EXPECT_LT(std::max({size.x, size.y, size.z}), 0.05F);
    EXPECT_GT(std::min({size.x, size.y, size.z}), 0.005F);
    const platform::Transform& eye = world.findWithTag("MainCamera")->transform();
    EXPECT_LT(platform::distance(eye.position(), shell->transform().position()), 1.5F) << "out of the gun by the eye";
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
