/*
 * Combines what the devices report into one frame of input. beginFrame saves the held bits and
 * clears the per-frame values, devices then add theirs, and endFrame clamps the axes and derives
 * pressed and released from the saved bits, so the two calls must enclose the devices' reports.
 */
#include "platform/input/InputState.hpp"

#include <algorithm>

namespace platform {
namespace {

// Indexed by InputButton's value, so the order must match the enum: "weapon1" sits at index 14, as
// InputButton::weapon1 does. A name out of place would mislead both lookups.
constexpr std::array<std::string_view, kInputButtonCount> kNames{
    "fire",        "aim",     "reload",       "jump",        "crouch",
    "prone",       "sprint",  "lean-left",    "lean-right",  "use",
    "melee",       "grenade", "flashlight",   "fire-mode",   "weapon1",
    "weapon2",     "weapon3", "weapon4",      "weapon5",     "weapon6",
    "weapon7",     "weapon8", "weapon9",      "next-weapon", "previous-weapon",
    "menu",        "pause",   "kick",         "punch",       "pee",
    "bullet-time", "up-pad",  "night-vision",
};

Vec2 clampAxis(Vec2 v) {
    return glm::clamp(v, Vec2{-1.0f}, Vec2{1.0f});
}

} // namespace

std::string_view inputName(InputButton button) {
    const auto i = static_cast<std::size_t>(button);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<InputButton> findInput(std::string_view name) {
    const auto* it = std::find(kNames.begin(), kNames.end(), name);
    if (it == kNames.end()) {
        return std::nullopt;
    }
    return static_cast<InputButton>(it - kNames.begin());
}

std::optional<InputButton> weaponButton(int slot) {
    if (slot < 1 || slot > 9) {
        return std::nullopt;
    }
    // Relies on weapon1 to weapon9 being consecutive in the enum: slot 3 gives 14 + 3 - 1 = 16,
    // which is weapon3.
    return static_cast<InputButton>(static_cast<int>(InputButton::weapon1) + slot - 1);
}

int InputState::touchCount() const {
    int n = 0;
    for (int i = 0; i < mTouchCount; ++i) {
        const TouchPhase phase = mTouches[static_cast<std::size_t>(i)].phase;
        if (phase != TouchPhase::ended && phase != TouchPhase::cancelled) {
            ++n;
        }
    }
    return n;
}

bool InputState::addTouch(const TouchPoint& t) {
    if (mTouchCount >= kMaxTouches) {
        return false;
    }
    mTouches[static_cast<std::size_t>(mTouchCount++)] = t;
    return true;
}

void InputState::beginFrame() {
    // Must be saved before the reset below, or a button kept down would count as newly pressed
    // every frame.
    mLastHeld = mButtons.held;
    mButtons = {};
    mLastPointerHeld = mPointer.held;
    mPointer = {};
    mMove = Vec2{0.0f};
    mLookStick = Vec2{0.0f};
    mLookDelta = Vec2{0.0f};
    mScroll = Vec2{0.0f};
    mTouchCount = 0;
    mKeyboardMouseUsed = false;
    mText.clear();
}

void InputState::endFrame() {
    // Clamping waits for the full sum: reports of 1 and 0.8 on one axis add up to 1.8 and become
    // 1.
    mMove = clampAxis(mMove);
    mLookStick = clampAxis(mLookStick);
    // With held 011 and last held 110, pressed is 001 and released is 100; the middle button, down
    // in both frames, is in neither.
    mButtons.pressed = mButtons.held & ~mLastHeld;
    mButtons.released = ~mButtons.held & mLastHeld;
    mPointer.pressed = mPointer.held & ~mLastPointerHeld;
    mPointer.released = ~mPointer.held & mLastPointerHeld;
}

} // namespace platform
