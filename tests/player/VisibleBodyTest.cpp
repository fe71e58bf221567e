// The player's body on the shipped rig: it follows the player and plays its clips by movement,
// stands still while the game is paused, keeps the jump flag up for half a second and slides back
// when the player dies. The body is the player's model: in first person its trimmed copy never
// reaches the camera and casts no shadow while the whole copy casts the shadow; in third person
// the whole copy is drawn with its backpack.

#include "PlayerFixture.hpp"

#include "kit/PlayerCameraRig.hpp"

#include "platform/anim/Animation.hpp"
#include "platform/anim/AnimationState.hpp"
#include "platform/anim/AnimationSystem.hpp"
#include "platform/core/Mesh.hpp"
#include "platform/render/Renderers.hpp"

#include <gmock/gmock.h>

namespace game::test {
namespace {

using platform::InputButton;

class Body : public PlayerFixture {
protected:
    void SetUp() override {
        // The clips advance and pose the model's bones, as in the game.
        world.addSystem(std::make_unique<platform::AnimationSystem>());
        load();
        world.destroy(object("FirstAid"));
        steps(1);
        body = object("VisibleBody").get<VisibleBody>();
        ASSERT_NE(body, nullptr);
    }
    platform::AnimationState& clip(const char* name) {
        platform::AnimationState* state = body->AnimationComponent.get()->state(name);
        EXPECT_NE(state, nullptr) << name;
        return *state;
    }
    bool flag(const char* name) { return bodyAnimator().getBool(name); }
    /// The object at `path` below the body (inactive ones too), or null.
    platform::GameObject* part(const char* path) {
        platform::Transform* t = object("VisibleBody").transform().find(path);
        return t != nullptr ? &t->gameObject() : nullptr;
    }
    bool shown(const char* path) {
        platform::GameObject* o = part(path);
        return o != nullptr && o->activeInHierarchy();
    }
    platform::SkinnedMeshRenderer& skin(const char* path) {
        platform::GameObject* o = part(path);
        EXPECT_NE(o, nullptr) << path;
        auto* r = o != nullptr ? o->get<platform::SkinnedMeshRenderer>() : nullptr;
        EXPECT_NE(r, nullptr) << path;
        return *r;
    }
    struct Clearance {
        float any = 1e9F;   ///< the least distance from the eye to a vertex of the first-person body
        float ahead = 1e9F; ///< the same among the vertices ahead of the eye (where the view can turn)
    };
    /// How close the first-person body, posed as it is now, comes to the camera.
    Clearance bodyClearance() {
        const platform::Vec3 eye = world.findWithTag("MainCamera")->transform().position();
        const platform::Vec3 forward = player->transform().forward();
        const platform::SkinnedMeshRenderer& fp = skin("BodyModel/Armature/Body");
        Clearance c;
        const auto& primitives = fp.modelMesh()->primitives;
        for (std::size_t p = 0; p < primitives.size(); ++p) {
            for (std::size_t v = 0; v < primitives[p].mesh->positions.size(); ++v) {
                const platform::Vec3 d = fp.skinnedPosition(static_cast<int>(p), v) - eye;
                c.any = std::min(c.any, glm::length(d));
                if (glm::dot(d, forward) > 0.0F) {
                    c.ahead = std::min(c.ahead, glm::length(d));
                }
            }
        }
        return c;
    }

