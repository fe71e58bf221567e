// Clips with transform keys pose their object while they play, so the renderer (and colliders and
// children) show the animated pose.

#include "AnimTestSupport.hpp"

#include "platform/data/Content.hpp"
#include "platform/data/LoadContext.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/GameObject.hpp"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace platform::test {
namespace {

using ::testing::FloatNear;

// Compares each axis on its own within kTolerance, so a failure shows which axis is off; exact
// equality would trip over summed frame times and the conversion from quaternions.
void expectNear(Vec3 actual, Vec3 expected) {
    EXPECT_THAT(actual.x, FloatNear(expected.x, kTolerance));
    EXPECT_THAT(actual.y, FloatNear(expected.y, kTolerance));
    EXPECT_THAT(actual.z, FloatNear(expected.z, kTolerance));
}

// Position has three keys and goes up and back down, while rotation and scale have two and run
// straight through the 2 s. The tracks therefore need different key pairs at the same time, which
// a shared key index would get wrong.
AnimationClip bob() {
    AnimationClip c = clip("bob", 2.0f, WrapMode::loop);
    c.position = {{0.0f, Vec3{0.0f, 1.0f, 0.0f}}, {1.0f, Vec3{0.0f, 2.0f, 0.0f}}, {2.0f, Vec3{0.0f, 1.0f, 0.0f}}};
    c.rotation = {{0.0f, Vec3{0.0f, 0.0f, 0.0f}}, {2.0f, Vec3{0.0f, 180.0f, 0.0f}}};
    c.scale = {{0.0f, Vec3{1.0f}}, {2.0f, Vec3{3.0f}}};
    return c;
}

TEST_F(AnimTest, a_playing_clip_with_keys_poses_its_object_between_the_keys) {
    Animation& anim = player({bob()});
    anim.play("bob");
    // At 0.5 s the position is halfway from 1 to 2, giving 1.5. Rotation and scale are a quarter
    // of the way through their only span: 180 * 0.25 = 45 degrees, and 1 + 2 * 0.25 = 1.5.
    run(5); // 0.5 s
    const Transform& t = anim.transform();
    expectNear(t.localPosition(), {0.0f, 1.5f, 0.0f});
    expectNear(t.localScale(), Vec3{1.5f});
    expectNear(eulerAngles(t.localRotation()), {0.0f, 45.0f, 0.0f});
    // The height is 1.5 again, but now between the second and third keys (2 down to 1). The
    // rotation tells the two moments apart: 180 * 0.75 = 135 degrees.
    run(10); // 1.5 s: past the top, on the way down
    expectNear(t.localPosition(), {0.0f, 1.5f, 0.0f});
    expectNear(eulerAngles(t.localRotation()), {0.0f, 135.0f, 0.0f});
}

TEST_F(AnimTest, a_clip_without_keys_or_a_stopped_one_leaves_the_transform_alone) {
    Animation& anim = player({bob(), clip("idle", 1.0f, WrapMode::loop)});
    // A position that no key of "bob" holds, so a pose written by mistake would show.
    anim.transform().setLocalPosition({4.0f, 0.0f, 0.0f});
    anim.play("idle");
    run(3);
    expectNear(anim.transform().localPosition(), {4.0f, 0.0f, 0.0f});
    anim.play("bob");
    run(5);
    anim.stop();
    // Moved only after stop(): had the stopped clip still been sampled, the next frames would have
    // overwritten the 7.
    anim.transform().setLocalPosition({7.0f, 0.0f, 0.0f});
    run(3);
    expectNear(anim.transform().localPosition(), {7.0f, 0.0f, 0.0f});
}

TEST_F(AnimTest, a_cross_fade_blends_the_poses_of_both_clips_by_weight) {
    AnimationClip low = clip("low", 1.0f, WrapMode::loop);
    // A single key holds its value for the whole clip, so the blended result depends on the
    // weights alone and not on either clip's time.
    low.position = {{0.0f, Vec3{0.0f, 0.0f, 0.0f}}};
    AnimationClip high = clip("high", 1.0f, WrapMode::loop);
    high.position = {{0.0f, Vec3{0.0f, 4.0f, 0.0f}}};
    Animation& anim = player({low, high});
    anim.play("low");
    run(1);
    anim.crossFade("high", 1.0f);
    // Five frames of 0.1 s are half of the 1 s fade, so both weights are 0.5 and the height is 0 *
    // 0.5 + 4 * 0.5 = 2.
    run(5); // halfway through the fade
    expectNear(anim.transform().localPosition(), {0.0f, 2.0f, 0.0f});
}

TEST(AnimationClipData, reads_transform_keys_and_refuses_them_out_of_order) {
    TypeRegistry types;
    World world(WorldConfig{1, &types, nullptr});
    ContentLibrary library(".", types);
    {
        LoadContext ctx(world, library, "clip.json");
        AnimationClip c;
        // Each key is an array of time, x, y, z, so the second one means 90 degrees about y at 1
        // s.
        FieldTraits<AnimationClip>::read(
            c, nlohmann::json::parse(R"({"name": "spin", "length": 1, "rotation": [[0, 0, 0, 0], [1, 0, 90, 0]]})"),
            ctx);
        ASSERT_FALSE(ctx.failed()) << ctx.error().text();
        ASSERT_EQ(c.rotation.size(), 2u);
        EXPECT_EQ(c.rotation[1].value, (Vec3{0.0f, 90.0f, 0.0f}));
        EXPECT_TRUE(c.movesTransform());
    }
    {
        // A context of its own, so the failure expected here is not mixed with the successful read
        // above.
        LoadContext ctx(world, library, "clip.json");
        AnimationClip c;
        // The second key's time, 0.5, lies before the first one's, 1. The error points at the key
        // that breaks the order, index 1, rather than at the track as a whole.
        FieldTraits<AnimationClip>::read(
            c, nlohmann::json::parse(R"({"name": "spin", "length": 1, "scale": [[1, 1, 1, 1], [0.5, 2, 2, 2]]})"), ctx);
        ASSERT_TRUE(ctx.failed());
        EXPECT_THAT(ctx.error().text(), ::testing::HasSubstr("keys must be in time order"));
        EXPECT_THAT(ctx.error().text(), ::testing::HasSubstr("/scale/1"));
    }
}

} // namespace
} // namespace platform::test
