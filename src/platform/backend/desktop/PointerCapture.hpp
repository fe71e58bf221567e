#pragma once
// When the view owns the mouse (SDL relative mode: pointer hidden, motion turns the view). The
// game says whether it wants that (InputSystem::pointerCaptureWanted: a player reads input, no menu
// and no full-screen advert over the level); the player's click in the view takes the mouse,
// Escape lets it go until the next click, and losing the focus lets it go.

namespace platform {

class PointerCapture {
public:
    /// Once a frame, before the frame's events: what the game wants now. Becoming wanted while the
    /// window has the focus captures at once; becoming unwanted releases at once.
    void setWanted(bool wanted) {
        if (wanted && !mWanted && mFocused) {
            mCaptured = true;
        }
        mWanted = wanted;
        mCaptured = mCaptured && wanted;
    }
    void setFocused(bool focused) {
        mFocused = focused;
        mCaptured = mCaptured && focused;
    }
    /// A left click in the view.
    void click() { mCaptured = mCaptured || (mWanted && mFocused); }
    void escape() { mCaptured = false; }

    bool captured() const { return mCaptured; }

private:
    bool mWanted = false;
    bool mFocused = false;
    bool mCaptured = false;
};

} // namespace platform
