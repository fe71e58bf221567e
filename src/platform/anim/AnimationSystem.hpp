#pragma once

#include "platform/anim/Animation.hpp"
#include "platform/scene/System.hpp"

#include <vector>

namespace platform {

class Animator;
class TypeRegistry;

/// Advances every enabled Animation and Animator of the world once a frame, after update and the
/// routines, by the scaled frame time (nothing moves at time scale 0): the Animators first, so a
/// state entered in the frame starts its clip in the frame's pose, then the Animations. Animation events crossed
/// during the advance are fired afterwards, in the order they were crossed, each after checking
/// its component is still alive. Without this system in the world the players keep their state
/// but do not advance.
class AnimationSystem final : public System {
public:
    AnimationSystem();
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    void afterUpdate(World& world) override;
    /// Advances by `dt` seconds (afterUpdate passes the frame's scaled time).
    void advance(float dt);

    int animationCount() const { return static_cast<int>(mAnimations.size()); }
    int animatorCount() const { return static_cast<int>(mAnimators.size()); }

private:
    friend class Animation;
    friend class Animator;

    void join(Animation& animation);
    void leave(Animation& animation);
    void join(Animator& animator);
    void leave(Animator& animator);

    struct Pending {
        Handle<Animation> animation;
        Animation::FiredEvent event;
    };

    std::vector<Animation*> mAnimations;
    std::vector<Animator*> mAnimators;
    // Reused each frame.
    std::vector<Animation::FiredEvent> mFired;
    std::vector<Pending> mPending;
};

/// Registers "Animation" and "Animator".
void registerAnimTypes(TypeRegistry& registry);

} // namespace platform