    VisibleBody* body = nullptr;
};

TEST_F(Body, walking_plays_walk_at_the_input_speed_and_zoomed_at_two_thirds) {
    input().setMove({0.0F, 1.0F});
    seconds(0.5F);
    EXPECT_FLOAT_EQ(clip("walk").speed, 1.27F);
    EXPECT_TRUE(flag("slide"));
    EXPECT_FALSE(flag("back"));
    input().press(InputButton::aim);
    seconds(0.5F);
    ASSERT_TRUE(player->zoomed);
    EXPECT_FLOAT_EQ(clip("walk").speed, 0.67F * 1.27F);
}

TEST_F(Body, walking_backward_plays_walk_backwards_and_sets_back) {
    input().setMove({0.0F, -1.0F});
    seconds(0.5F);
    EXPECT_FLOAT_EQ(clip("walk").speed, -1.27F);
    EXPECT_TRUE(flag("back"));
}

TEST_F(Body, standing_still_plays_the_idle_clip_and_clears_the_movement_flags) {
    input().setMove({0.0F, 1.0F});
    seconds(0.3F);
    input().setMove({0.0F, 0.0F});
    seconds(0.3F);
    EXPECT_GT(clip("idle2").weight + (clip("idle2").enabled ? 1.0F : 0.0F), 0.0F);
    EXPECT_FALSE(flag("slide"));
    EXPECT_FALSE(flag("back"));
}

TEST_F(Body, the_jump_flag_stays_up_half_a_second_and_a_second_press_does_not_restart_it) {
    tap(InputButton::jump);
    EXPECT_TRUE(flag("jump"));
    EXPECT_TRUE(body->jumping);
    seconds(0.2F);
    tap(InputButton::jump);
    seconds(0.2F);
    EXPECT_TRUE(flag("jump"));
    seconds(0.15F);
    EXPECT_FALSE(flag("jump"));
    EXPECT_TRUE(body->jumping);
    seconds(1.0F);
    EXPECT_FALSE(body->jumping);
}

TEST_F(Body, while_paused_the_body_does_not_move) {
    const platform::Vec3 before = body->tempBodyPosition;
    const float lean = body->rotAngleAmt;
    const platform::Vec3 local = object("VisibleBody").transform().localPosition();
    world.clock().setTimeScale(0.0F);
    input().setMove({1.0F, 1.0F});
    steps(10);
    EXPECT_EQ(body->tempBodyPosition, before);
    EXPECT_FLOAT_EQ(body->rotAngleAmt, lean);
    EXPECT_EQ(object("VisibleBody").transform().localPosition(), local);
}

TEST_F(Body, on_death_the_body_slides_back_and_stops_animating_movement) {
    player->ApplyDamage(250.0F, nullptr, false);
    input().setMove({0.0F, 1.0F});
    seconds(1.5F);
    EXPECT_THAT(body->modelForwardAmt, ::testing::FloatNear(-1.75F, 0.01F));
    const platform::Vec3 offset = object("VisibleBody").transform().position() - player->transform().position();
    EXPECT_THAT(offset.z, ::testing::FloatNear(-1.75F, 0.05F));
    EXPECT_FALSE(flag("slide"));
}

struct PoseCase {
    const char* name;
    platform::Vec2 move;
    platform::InputButton held;
    bool hold;
    friend void PrintTo(const PoseCase& c, std::ostream* os) { *os << c.name; }
};

class BodyPose : public Body, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(BodyPose, the_first_person_body_keeps_clear_of_the_camera) {
    const PoseCase& c = GetParam();
    input().setMove(c.move);
    if (c.hold) {
        input().press(c.held);
    }
    for (int i = 0; i < 12; ++i) {
        seconds(0.125F);
        // The head and arms are trimmed away and the chest stays behind the eye: nothing comes
        // near the near plane, and nothing the view can turn to is close enough to fill it.
        const Clearance clear = bodyClearance();
        ASSERT_GT(clear.any, 0.15F) << c.name << " after " << (i + 1) * 0.125F << " s";
        ASSERT_GT(clear.ahead, 0.3F) << c.name << " after " << (i + 1) * 0.125F << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(Poses, BodyPose,
                         ::testing::Values(PoseCase{"idle", {0.0F, 0.0F}, InputButton::jump, false},
                                           PoseCase{"walk", {0.0F, 1.0F}, InputButton::jump, false},
                                           PoseCase{"backward", {0.0F, -1.0F}, InputButton::jump, false},
                                           PoseCase{"strafe", {1.0F, 0.0F}, InputButton::jump, false},
                                           PoseCase{"sprint", {0.0F, 1.0F}, InputButton::sprint, true},
                                           PoseCase{"crouch", {0.0F, 0.0F}, InputButton::crouch, true},
                                           PoseCase{"crouchwalk", {0.0F, 1.0F}, InputButton::crouch, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Body, walking_turns_the_models_legs) {
    platform::GameObject* leg = part("BodyModel/Armature/Hips/UpperLeg.L");
    ASSERT_NE(leg, nullptr);
    input().setMove({0.0F, 1.0F});
    seconds(0.5F);
    const platform::Quat early = leg->transform().localRotation();
    seconds(0.3F);
    EXPECT_LT(std::abs(glm::dot(early, leg->transform().localRotation())), 0.999F);
}

TEST_F(Body, first_person_shows_the_trimmed_body_and_casts_the_whole_ones_shadow) {
    platform::SkinnedMeshRenderer& fp = skin("BodyModel/Armature/Body");
    platform::SkinnedMeshRenderer& whole = skin("BodyShadowRoot/BodyShadow/Armature/Body");
    EXPECT_TRUE(fp.enabled());
    EXPECT_EQ(fp.shadowMode, platform::ShadowMode::off);
    EXPECT_EQ(whole.shadowMode, platform::ShadowMode::shadowsOnly);
    EXPECT_FALSE(shown("BodyModel/Armature/Accessories")) << "the backpack is for third person";
    EXPECT_FALSE(shown("BodyShadowRoot/BodyShadow/Armature/Accessories"));
}

TEST_F(Body, third_person_draws_the_whole_body_with_its_backpack_and_back_again) {
    auto* rig = world.findWithTag("MainCamera")->get<kit::PlayerCameraRig>();
    ASSERT_NE(rig, nullptr);
    rig->ToggleView();
    steps(2);
    EXPECT_FALSE(skin("BodyModel/Armature/Body").enabled());
    EXPECT_EQ(skin("BodyShadowRoot/BodyShadow/Armature/Body").shadowMode, platform::ShadowMode::on);
    EXPECT_TRUE(shown("BodyShadowRoot/BodyShadow/Armature/Accessories"));
    rig->ToggleView();
    steps(2);
    EXPECT_TRUE(skin("BodyModel/Armature/Body").enabled());
    EXPECT_EQ(skin("BodyShadowRoot/BodyShadow/Armature/Body").shadowMode, platform::ShadowMode::shadowsOnly);
    EXPECT_FALSE(shown("BodyShadowRoot/BodyShadow/Armature/Accessories"));
}

} // namespace
} // namespace game::test
