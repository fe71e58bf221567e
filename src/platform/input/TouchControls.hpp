#pragma once

#include "platform/input/InputState.hpp"
#include "platform/ui/TouchOverlay.hpp"

#include <array>

namespace platform {

/// The on-screen controls' model: turns the frame's touches into the move axis, a look delta and
/// held buttons. A finger that goes down on a button holds it until the finger comes up; one that
/// goes down near the stick works the stick (the move axis follows its offset from the stick's
/// centre, full speed at the edge of the base); one that goes down elsewhere on the right half
/// turns the view by its drag. Several fingers work at once.
///
/// The controls are shown only while wanted (a player is present) and from the first touch on;
/// keyboard or mouse input hides them again. A finger that goes down while they are hidden shows
/// them but works nothing: it stays an ordinary pointer finger for the UI, as every finger that
/// takes no control does. While suspended (a panel in front of the play: the pause panel, the
/// end of the level) they neither show nor take a finger, and come back as they were after.
class TouchControls {
public:
    /// Degrees of view turn for a drag across the screen's height.
    static constexpr float kLookDegreesPerScreenHeight = 120.0f;

    void setWanted(bool wanted);
    bool wanted() const { return mWanted; }
    bool visible() const { return mVisible && !mSuspended; }
    void setSuspended(bool suspended);

    /// Reads the frame's touches and adds what the fingers work to the state (call after the
    /// devices poll and before the state's endFrame).
    void apply(InputState& state, const Screen& screen);
    /// A finger working a control this frame (the UI must not see it).
    bool takes(int touchId) const;
    /// Copies what the controls show into the overlay.
    void show(TouchOverlay& overlay) const;

private:
    enum class Role : std::uint8_t { pointer, stick, look, button };
    struct Finger {
        int id = 0;
        Role role = Role::pointer;
        TouchControl control = TouchControl::stick;
        bool ended = false;
        bool seen = false;
    };
    Finger* find(int id);
    template <typename Keep>
    void keepIf(Keep keep);
    void hide();
    void releaseFingers();

    std::array<Finger, InputState::kMaxTouches> mFingers{};
    int mCount = 0;
    bool mWanted = false;
    bool mVisible = false;
    bool mSuspended = false;
    Vec2 mStick{0.0f};
};

} // namespace platform
