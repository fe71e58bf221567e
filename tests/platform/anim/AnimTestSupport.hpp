#pragma once
// A world with an AnimationSystem and the anim types registered, stepped with a fixed frame time.

#include "platform/anim/Animation.hpp"
#include "platform/anim/AnimationSystem.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace platform::test {

inline constexpr float kAnimDt = 0.1f;
inline constexpr float kTolerance = 1e-4f;

class AnimTest : public ::testing::Test {
protected:
    AnimTest() {
        registerAnimTypes(types);
        world = std::make_unique<World>(WorldConfig{1, &types, nullptr});
        world->addSystem(std::make_unique<AnimationSystem>());
    }

    /// An object with an Animation holding the given clips (playAutomatically off).
    Animation& player(std::initializer_list<AnimationClip> clips) {
        GameObject& go = world->createObject("Model");
        auto& anim = go.add<Animation>();
        anim.playAutomatically = false;
        for (const AnimationClip& c : clips) {
            anim.addClip(c);
        }
        return anim;
    }

    void run(int frames, float dt = kAnimDt) {
        for (int i = 0; i < frames; ++i) {
            world->step(dt);
        }
    }

    TypeRegistry types;
    std::unique_ptr<World> world;
};

inline AnimationClip clip(std::string name, float length, WrapMode wrap = WrapMode::once) {
    AnimationClip c;
    c.name = std::move(name);
    c.length = length;
    c.wrap = wrap;
    return c;
}

} // namespace platform::test
