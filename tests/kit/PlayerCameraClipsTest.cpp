// The main camera's clips in the player template as the game ships it: every clip the weapons ask
// for is there, none plays at the start, and each one moves the camera on top of the rig's own
// placement and ends where it began.

#include "GameModels.hpp"
#include "PlayerTemplateTypes.hpp"

#include "kit/PlayerCameraRig.hpp"

#include "platform/anim/Animation.hpp"
#include "platform/anim/AnimationSystem.hpp"
#include "platform/data/Content.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/UiSystem.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>

namespace kit::test {
namespace {

// A clip the player template must contain, under exactly this name, and the range in seconds its
// length must fall in, both ends included.
struct ClipCase {
    const char* name;
    float minLength;
    float maxLength;
};

// GoogleTest prints a parameter with this operator when a case fails. It must stay in the same
// namespace as ClipCase to be found; without it the message would show the raw bytes.
std::ostream& operator<<(std::ostream& out, const ClipCase& c) {
    return out << c.name;
}

// Each entry runs through both tests below. The ranges leave an animator some freedom:
// CameraSwitch, for example, may last from 0.45 s to 0.55 s.
constexpr ClipCase kClips[] = {
    {"CameraSwitch", 0.45F, 0.55F},        {"CameraReloadPistol", 1.5F, 2.5F}, {"CameraReloadMP5", 1.5F, 2.5F},
    {"CameraReloadAK47", 1.5F, 2.5F},      {"CameraReloadSingle", 1.5F, 2.5F}, {"CameraMeleeSwingLeft", 0.4F, 0.6F},
    {"CameraMeleeSwingRight", 0.4F, 0.6F},
};

class PlayerCameraClips : public ::testing::TestWithParam<ClipCase> {
protected:
    static constexpr float kDt = 0.02F;

    // Builds the player from the content files and leaves it standing still. A failed ASSERT in
    // here ends the set-up and GoogleTest then skips the test body, so the tests may use `camera`
    // and `clips` without checking them for null.
    void SetUp() override {
        // The physics step is made equal to the frame step, so the two advance together in each
        // world.step(kDt).
        world.clock().setFixedDeltaTime(kDt);
        platform::test::placeGameModels(library);
        // The floor box is 1 high and centred at -0.5, which puts its upper face at y = 0, beneath
        // the player.
        const auto scene = nlohmann::json::parse(R"({"objects": [
          {"id": "floor", "name": "Floor", "transform": {"position": [0, -0.5, 0]},
           "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
          {"id": "player", "template": "player", "transform": {"position": [0, 0.9, 0]}}
        ]})");
        platform::ContentError error;
        std::vector<platform::GameObject*> made;
        ASSERT_TRUE(library.loadScene(world, scene, "test", made, error)) << error.text();
        for (platform::GameObject* root : made) {
            world.wake(*root);
        }
        camera = world.findWithTag("MainCamera");
        ASSERT_NE(camera, nullptr);
        clips = camera->get<platform::Animation>();
        ASSERT_NE(clips, nullptr);
        // The second test needs this component: it expects the rig to add the clip's offset to its
        // own placement.
        ASSERT_NE(camera->get<PlayerCameraRig>(), nullptr);
        // Settled on the floor: the rig's placement no longer changes.
        steps(25);
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            world.step(kDt);
        }
    }

    // Members are constructed in the order they are declared, so the world has to stay above the
    // systems added to it; UiSystem even takes it as an argument. The path is joined to the macro
    // at compile time, so ESCAPADE_SOURCE_DIR must be a string literal.
    platform::ContentLibrary library{ESCAPADE_SOURCE_DIR "/content", playerTemplateTypes()};
    platform::World world{platform::WorldConfig{.seed = 5, .types = &playerTemplateTypes()}};
    platform::InputSystem& inputSystem = world.addSystem(std::make_unique<platform::InputSystem>());
    platform::PhysicsSystem& physics = world.addSystem(std::make_unique<platform::PhysicsSystem>());
    platform::UiSystem& ui = world.addSystem(std::make_unique<platform::UiSystem>(world));
    platform::AudioSystem& audio = world.addSystem(std::make_unique<platform::AudioSystem>());
    platform::AnimationSystem& animation = world.addSystem(std::make_unique<platform::AnimationSystem>());
    // The world owns the camera object and its Animation; these two pointers are set by SetUp and
    // hold only as long as the world does.
    platform::GameObject* camera = nullptr;
    platform::Animation* clips = nullptr;
};

