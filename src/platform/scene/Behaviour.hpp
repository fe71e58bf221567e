#pragma once

#include "platform/scene/Component.hpp"
#include "platform/time/Routine.hpp"

#include <cstdint>
#include <string>

namespace platform {

class Collider;
struct Collision;
struct RenderImage;

/// Which hooks a type overrides. Only behaviours whose type overrides a per-frame hook are
/// scheduled for it.
enum Hook : std::uint32_t {
    kHookUpdate = 1u << 0,
    kHookLateUpdate = 1u << 1,
    kHookFixedUpdate = 1u << 2,
    kHookGui = 1u << 3,
    kHookRenderImage = 1u << 4,
    kHookApplicationPause = 1u << 5,
};

/// A component that can be enabled and receives the world's hooks. Hooks run in the order the
/// frame loop fixes: awake, onEnable, start, fixedUpdate, physics callbacks, update, routines,
/// lateUpdate, rendering (onRenderImage), onGUI; onDisable and onDestroy on the way out.
///
/// Overrides of the hooks must be public: the world detects them at compile time.
class Behaviour : public Component {
public:
    bool enabled() const { return mEnabled; }
    /// Disabling runs onDisable and stops the hooks; it does not stop the routines.
    void setEnabled(bool enabled);
    /// Enabled, on an object active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const { return mEnableCalled; }
    /// Its type's place in every pass of the frame (see executionOrderOf and World.hpp).
    int executionOrder() const { return mOrder; }

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onGUI() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*collision*/) {}
    virtual void onRenderImage(RenderImage& /*image*/) {}
    virtual void onApplicationPause(bool /*paused*/) {}

    /// Runs the body at once up to its first wait; this behaviour owns it.
    RoutineRef startRoutine(Routine body);
    RoutineRef startRoutine(std::string name, Routine body);
    void stopRoutine(std::string_view name);
    void stopRoutine(RoutineRef ref);
    void stopAllRoutines();

protected:
    Behaviour() = default;

private:
    friend class World;
    bool mEnabled = true;
    bool mAwoken = false;
    bool mEnableCalled = false;
    bool mStarted = false;
    bool mStartQueued = false;
    /// Enabled, active, started: the per-frame lists call only such behaviours.
    bool mRunnable = false;
    std::uint32_t mHooks = 0;
    int mOrder = 0;
};

/// A type's execution order: `static constexpr int kExecutionOrder = N;` declared in the class
/// next to its reflection (inherited by subclasses that do not declare their own), else 0.
/// Lower values run earlier in each pass; see World.hpp.
template <typename T>
constexpr int executionOrderOf() {
    if constexpr (requires { T::kExecutionOrder; }) {
        return T::kExecutionOrder;
    } else {
        return 0;
    }
}

/// The hooks a behaviour type overrides, found at compile time.
template <typename T>
constexpr std::uint32_t hooksOf() {
    std::uint32_t hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Behaviour::*)()>) {
        hooks |= kHookUpdate;
    }
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Behaviour::*)()>) {
        hooks |= kHookLateUpdate;
    }
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Behaviour::*)()>) {
        hooks |= kHookFixedUpdate;
    }
    if constexpr (!std::is_same_v<decltype(&T::onGUI), void (Behaviour::*)()>) {
        hooks |= kHookGui;
    }
    if constexpr (!std::is_same_v<decltype(&T::onRenderImage), void (Behaviour::*)(RenderImage&)>) {
        hooks |= kHookRenderImage;
    }
    if constexpr (!std::is_same_v<decltype(&T::onApplicationPause), void (Behaviour::*)(bool)>) {
        hooks |= kHookApplicationPause;
    }
    return hooks;
}

} // namespace platform
