/*
 * Drives the joined players through one frame in two phases: first everything advances and poses,
 * then the collected events fire. Handlers therefore run when the loop over the players is done.
 * Players hold a pointer back to the system, which joining sets and leaving or the system's
 * destruction clears.
 */
#include "platform/anim/AnimationSystem.hpp"

#include "platform/anim/Animator.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"

#include <algorithm>

namespace platform {

AnimationSystem::AnimationSystem() {
    mFired.reserve(16);
    mPending.reserve(16);
}

// Players may outlive the system, so their back pointers are cleared rather than left dangling.
AnimationSystem::~AnimationSystem() {
    for (Animation* a : mAnimations) {
        a->mSystem = nullptr;
    }
    for (Animator* a : mAnimators) {
        a->mSystem = nullptr;
    }
}

// A player that already has a system is left alone, so joining twice can't list it twice and
// advance it twice a frame.
void AnimationSystem::join(Animation& animation) {
    if (animation.mSystem == nullptr) {
        animation.mSystem = this;
        mAnimations.push_back(&animation);
    }
}

void AnimationSystem::leave(Animation& animation) {
    std::erase(mAnimations, &animation);
    animation.mSystem = nullptr;
}

void AnimationSystem::join(Animator& animator) {
    if (animator.mSystem == nullptr) {
        animator.mSystem = this;
        mAnimators.push_back(&animator);
    }
}

void AnimationSystem::leave(Animator& animator) {
    std::erase(mAnimators, &animator);
    animator.mSystem = nullptr;
}

void AnimationSystem::afterUpdate(World& world) {
    advance(world.clock().deltaTime());
}

void AnimationSystem::advance(float dt) {
    // Written as a negation so that a NaN step returns too, along with zero and negative ones.
    if (!(dt > 0.0f)) {
        return;
    }
    mPending.clear();
    // The state machines first: a state entered now starts its clip in this frame's pose.
    for (std::size_t i = 0; i < mAnimators.size(); ++i) {
        mAnimators[i]->advance(dt);
    }
    // Indices: an event handler may enable or disable players, which edits the lists.
    for (std::size_t i = 0; i < mAnimations.size(); ++i) {
        Animation* a = mAnimations[i];
        mFired.clear();
        a->advance(dt, mFired);
        a->applyPose();
        for (const Animation::FiredEvent& e : mFired) {
            mPending.push_back({Handle<Animation>(a), e});
        }
    }
    // An earlier event may destroy or disable a later one's player, so each handle is resolved
    // just before firing and the event is dropped if the player is gone or inactive. The entry is
    // copied so that it stays valid if the list changes during the call.
    for (std::size_t i = 0; i < mPending.size(); ++i) {
        const Pending p = mPending[i];
        Animation* a = p.animation.get();
        if (a != nullptr && !a->isDestroyed() && a->isActiveAndEnabled()) {
            a->fire(p.event);
        }
    }
}

void registerAnimTypes(TypeRegistry& registry) {
    registerType<Animation>(registry, "Animation");
    registerType<Animator>(registry, "Animator");
}

} // namespace platform
