// The player's body plays its attack clips: a trigger the hub sets on the body's animator (the
// punch, the uppercut, the kick) poses the bones of both copies of the model, the trimmed one seen
// in first person and the whole one drawn in third person, as the clip says, over the movement
// clips; once the state is over the clip lets go.

#include "PlayerFixture.hpp"

#include "platform/anim/Animation.hpp"
#include "platform/anim/AnimationSystem.hpp"
#include "platform/scene/Transform.hpp"

#include <cmath>

namespace game::test {
namespace {

struct AttackCase {
    const char* trigger;
    const char* clip;
    /// A bone the clip moves, below the model.
    const char* bone;
    friend void PrintTo(const AttackCase& c, std::ostream* os) { *os << c.clip; }
};

class BodyClips : public PlayerFixture, public ::testing::WithParamInterface<AttackCase> {
protected:
    platform::AnimationSystem& animation = world.addSystem(std::make_unique<platform::AnimationSystem>());
    /// The two copies of the model, below the body: first person's and the whole one.
    static constexpr const char* kModels[] = {"BodyModel", "BodyShadowRoot/BodyShadow"};

    platform::Transform* bone(const char* model, const char* path) {
        platform::Transform* m = object("VisibleBody").transform().find(model);
        return m != nullptr ? m->find(path) : nullptr;
    }

    /// Degrees between two rotations.
    static float degreesBetween(platform::Quat a, platform::Quat b) {
        const float d = std::min(1.0F, std::abs(glm::dot(a, b)));
        return glm::degrees(2.0F * std::acos(d));
    }
    /// The bone's rotation the clip keys at `time`.
    static platform::Quat keyed(const platform::Animation& player, const std::string& clip, const std::string& bone,
                                float time) {
        for (const platform::AnimationClip& c : player.clips) {
            if (c.name != clip || !c.skeletal) {
                continue;
            }
            for (const platform::BoneTrack& t : c.skeletal->tracks) {
                if ((*c.skeletal->bones)[static_cast<std::size_t>(t.bone)] == bone && !t.rotation.empty()) {
                    std::uint16_t hint = 0;
                    return platform::sampleKeys(t.rotation, time, hint);
                }
            }
        }
        ADD_FAILURE() << clip << " keys no rotation of " << bone;
        return {};
    }
};

TEST_P(BodyClips, the_trigger_poses_both_bodies_as_the_clip_says) {
    const AttackCase& c = GetParam();
    load();
    seconds(0.5F);
    for (const char* model : kModels) {
        SCOPED_TRACE(model);
        ASSERT_NE(bone(model, c.bone), nullptr);
    }
    bodyAnimator().setTrigger(c.trigger);
    steps(10); // 0.2 s: past the fade in
    for (const char* model : kModels) {
        SCOPED_TRACE(model);
        const auto* player = object("VisibleBody").transform().find(model)->gameObject().get<platform::Animation>();
        ASSERT_NE(player, nullptr);
        const platform::AnimationState* state = player->state(c.clip);
        ASSERT_NE(state, nullptr);
        ASSERT_TRUE(state->enabled);
        EXPECT_FLOAT_EQ(state->weight, 1.0F);
        EXPECT_LT(degreesBetween(bone(model, c.bone)->localRotation(), keyed(*player, c.clip, c.bone, state->time)),
                  0.5F);
    }
    seconds(1.6F);
    EXPECT_TRUE(bodyAnimator().isInState("Idle"));
    EXPECT_FALSE(object("BodyModel").get<platform::Animation>()->isPlaying(c.clip)) << "let go";
}

INSTANTIATE_TEST_SUITE_P(Attacks, BodyClips,
                         ::testing::Values(AttackCase{"attack1", "punch", "Armature/Hips/Spine/Chest"},
                                           AttackCase{"uppercut", "uppercut", "Armature/Hips/Spine/Chest"},
                                           AttackCase{"kicksoccer", "kick", "Armature/Hips/UpperLeg.R"}));

} // namespace
} // namespace game::test
