#pragma once
// What a window adds to the frame loop: its events, the real frame time, and drawing. The
// headless run has none; the desktop window implements it.

namespace platform {

class World;

class FramePresenter {
public:
    virtual ~FramePresenter() = default;
    /// Handles window and device events before the frame; false when the player closed the window.
    virtual bool pollEvents(World& world) = 0;
    /// The length of the coming frame: the real time since the last one (clamped), or `fixedDt`
    /// when the run steps with a fixed frame length (scripts, record and replay).
    virtual float frameTime(float fixedDt, bool fixedStep) = 0;
    /// Draws the frame between the world's frame steps and its end of frame: the 3D view, then
    /// the world's GUI pass (World::dispatchGui), then the UI over it.
    virtual void present(World& world) = 0;
};

} // namespace platform
