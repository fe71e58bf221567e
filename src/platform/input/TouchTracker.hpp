#pragma once

#include "platform/input/InputState.hpp"

#include <array>

namespace platform {

/// The fingers a touch device has seen between polls: down, move and up events go in, one
/// TouchPoint per finger a poll comes out. A finger that goes down and up between two polls is
/// reported as began in one poll and ended in the next, so a quick tap is never lost. Holds at most
/// InputState::kMaxTouches fingers; more are ignored. No allocation.
class TouchTracker {
public:
    /// `position` in pixels from the bottom left. A second down of a finger already down moves it.
    void down(int id, Vec2 position);
    /// Ignored for a finger that is not down.
    void move(int id, Vec2 position);
    void up(int id);
    /// Every finger ends (the window lost its fingers); they are reported as cancelled.
    void cancelAll();
    bool isDown(int id) const;

    /// Adds this poll's points to the state and forgets the fingers reported as ended.
    void report(InputState& state);

private:
    struct Finger {
        int id = 0;
        Vec2 position{0.0f};
        Vec2 reported{0.0f};
        bool began = false;
        bool up = false;
        bool cancelled = false;
    };
    Finger* find(int id);

    std::array<Finger, InputState::kMaxTouches> mFingers{};
    int mCount = 0;
};

} // namespace platform
