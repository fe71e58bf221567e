// An Animator's states play their clips: entering a state poses what its clip keys (on every clip
// player on the object and below it, over the clips on layer 0), and leaving it for a state
// without a clip gives the pose back to the layer below.

#include "AnimTestSupport.hpp"

#include "platform/anim/SkeletalClip.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"

#include <memory>
#include <vector>

#include <gmock/gmock.h>

namespace platform::test {
namespace {

using ::testing::FloatNear;

/// A model clip that turns the bone "Arm" about x from `from` to `to` degrees over `length` seconds.
AnimationClip swing(std::string name, float length, float from, float to, WrapMode wrap = WrapMode::once) {
    AnimationClip c = clip(name, length, wrap);
    auto data = std::make_shared<SkeletalClip>();
    data->name = std::move(name);
    data->length = length;
    data->bones = std::make_shared<const std::vector<std::string>>(std::vector<std::string>{"Arm"});
    BoneTrack track;
    track.rotation.times = {0.0f, length};
    track.rotation.values = {fromEuler(Vec3{from, 0.0f, 0.0f}), fromEuler(Vec3{to, 0.0f, 0.0f})};
    data->tracks.push_back(std::move(track));
    c.skeletal = std::move(data);
    return c;
}

class AnimatorClips : public AnimTest {
protected:
    /// A body whose animator goes Idle (no clip) -> Punch ("punch", 0.5 s) on "attack1" and back at
    /// its end, with a model below it whose player walks (layer 0: the arm at a steady 10 degrees)
    /// and knows the punch (the arm from 0 to 90 degrees over 0.5 s).
    void build(float fade) {
        GameObject& body = world->createObject("Body");
        body.setActive(false);
        GameObject& model = world->createObject("Model", &body.transform());
        arm = &world->createObject("Arm", &model.transform());
        walker = &model.add<Animation>();
        walker->playAutomatically = false;
        walker->addClip(swing("walk", 1.0f, 10.0f, 10.0f, WrapMode::loop));
        walker->addClip(punch);
        animator = &body.add<Animator>();
        animator->parameters = {{"attack1", AnimatorParameterType::trigger, 0.0f}};
        animator->states = {{"Idle", "", 1.0f, 1.0f, true}, {"Punch", "punch", 0.5f, 1.0f, false}};
        animator->transitions = {{"*", "Punch", {{"attack1", AnimatorConditionMode::trigger, 0.0f}}, -1.0f},
                                 {"Punch", "Idle", {}, 1.0f}};
        animator->clipFade = fade;
        body.setActive(true);
        walker->play("walk");
        run(2);
    }
    float armAngle() const { return eulerAngles(arm->transform().localRotation()).x; }
    /// The arm's angle the punch keys `time` seconds in.
    float punchAngle(float time) const {
        std::uint16_t hint = 0;
        return eulerAngles(sampleKeys(punch.skeletal->tracks[0].rotation, time, hint)).x;
    }

    AnimationClip punch = swing("punch", 0.5f, 0.0f, 90.0f);

    GameObject* arm = nullptr;
    Animation* walker = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorClips, entering_a_state_poses_the_bone_as_its_clip_says_and_leaving_it_gives_it_back) {
    build(0.0f);
    ASSERT_THAT(armAngle(), FloatNear(10.0f, kTolerance));
    animator->setTrigger("attack1");
    run(1); // the state and its clip start together: 0.1 s into the punch
    EXPECT_EQ(animator->currentState(), "Punch");
    EXPECT_THAT(armAngle(), FloatNear(punchAngle(0.1f), kTolerance));
    EXPECT_GT(armAngle(), 15.0f);
    EXPECT_EQ(walker->state("punch")->layer, animator->clipLayer);
    EXPECT_TRUE(walker->isPlaying("walk")) << "the clip plays over the walk, on a layer of its own";
    run(2);
    EXPECT_THAT(armAngle(), FloatNear(punchAngle(0.3f), kTolerance));
    run(3); // the state's end: back to Idle, which has no clip
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_FALSE(walker->isPlaying("punch"));
    EXPECT_THAT(armAngle(), FloatNear(10.0f, kTolerance));
}

TEST_F(AnimatorClips, a_state_clip_fades_in_and_out_over_the_clip_fade) {
    build(0.2f);
    animator->setTrigger("attack1");
    run(1); // half faded in
    EXPECT_THAT(walker->state("punch")->weight, FloatNear(0.5f, kTolerance));
    run(1);
    EXPECT_THAT(walker->state("punch")->weight, FloatNear(1.0f, kTolerance));
    for (int i = 0; i < 10 && animator->currentState() != "Idle"; ++i) {
        run(1);
    }
    ASSERT_EQ(animator->currentState(), "Idle");
    EXPECT_THAT(walker->state("punch")->weight, FloatNear(0.5f, kTolerance)) << "half faded out";
    EXPECT_TRUE(walker->isPlaying("walk"));
    run(1);
    EXPECT_FALSE(walker->isPlaying("punch"));
}

TEST_F(AnimatorClips, a_trigger_again_starts_the_clip_over) {
    build(0.0f);
    animator->setTrigger("attack1");
    run(3);
    ASSERT_THAT(armAngle(), FloatNear(punchAngle(0.3f), kTolerance));
    animator->play("Idle");
    animator->setTrigger("attack1");
    run(1);
    EXPECT_EQ(animator->currentState(), "Punch");
    EXPECT_THAT(armAngle(), FloatNear(punchAngle(0.1f), kTolerance));
}

} // namespace
} // namespace platform::test