TEST_P(PlayerCameraClips, the_clip_is_on_the_main_camera_plays_once_and_waits_for_the_weapons) {
    const ClipCase& c = GetParam();
    const platform::AnimationState* state = clips->state(c.name);
    ASSERT_NE(state, nullptr) << c.name;
    EXPECT_EQ(state->wrapMode, platform::WrapMode::once);
    EXPECT_GE(state->length, c.minLength);
    EXPECT_LE(state->length, c.maxLength);
    // SetUp has already run 25 steps, half a second, so this also catches a clip that starts by
    // itself during that time.
    EXPECT_FALSE(clips->isPlaying()) << "no camera clip plays at the start";
}

// The resting pose is read before the clip starts and is the measure for everything after: each
// frame must equal rest plus offset, the largest departures must be noticeable, and the last frame
// must be back at rest.
TEST_P(PlayerCameraClips, playing_it_to_the_end_moves_the_camera_on_the_rig_and_leaves_it_where_it_started) {
    const ClipCase& c = GetParam();
    const platform::Vec3 restPosition = camera->transform().localPosition();
    const platform::Quat restRotation = camera->transform().localRotation();
    ASSERT_TRUE(clips->play(c.name));
    // A clip of 0.5 s takes about 25 frames and gets 30. The five extra make up for the fraction
    // the cast cuts off and let the clip come to its end before the final checks.
    const int frames = static_cast<int>(clips->state(c.name)->length / kDt) + 5;
    float furthest = 0.0F;
    float mostTurn = 0.0F;
    for (int i = 0; i < frames; ++i) {
        world.step(kDt);
        const platform::Animation::Pose pose = clips->pose();
        if (pose.hasPosition) {
            // The rig places the camera and adds the clip's offset: the clip does not replace it.
            const platform::Vec3 expected = restPosition + pose.position;
            const platform::Vec3 actual = camera->transform().localPosition();
            ASSERT_NEAR(actual.x, expected.x, 1e-5F) << "frame " << i;
            ASSERT_NEAR(actual.y, expected.y, 1e-5F) << "frame " << i;
            ASSERT_NEAR(actual.z, expected.z, 1e-5F) << "frame " << i;
        }
        furthest = std::max(furthest, platform::distance(camera->transform().localPosition(), restPosition));
        // For unit quaternions the dot product is the cosine of half the angle between them, and
        // abs is needed because q and -q are the same rotation. The value is 0 at rest; the 1e-5
        // asked for below is a turn of about half a degree.
        mostTurn = std::max(mostTurn, 1.0F - std::abs(glm::dot(camera->transform().localRotation(), restRotation)));
    }
    EXPECT_GT(furthest, 0.005F) << "the camera dips";
    EXPECT_GT(mostTurn, 1e-5F) << "the camera tilts or rolls";
    EXPECT_FALSE(clips->isPlaying(c.name));
    const platform::Vec3 end = camera->transform().localPosition();
    EXPECT_NEAR(platform::distance(end, restPosition), 0.0F, 1e-6F);
    EXPECT_NEAR(std::abs(glm::dot(camera->transform().localRotation(), restRotation)), 1.0F, 1e-6F);
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique, so
// the clip names in kClips must keep to that.
INSTANTIATE_TEST_SUITE_P(PlayerTemplate, PlayerCameraClips, ::testing::ValuesIn(kClips),
                         [](const ::testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kit::test
