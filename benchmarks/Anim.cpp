// Skeletal animation: posing many characters a frame.
//
// Target: 50 characters of 40 bones, each blending two clips (a cross-fade in progress), posed in
// under 0.5 ms on one core (BM_Anim_Pose/50).

#include "platform/anim/Animation.hpp"
#include "platform/anim/AnimationSystem.hpp"
#include "platform/scene/World.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr int kBones = 40;
constexpr int kKeys = 24;
constexpr float kDt = 1.0f / 60.0f;

/// A clip keying every bone's translation, rotation and scale, as baked clips from a modelling
/// tool do, `phase` apart from its sibling.
std::shared_ptr<const platform::SkeletalClip>
makeClip(const std::string& name, std::shared_ptr<const std::vector<std::string>> bones, float phase) {
    auto clip = std::make_shared<platform::SkeletalClip>();
    clip->name = name;
    clip->length = 1.0f;
    clip->bones = bones;
    for (int b = 0; b < kBones; ++b) {
        platform::BoneTrack t;
        t.bone = b;
        for (int k = 0; k < kKeys; ++k) {
            const float time = static_cast<float>(k) / static_cast<float>(kKeys - 1);
            const float a = std::sin((time + phase) * 6.28f + static_cast<float>(b));
            t.translation.times.push_back(time);
            t.translation.values.push_back({0.0f, 0.1f + 0.01f * a, 0.0f});
            t.rotation.times.push_back(time);
            t.rotation.values.push_back(platform::angleAxis(20.0f * a, platform::Vec3{1, 0, 0}));
            t.scale.times.push_back(time);
            t.scale.values.push_back(platform::Vec3{1.0f});
        }
        clip->tracks.push_back(std::move(t));
    }
    return clip;
}

void BM_Anim_Pose(benchmark::State& state) {
    const int characters = static_cast<int>(state.range(0));
    platform::World world;
    auto& system = world.addSystem(std::make_unique<platform::AnimationSystem>());
    // A humanoid-like tree: a spine of 8 and four limbs of 8 hanging from it.
    auto paths = std::make_shared<std::vector<std::string>>();
    std::vector<int> parents;
    for (int b = 0; b < kBones; ++b) {
        const int limb = b / 8;
        const int parent = b % 8 == 0 ? (limb == 0 ? -1 : 7) : b - 1;
        parents.push_back(parent);
        const std::string name = "Bone" + std::to_string(b);
        paths->push_back(parent < 0 ? name : (*paths)[static_cast<std::size_t>(parent)] + "/" + name);
    }
    const auto walk = makeClip("walk", paths, 0.0f);
    const auto run = makeClip("run", paths, 0.3f);
    for (int c = 0; c < characters; ++c) {
        platform::GameObject& root = world.createObject("Character");
        std::vector<platform::Transform*> bones;
        for (int b = 0; b < kBones; ++b) {
            const int parent = parents[static_cast<std::size_t>(b)];
            platform::GameObject& bone = world.createObject(
                "Bone" + std::to_string(b), parent < 0 ? &root.transform() : bones[static_cast<std::size_t>(parent)]);
            bones.push_back(&bone.transform());
        }
        auto& animation = root.add<platform::Animation>();
        for (const auto& clip : {walk, run}) {
            platform::AnimationClip data;
            data.name = clip->name;
            data.length = clip->length;
            data.wrap = platform::WrapMode::loop;
            data.skeletal = clip;
            animation.addClip(std::move(data));
        }
        animation.play("walk");
        animation.crossFade("run", 1000.0f); // a long fade: both clips blend on every frame measured
        animation.state("walk")->time = 0.01f * static_cast<float>(c);
    }
    for (auto _ : state) {
        system.advance(kDt);
        benchmark::ClobberMemory();
    }
    state.counters["bones"] = static_cast<double>(characters * kBones);
}
BENCHMARK(BM_Anim_Pose)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);

} // namespace
