#pragma once

#include <vector>

namespace platform {

class World;
class GameObject;

/// An engine subsystem driven by the world's frame (physics, navigation, animation, audio).
/// Each hook runs at its fixed moment of the frame; the defaults do nothing.
class System {
public:
    virtual ~System() = default;
    /// A scene's objects exist with their data but no hook has run yet (e.g. build the
    /// navigation mesh before any agent wakes up).
    virtual void sceneCreated(World& /*world*/, const std::vector<GameObject*>& /*roots*/) {}
    /// First thing in a frame of `unscaledDt` seconds, after the clocks advance and before any
    /// hook (input: every hook of the frame reads the same state).
    virtual void beginFrame(World& /*world*/, float /*unscaledDt*/) {}
    /// After the behaviours' fixedUpdate, once per fixed step of `dt` seconds.
    virtual void fixedStep(World& /*world*/, float /*dt*/) {}
    /// After update and the routine moment, before lateUpdate (navigation, animation).
    virtual void afterUpdate(World& /*world*/) {}
    /// After lateUpdate (audio listener, anything that follows the final poses).
    virtual void afterLateUpdate(World& /*world*/) {}
};

} // namespace platform
