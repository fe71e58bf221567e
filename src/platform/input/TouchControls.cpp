/*
 * Keeps a table of the fingers on the screen and turns those that work a control into move, look
 * and button input. Each call of apply drops the fingers that ended last time, gives every new
 * finger a role on first sight, then acts by role. A role lasts until the finger is gone or
 * releaseFingers makes it a plain pointer again. Both takes and show read the table as apply left
 * it, so they belong after it in a frame.
 */
#include "platform/input/TouchControls.hpp"

#include <algorithm>

namespace platform {
namespace {

constexpr InputButton buttonOf(TouchControl c) {
    switch (c) {
    case TouchControl::fire:
        return InputButton::fire;
    case TouchControl::aim:
        return InputButton::aim;
    case TouchControl::jump:
        return InputButton::jump;
    case TouchControl::reload:
        return InputButton::reload;
    case TouchControl::use:
        return InputButton::use;
    case TouchControl::crouch:
        return InputButton::crouch;
    case TouchControl::nextWeapon:
        return InputButton::nextWeapon;
    // The stick has no button of its own, so it falls through to count, which stands for none.
    default:
        return InputButton::count;
    }
}

bool isEnd(TouchPhase phase) {
    return phase == TouchPhase::ended || phase == TouchPhase::cancelled;
}

} // namespace

void TouchControls::setWanted(bool wanted) {
    mWanted = wanted;
    if (!wanted) {
        hide();
    }
}

void TouchControls::setSuspended(bool suspended) {
    // Fingers are released only on the change into suspension. They stay pointers afterwards,
    // since a role is given only when a finger is first seen, so a control must be pressed anew.
    if (suspended && !mSuspended) {
        releaseFingers();
    }
    mSuspended = suspended;
}

void TouchControls::hide() {
    mVisible = false;
    releaseFingers();
}

void TouchControls::releaseFingers() {
    for (int i = 0; i < mCount; ++i) {
        mFingers[static_cast<std::size_t>(i)].role = Role::pointer;
    }
    mStick = Vec2{0.0f};
}

// Compacts the table in place and keeps its order. The write index never passes the read index, so
// no unread finger is overwritten.
template <typename Keep>
void TouchControls::keepIf(Keep keep) {
    int kept = 0;
    for (int i = 0; i < mCount; ++i) {
        if (keep(mFingers[static_cast<std::size_t>(i)])) {
            mFingers[static_cast<std::size_t>(kept++)] = mFingers[static_cast<std::size_t>(i)];
        }
    }
    mCount = kept;
}

TouchControls::Finger* TouchControls::find(int id) {
    for (int i = 0; i < mCount; ++i) {
        if (mFingers[static_cast<std::size_t>(i)].id == id) {
            return &mFingers[static_cast<std::size_t>(i)];
        }
    }
    return nullptr;
}

bool TouchControls::takes(int touchId) const {
    for (int i = 0; i < mCount; ++i) {
        const Finger& f = mFingers[static_cast<std::size_t>(i)];
        if (f.id == touchId) {
            // A finger that ended this frame is still in the table, so the UI does not get the
            // release of a finger that worked a control.
            return f.role != Role::pointer;
        }
    }
    return false;
}

void TouchControls::apply(InputState& state, const Screen& screen) {
    // Fingers that ended last frame are gone now.
    keepIf([](const Finger& f) { return !f.ended; });
    for (int i = 0; i < mCount; ++i) {
        mFingers[static_cast<std::size_t>(i)].seen = false;
    }
    if (state.keyboardMouseUsed()) {
        hide();
    }

    const TouchLayout layout(screen);
    // On a screen 1080 high this is about 0.111 degrees per pixel, so a drag of 270 pixels turns
    // the view by 30.
    const float degreesPerPixel = kLookDegreesPerScreenHeight / std::max(1.0f, layout.screenHeight());
    bool stickWorked = false;
    for (int i = 0; i < state.touchPointCount(); ++i) {
        const TouchPoint& t = state.touch(i);
        Finger* f = find(t.id);
        if (f == nullptr) {
            // With the table full the finger gets no role, and takes answers false for it.
            if (mCount >= static_cast<int>(mFingers.size())) {
                continue;
            }
            f = &mFingers[static_cast<std::size_t>(mCount++)];
            *f = Finger{t.id, Role::pointer, TouchControl::stick, false, false};
            const bool working = mWanted && !mSuspended;
            // Buttons are tested before the stick zone and the look area, so a button wins where
            // they overlap.
            if (t.phase == TouchPhase::began && working && mVisible) {
                if (const auto button = layout.buttonAt(t.position)) {
                    f->role = Role::button;
                    f->control = *button;
                } else if (layout.stickZone().contains(t.position)) {
                    f->role = Role::stick;
                } else if (layout.inLookArea(t.position)) {
                    f->role = Role::look;
                }
            } else if (t.phase == TouchPhase::began && working) {
                mVisible = true;
            }
        }
        f->ended = isEnd(t.phase);
        f->seen = true;
        switch (f->role) {
        case Role::pointer:
            break;
        case Role::button:
            if (!f->ended) {
                state.setHeld(buttonOf(f->control));
            }
            break;
        case Role::stick:
            // The first stick finger still down drives the axis this frame. A second one adds
            // nothing, yet takes still claims it.
            if (!f->ended && !stickWorked) {
                const TouchCircle& base = layout.shape(TouchControl::stick);
                // With a travel of 100, an offset of (30, 40) gives (0.3, 0.4). An offset of (300,
                // 400) gives (3, 4), of length 5, and is cut to (0.6, 0.8).
                Vec2 offset = (t.position - base.centre) / std::max(1.0f, layout.stickTravel());
                const float length = glm::length(offset);
                if (length > 1.0f) {
                    offset /= length;
                }
                mStick = offset;
                stickWorked = true;
                state.addMove(offset);
            }
            break;
        case Role::look:
            // Has no test for ended, so the last stretch of a drag still counts.
            state.addLookDelta(t.delta * degreesPerPixel);
            break;
        }
    }
    if (!stickWorked) {
        mStick = Vec2{0.0f};
    }
    // A device that stopped reporting a finger (unplugged) took it away.
    keepIf([](const Finger& f) { return f.seen; });
}

void TouchControls::show(TouchOverlay& overlay) const {
    overlay.visible = visible();
    overlay.stick = mStick;
    overlay.active.reset();
    for (int i = 0; i < mCount; ++i) {
        const Finger& f = mFingers[static_cast<std::size_t>(i)];
        // An ended finger stays in the table until the next apply but no longer lights its
        // control.
        if (f.ended) {
            continue;
        }
        if (f.role == Role::button) {
            overlay.active.set(static_cast<std::size_t>(f.control));
        } else if (f.role == Role::stick) {
            overlay.active.set(static_cast<std::size_t>(TouchControl::stick));
        }
    }
}

} // namespace platform
