/*
 * Buffers finger events in a fixed array and works out each finger's phase when report runs. An up
 * or a cancel only marks the entry, because report still has to send the closing phase before it
 * drops the finger.
 */
#include "platform/input/TouchTracker.hpp"

namespace platform {

TouchTracker::Finger* TouchTracker::find(int id) {
    for (int i = 0; i < mCount; ++i) {
        if (mFingers[static_cast<std::size_t>(i)].id == id) {
            return &mFingers[static_cast<std::size_t>(i)];
        }
    }
    return nullptr;
}

bool TouchTracker::isDown(int id) const {
    // Looks past entries that are already up, since an id that came down again before the poll has
    // a second entry.
    for (int i = 0; i < mCount; ++i) {
        const Finger& f = mFingers[static_cast<std::size_t>(i)];
        if (f.id == id && !f.up) {
            return true;
        }
    }
    return false;
}

void TouchTracker::down(int id, Vec2 position) {
    if (Finger* f = find(id); f != nullptr && !f->up) {
        f->position = position;
        return;
    }
    if (mCount >= static_cast<int>(mFingers.size())) {
        return;
    }
    mFingers[static_cast<std::size_t>(mCount++)] = Finger{id, position, position, false, false, false};
}

void TouchTracker::move(int id, Vec2 position) {
    if (Finger* f = find(id); f != nullptr && !f->up) {
        f->position = position;
    }
}

void TouchTracker::up(int id) {
    if (Finger* f = find(id)) {
        f->up = true;
    }
}

void TouchTracker::cancelAll() {
    for (int i = 0; i < mCount; ++i) {
        mFingers[static_cast<std::size_t>(i)].up = true;
        mFingers[static_cast<std::size_t>(i)].cancelled = true;
    }
}

void TouchTracker::report(InputState& state) {
    int kept = 0;
    for (int i = 0; i < mCount; ++i) {
        Finger f = mFingers[static_cast<std::size_t>(i)];
        TouchPoint p;
        p.id = f.id;
        p.position = f.position;
        p.delta = f.position - f.reported;
        bool forget = false;
        // Down at (10, 10) and moved to (14, 10) before the poll gives began at (14, 10) with no
        // delta. A later move to (20, 10) gives moved with (6, 0).
        if (!f.began) {
            p.phase = TouchPhase::began;
            p.delta = Vec2{0.0f};
            f.began = true;
        } else if (f.up) {
            p.phase = f.cancelled ? TouchPhase::cancelled : TouchPhase::ended;
            forget = true;
        } else {
            p.phase = p.delta != Vec2{0.0f} ? TouchPhase::moved : TouchPhase::stationary;
        }
        f.reported = f.position;
        state.addTouch(p);
        if (!forget) {
            // Writes back the updated copy, since began and reported must carry over to the next
            // poll.
            mFingers[static_cast<std::size_t>(kept++)] = f;
        }
    }
    mCount = kept;
}

} // namespace platform
