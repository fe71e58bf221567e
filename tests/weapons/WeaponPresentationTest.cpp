// What a shot does to the view and the weapon, and how the weapon looks each frame: spray bounds
// and their growth, the kick, the muzzle flash's fade, the third-person scale, the model's roll
// and its pivot, and the shading tint.

#include "WeaponRigFixture.hpp"

#include "kit/MouseLook.hpp"
#include "kit/PlayerCameraRig.hpp"
#include "kit/PlayerLink.hpp"

#include "platform/anim/AnimationSystem.hpp"
#include "platform/render/Renderers.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace game::test {
namespace {

using platform::InputButton;
using platform::Vec3;
using ::testing::FloatNear;

/// The widest x and y over many spray directions, in the weapon's own frame.
Vec3 spraySpan(WeaponBehavior& w, int samples = 400) {
    Vec3 span{0.0F};
    for (int i = 0; i < samples; ++i) {
        const Vec3 local = w.transform().inverseTransformDirection(w.SprayDirection());
        EXPECT_THAT(local.z, FloatNear(1.0F, 1e-4F));
        span.x = std::max(span.x, std::abs(local.x));
        span.y = std::max(span.y, std::abs(local.y));
    }
    return span;
}

TEST_F(WeaponRig, zoomed_a_selectable_semi_automatic_rifle_spreads_a_fifth_and_crouched_three_quarters_of_that) {
    load(5);
    weapon->shotSpread = 0.05F;
    weapon->useRecoilIncrease = false;
    weapon->semiAuto = true;
    weapon->FPSPlayerComponent->zoomed = true;
    Vec3 span = spraySpan(*weapon);
    EXPECT_LE(span.x, 0.01F + 1e-5F);
    EXPECT_GT(span.x, 0.009F);
    motor->crouched = true;
    span = spraySpan(*weapon);
    EXPECT_LE(span.y, 0.0075F + 1e-5F);
    EXPECT_GT(span.y, 0.0065F);
}

struct GrowthCase {
    int justFired;
    float factor;
};

class SprayGrowth : public WeaponRig, public ::testing::WithParamInterface<GrowthCase> {};

TEST_P(SprayGrowth, a_long_string_spreads_wider_by_its_growth) {
    load(5); // recoil grows: 4 shots before it does, divisor 2
    weapon->shotSpread = 0.05F;
    weapon->bulletsJustFired = GetParam().justFired;
    const Vec3 span = spraySpan(*weapon);
    const float bound = 0.05F * GetParam().factor;
    EXPECT_LE(span.x, bound + 1e-5F);
    EXPECT_GT(span.x, 0.95F * bound);
}

INSTANTIATE_TEST_SUITE_P(Strings, SprayGrowth,
                         ::testing::Values(GrowthCase{0, 1.2F}, GrowthCase{4, 1.2F}, GrowthCase{5, 1.515717F}, // 2^0.6
                                           GrowthCase{6, 1.933182F}));                                         // 3^0.6

TEST_F(WeaponRig, a_shot_kicks_the_view_up_and_climbs_it_through_the_look) {
    load(5);
    seconds(2.2F);
    auto* look = world.findObjectOfType<kit::MouseLook>();
    const float before = look->recoilY + look->rotationY;
    tap(InputButton::fire);
    EXPECT_GT(weapon->kickUpAmt, 0.0F);
    EXPECT_FLOAT_EQ(weapon->kickUpAmt, 1.75F * weapon->kickUp);
    EXPECT_NE(look->recoilY + look->rotationY, before);
}

TEST_F(WeaponRig, the_kick_turns_the_view_at_once_and_eases_back_to_rest) {
    load(5);
    seconds(2.2F);
    auto* rig = world.findObjectOfType<kit::PlayerCameraRig>();
    ASSERT_NE(rig, nullptr);
    const platform::Transform& camera = rig->transform();
    const auto turned = [&camera] { return glm::degrees(glm::angle(camera.localRotation())); };
    ASSERT_LT(turned(), 1e-3F) << "at rest before the shot";
    input().press(InputButton::fire);
    steps(1);
    input().release(InputButton::fire);
    // Drawn kicked: the rig places the camera with the kick on top, in the frame of the shot.
    const float kicked = rig->kickDegrees();
    EXPECT_GT(kicked, 0.1F);
    EXPECT_NEAR(turned(), kicked, 1e-3F);
    float last = kicked;
    for (int frame = 0; frame < 10; ++frame) {
        steps(1);
        EXPECT_LT(rig->kickDegrees(), last) << "frame " << frame;
        last = rig->kickDegrees();
    }
    seconds(1.0F);
    EXPECT_LT(rig->kickDegrees(), 1e-3F);
    EXPECT_LT(turned(), 1e-3F);
}

struct FadeCase {
    const char* name;
    int weapon;
    float fade;
};

class FlashFade : public WeaponRig, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(FlashFade, the_flash_fades_by_its_rate_and_switches_off_at_zero) {
    load(GetParam().weapon);
    EXPECT_FLOAT_EQ(weapon->muzzleFlashReduction, GetParam().fade);
    seconds(2.2F);
    weapon->MuzzFlash();
    auto* flash = weapon->muzzleRendererComponent.get();
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(flash->enabled());
    const float start = weapon->muzzleFlashColor.a;
    EXPECT_GE(start, 0.4F);
    EXPECT_LE(start, 0.5F);
    steps(1);
    EXPECT_THAT(weapon->muzzleFlashColor.a, FloatNear(start - GetParam().fade * kDt, 1e-5F));
    seconds(start / GetParam().fade + 2.0F * kDt);
    EXPECT_FLOAT_EQ(weapon->muzzleFlashColor.a, 0.0F);
    EXPECT_FALSE(flash->enabled());
}

INSTANTIATE_TEST_SUITE_P(Modes, FlashFade,
                         ::testing::Values(FadeCase{"automatic", 4, 6.5F}, FadeCase{"semi_automatic", 2, 3.5F},
                                           FadeCase{"pellets", 3, 2.0F}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponRig, the_muzzle_light_stays_full_a_moment_then_dims_and_goes_out) {
    load(2);
    seconds(2.2F);
    tap(InputButton::fire);
    auto* light = weapon->muzzleLightComponent.get();
    ASSERT_NE(light, nullptr);
    EXPECT_TRUE(light->enabled());
    EXPECT_FLOAT_EQ(light->getIntensity(), 8.0F);
    seconds(0.4F);
    EXPECT_FALSE(light->enabled());
}

TEST_F(WeaponRig, leaving_third_person_restores_the_models_exact_scale_after_several_switches) {
    load(2);
    auto* rig = world.findObjectOfType<kit::PlayerCameraRig>();
    const Vec3 scale = weapon->weaponMesh->transform().localScale();
    for (int i = 0; i < 3; ++i) {
        rig->thirdPerson = true;
        steps(1);
        EXPECT_EQ(weapon->weaponMesh->transform().localScale(), Vec3{0.001F});
        rig->thirdPerson = false;
        steps(1);
        EXPECT_EQ(weapon->weaponMesh->transform().localScale(), scale);
    }
}

class SettledRoll : public WeaponRig, public ::testing::WithParamInterface<int> {};

// Each frame's turn adds to the model's roll and the pull takes a share of it back: however long a
// strafe or a rest lasts, the model keeps within a few degrees of upright and comes back to it.
TEST_P(SettledRoll, the_model_leans_a_little_while_strafing_and_comes_back_upright) {
    load(GetParam());
    const platform::Transform& model = weapon->weaponMesh->transform();
    const auto roll = [&model] { return std::abs(platform::deltaAngle(0.0F, model.localEulerAngles().z)); };
    seconds(20.0F);
    EXPECT_LT(roll(), 0.5F) << "at rest";
    input().setMove({1.0F, 0.0F});
    float most = 0.0F;
    for (int frame = 0; frame < 500; ++frame) {
        steps(1);
        most = std::max(most, roll());
    }
    EXPECT_GT(most, 0.5F) << "it leans into the strafe";
    EXPECT_LT(most, 20.0F) << "and no further";
    input().setMove({0.0F, 0.0F});
    seconds(3.0F);
    EXPECT_LT(roll(), 0.5F) << "upright again";
}

INSTANTIATE_TEST_SUITE_P(Guns, SettledRoll, ::testing::Values(2, 3, 5));

TEST_F(WeaponRig, the_model_rolls_with_strafing_about_its_muzzle_and_a_weapon_without_one_never_rolls) {
    load(2);
    const platform::Transform& model = weapon->weaponMesh->transform();
    const platform::Transform& muzzle = *weapon->muzzleFlash;
    const Vec3 pivot = weapon->transform().inverseTransformPoint(muzzle.position());
    input().setMove({1.0F, 0.0F});
    seconds(0.5F);
    EXPECT_GT(std::abs(platform::deltaAngle(0.0F, model.localEulerAngles().z)), 0.5F);
    const Vec3 moved = weapon->transform().inverseTransformPoint(muzzle.position());
    EXPECT_LT(platform::distance(pivot, moved), 1e-3F);
    input().setMove({0.0F, 0.0F});
    seconds(0.5F);

    draw(1); // the knife: no muzzle, no shot origin
    const platform::Quat rest = weapon->weaponMesh->transform().localRotation();
    input().setMove({1.0F, 0.0F});
    seconds(0.5F);
    EXPECT_EQ(weapon->weaponMesh->transform().localRotation(), rest);
}

/// Where the held model sits in the view: its position and turn in the camera's frame.
struct ViewPose {
    Vec3 position{0.0F};
    platform::Quat rotation{1.0F, 0.0F, 0.0F, 0.0F};
};

ViewPose viewPose(const WeaponBehavior& w) {
    const platform::Transform& cam = *w.mainCamTransform;
    const platform::Transform& model = w.weaponMesh->transform();
    return {cam.inverseTransformPoint(model.position()), glm::inverse(cam.rotation()) * model.rotation()};
}

struct HeldCase {
    const char* name;
    int number;
};

class HeldPose : public WeaponRig, public ::testing::WithParamInterface<HeldCase> {};

// The roll returns to its neutral angle: standing still the model stays where it was a second in,
// and after walking and strafing it comes back there (no roll left over, none growing).
TEST_P(HeldPose, the_model_keeps_its_place_in_the_view_standing_and_comes_back_to_it_after_walking) {
    load(GetParam().number);
    ASSERT_TRUE(weapon->mainCamTransform);
    seconds(1.0F);
    const ViewPose rest = viewPose(*weapon);
    const auto expectAtRest = [&](const char* when) {
        const ViewPose now = viewPose(*weapon);
        EXPECT_LT(platform::distance(now.position, rest.position), 2e-3F) << when;
        EXPECT_LT(platform::angle(now.rotation, rest.rotation), 0.5F) << when;
    };
    seconds(7.0F);
    expectAtRest("after 8 s standing");
    input().setMove({1.0F, 1.0F});
    seconds(2.0F);
    input().setMove({-1.0F, 0.0F});
    seconds(1.0F);
    input().setMove({0.0F, 0.0F});
    seconds(4.0F);
    expectAtRest("4 s after walking");
}

INSTANTIATE_TEST_SUITE_P(Weapons, HeldPose,
                         ::testing::Values(HeldCase{"Knife", 1}, HeldCase{"M1911", 2}, HeldCase{"Shotgun", 3},
                                           HeldCase{"AK47", 5}, HeldCase{"Sniper", 7}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponRig, the_tint_closes_a_twelfth_of_the_gap_a_frame_at_sixty_and_stays_white_unshaded) {
    load(2);
    ASSERT_FALSE(weapon->materialList.empty());
    weapon->shadeWeapon = true;
    weapon->manualShadingMode = true;
    weapon->shaded = true;
    weapon->shadeColor = platform::Color{0.4F, 0.4F, 0.4F, 1.0F};
    for (int i = 0; i < 120; ++i) {
        world.step(1.0F / 60.0F);
    }
    const float before = weapon->smoothedColor.r;
    world.step(1.0F / 60.0F);
    EXPECT_THAT(before - weapon->smoothedColor.r, FloatNear((before - 0.4F) / 12.0F, 2e-3F));
    weapon->shadeWeapon = false;
    seconds(3.0F);
    EXPECT_THAT(weapon->smoothedColor.r, FloatNear(1.0F, 1e-3F));
    EXPECT_FALSE(weapon->shaded);
}

struct ThrowCase {
    const char* name;
    /// The weapon in hand, and the one thrown: itself with fire, the grenade with the grenade
    /// button (the off-hand throw).
    int number;
    int thrown;
};

// The rig with its models' clips playing (the pull, the wind-up and the throw move the hand).
class HeldThrow : public WeaponRig, public ::testing::WithParamInterface<ThrowCase> {
protected:
    HeldThrow() { world.addSystem(std::make_unique<platform::AnimationSystem>()); }
};

// Metres from the eye of the nearest part of the weapon in hand that lies in the view (a 60 degree
// view at 16:9): a wind-up that swings the forearm up into the eye fills the screen with a sleeve.
float nearestInView(const kit::WeaponInventory& inventory, const platform::Transform& cam) {
    const float tanHalf = std::tan(glm::radians(30.0F));
    float nearest = 1e9F;
    const platform::GameObject* held = inventory.weaponObject(inventory.currentWeaponNumber);
    if (held == nullptr) {
        return nearest;
    }
    for (const platform::MeshRenderer* r : held->getAllInChildren<platform::MeshRenderer>()) {
        const platform::ModelMesh* mesh = r->modelMesh();
        if (mesh == nullptr || r->skinned() != nullptr) {
            continue;
        }
        const platform::Transform& at = r->gameObject().transform();
        for (const platform::ModelPrimitive& p : mesh->primitives) {
            for (const Vec3& v : p.mesh->positions) {
                const Vec3 c = cam.inverseTransformPoint(at.transformPoint(v));
                if (c.z > 0.01F && std::abs(c.y) < c.z * tanHalf && std::abs(c.x) < c.z * tanHalf * 16.0F / 9.0F) {
                    nearest = std::min(nearest, c.z);
                }
            }
        }
    }
    return nearest;
}

// Through the pull, the wind-up and the throw, every part of the hand and what it throws that the
// view shows stays more than a hand's breadth in front of the eye.
TEST_P(HeldThrow, the_hand_and_what_it_throws_stay_clear_of_the_eye_through_the_pull_and_the_throw) {
    load(GetParam().number);
    ASSERT_TRUE(weapon->mainCamTransform);
    const platform::Transform& cam = *weapon->mainCamTransform;
    seconds(1.0F);
    const int thrown = GetParam().thrown;
    const InputButton button = thrown == GetParam().number ? InputButton::fire : InputButton::grenade;
    kit::WeaponLink* grenade = inventory->weapon(inventory->grenadeWeapon);
    ASSERT_NE(grenade, nullptr);
    grenade->haveWeapon = true;
    float nearest = 1e9F;
    int thrownInHand = 0;
    const auto watch = [&](float s) {
        for (int i = 0; i < static_cast<int>(s / kDt + 0.5F); ++i) {
            steps(1);
            nearest = std::min(nearest, nearestInView(*inventory, cam));
            thrownInHand += inventory->currentWeaponNumber == thrown ? 1 : 0;
        }
    };
    input().press(button);
    watch(0.6F);
    input().release(button);
    watch(1.5F);
    EXPECT_GT(thrownInHand, 30) << "the thrown weapon was in hand";
    EXPECT_GT(nearest, 0.12F);
}

INSTANTIATE_TEST_SUITE_P(Weapons, HeldThrow,
                         ::testing::Values(ThrowCase{"FragGrenade", 10, 10}, ThrowCase{"FragGrenade2", 18, 18},
                                           ThrowCase{"FragGrenade3", 19, 19}, ThrowCase{"PupkinBottle", 11, 11},
                                           ThrowCase{"PupkinKnife", 12, 12}, ThrowCase{"OffhandFromKnife", 1, 10},
                                           ThrowCase{"OffhandFromM1911", 2, 10}, ThrowCase{"OffhandFromAK47", 5, 10},
                                           ThrowCase{"OffhandFromSniper", 7, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace game::test
