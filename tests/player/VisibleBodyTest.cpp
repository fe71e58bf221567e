// The player's body on the shipped rig: it follows the player and plays its clips by movement,
// stands still while the game is paused, keeps the jump flag up for half a second and slides back
// when the player dies.

#include "PlayerFixture.hpp"

#include "platform/anim/Animation.hpp"
#include "platform/anim/AnimationState.hpp"

#include <gmock/gmock.h>

namespace game::test {
namespace {

using platform::InputButton;

class Body : public PlayerFixture {
protected:
    void SetUp() override {
        load();
        world.destroy(object("FirstAid"));
        steps(1);
        body = object("VisibleBody").get<VisibleBody>();
        ASSERT_NE(body, nullptr);
    }
    platform::AnimationState& clip(const char* name) {
        platform::AnimationState* state = object("VisibleBody").get<platform::Animation>()->state(name);
        EXPECT_NE(state, nullptr) << name;
        return *state;
    }
    bool flag(const char* name) { return bodyAnimator().getBool(name); }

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

} // namespace
} // namespace game::test
