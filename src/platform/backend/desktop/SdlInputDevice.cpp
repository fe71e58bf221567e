/*
 * Turns SDL2 keyboard, mouse, gamepad and touch input into the game's InputState. The constructor
 * fills binding lists from the default tables, then lets the settings replace the inputs they
 * name. During a frame, handle collects what would be lost between polls: taps, mouse motion,
 * wheel steps, typed text and touches. poll then reads the live state of keys, buttons and axes,
 * merges what was collected and clears it, so the frame's events must be handled before the poll.
 * Whether the pointer is captured decides if the mouse works the game's inputs and view or only
 * the pointer.
 */
#include "platform/backend/desktop/SdlInputDevice.hpp"

#include "platform/core/Log.hpp"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

namespace {

// One key may appear in several rows and one input may have several keys: crouch is on both C and
// Left Ctrl, and either holds it.
struct DefaultKey {
    SDL_Scancode key;
    InputButton button;
};

// The default keyboard bindings of a desktop first-person game (docs/controls.md).
constexpr std::array<DefaultKey, 32> kKeys{{
    {SDL_SCANCODE_R, InputButton::reload},       {SDL_SCANCODE_SPACE, InputButton::jump},
    {SDL_SCANCODE_C, InputButton::crouch},       {SDL_SCANCODE_LCTRL, InputButton::crouch},
    {SDL_SCANCODE_Z, InputButton::prone},        {SDL_SCANCODE_LSHIFT, InputButton::sprint},
    {SDL_SCANCODE_Q, InputButton::leanLeft},     {SDL_SCANCODE_E, InputButton::leanRight},
    {SDL_SCANCODE_F, InputButton::use},          {SDL_SCANCODE_V, InputButton::melee},
    {SDL_SCANCODE_G, InputButton::grenade},      {SDL_SCANCODE_L, InputButton::flashlight},
    {SDL_SCANCODE_B, InputButton::fireMode},     {SDL_SCANCODE_1, InputButton::weapon1},
    {SDL_SCANCODE_2, InputButton::weapon2},      {SDL_SCANCODE_3, InputButton::weapon3},
    {SDL_SCANCODE_4, InputButton::weapon4},      {SDL_SCANCODE_5, InputButton::weapon5},
    {SDL_SCANCODE_6, InputButton::weapon6},      {SDL_SCANCODE_7, InputButton::weapon7},
    {SDL_SCANCODE_8, InputButton::weapon8},      {SDL_SCANCODE_9, InputButton::weapon9},
    {SDL_SCANCODE_ESCAPE, InputButton::menu},    {SDL_SCANCODE_P, InputButton::pause},
    {SDL_SCANCODE_K, InputButton::kick},         {SDL_SCANCODE_X, InputButton::punch},
    {SDL_SCANCODE_H, InputButton::pee},          {SDL_SCANCODE_T, InputButton::bulletTime},
    {SDL_SCANCODE_TAB, InputButton::nextWeapon}, {SDL_SCANCODE_UP, InputButton::upPad},
    {SDL_SCANCODE_N, InputButton::nightVision},  {SDL_SCANCODE_Y, InputButton::previousWeapon},
}};

struct DefaultBinding {
    int code;
    InputButton button;
};

// Mouse buttons are SDL's numbers (1 left, 2 middle, 3 right, 4 and 5 the side buttons); the wheel
// has two codes of its own.
constexpr int kWheelUp = 100;
// The wheel codes only have to differ from SDL's mouse button numbers. Sharing the value 100 with
// kPadAxis does no harm, because mouse and gamepad bindings are kept in separate lists.
constexpr int kWheelDown = 101;
// A controller axis bound as a button: kPadAxis + the SDL axis.
constexpr int kPadAxis = 100;
// Past this an axis bound as a button (a trigger) holds it.
constexpr Sint16 kAxisPressed = 12000;

constexpr std::array<DefaultBinding, 4> kMouse{{
    {SDL_BUTTON_LEFT, InputButton::fire},
    {SDL_BUTTON_RIGHT, InputButton::aim},
    {kWheelUp, InputButton::nextWeapon},
    {kWheelDown, InputButton::previousWeapon},
}};

struct MouseName {
    const char* name;
    int code;
};

// Names a settings file may use for the mouse. They are compared exactly, so "left" in lower case
// is not found.
constexpr std::array<MouseName, 7> kMouseNames{{
    {"Left", SDL_BUTTON_LEFT},
    {"Middle", SDL_BUTTON_MIDDLE},
    {"Right", SDL_BUTTON_RIGHT},
    {"X1", SDL_BUTTON_X1},
    {"X2", SDL_BUTTON_X2},
    {"Wheel Up", kWheelUp},
    {"Wheel Down", kWheelDown},
}};

// Buttons and axes share this one list. Button codes are SDL's own and stay below kPadAxis; the
// right trigger, axis 5, is stored as 105, and poll takes the 100 off again.
constexpr std::array<DefaultBinding, 15> kPad{{
    {SDL_CONTROLLER_BUTTON_A, InputButton::jump},
    {SDL_CONTROLLER_BUTTON_B, InputButton::crouch},
    {SDL_CONTROLLER_BUTTON_X, InputButton::reload},
    {SDL_CONTROLLER_BUTTON_Y, InputButton::nextWeapon},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, InputButton::grenade},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, InputButton::melee},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, InputButton::sprint},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, InputButton::kick},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, InputButton::upPad},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, InputButton::nightVision},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, InputButton::use},
    {SDL_CONTROLLER_BUTTON_START, InputButton::menu},
    {SDL_CONTROLLER_BUTTON_BACK, InputButton::pause},
    {kPadAxis + SDL_CONTROLLER_AXIS_TRIGGERRIGHT, InputButton::fire},
    {kPadAxis + SDL_CONTROLLER_AXIS_TRIGGERLEFT, InputButton::aim},
}};

/// Reads one section of the bindings: each entry names an input and lists its codes, which
/// `code` finds by name (-1: not a name of this kind). The inputs named get exactly the codes
/// listed; `special` takes the entries that are not inputs (the walking keys), returning false
/// when it does not know the name either.
template <typename Code, typename Special>
void readSection(const nlohmann::json& section, const char* what, const char* kind, const char* examples, Code code,
                 Special special, std::vector<SdlBinding>& out) {
    // Each entry is handled on its own, so a bad one costs a warning and the rest of the section
    // still applies.
    for (const auto& [name, list] : section.items()) {
        if (!list.is_array()) {
            log::warning("settings: bindings.{}.{}: expected a list of {} names", what, name, kind);
            continue;
        }
        std::vector<int> codes;
        for (const auto& entry : list) {
            // An entry that is not a string gets the same -1 as an unknown name, so both end in
            // the one warning below.
            const int c = entry.is_string() ? code(entry.template get_ref<const std::string&>()) : -1;
            if (c < 0) {
                log::warning("settings: bindings.{}.{}: {} is not a {} name ({})", what, name, entry.dump(), kind,
                             examples);
                continue;
            }
            codes.push_back(c);
        }
        // The special names are offered first, since findInput is only meant for real inputs. A
        // true result means the entry is finished with, even if its codes were refused.
        if (special(name, codes)) {
            continue;
        }
        const std::optional<InputButton> button = findInput(name);
        if (!button) {
            log::warning("settings: bindings.{}.{}: no input of that name (docs/controls.md lists them)", what, name);
            continue;
        }
        // Old bindings of this input go before the new ones are added, so a list naming one key
        // for crouch drops both default keys, and an empty list leaves the input unbound. Only
        // this input is touched: giving R to jump does not take it away from reload, and R then
        // works both.
        std::erase_if(out, [&](const SdlBinding& b) { return b.button == *button; });
        for (int c : codes) {
            out.push_back({c, *button});
        }
    }
}

// Part of the stick's travel, from the centre, that counts as rest: raw values up to about 5898 of
// 32767 read as zero.
constexpr float kStickDeadZone = 0.18f;
// Mouse motion in pixels to degrees of view turn before the player's sensitivity.
constexpr float kDegreesPerPixel = 0.1f;

// Maps a raw axis value to -1..1 with the dead zone cut out. The remaining travel is stretched to
// start at zero, so there is no jump at the edge of the zone: raw 16384 is 0.5, which gives (0.5 -
// 0.18) / 0.82, about 0.39. The clamp matters for raw -32768, which divides to slightly less than
// -1.
float stick(Sint16 raw) {
    const float v = static_cast<float>(raw) / 32767.0f;
    if (std::abs(v) < kStickDeadZone) {
        return 0.0f;
    }
    return std::clamp((v - std::copysign(kStickDeadZone, v)) / (1.0f - kStickDeadZone), -1.0f, 1.0f);
}

} // namespace

// The defaults go in first and the settings second, because applyBindings replaces input by input:
// whatever the settings do not mention keeps its default.
SdlInputDevice::SdlInputDevice(const nlohmann::json* bindings) {
    for (const DefaultKey& k : kKeys) {
        mKeys.push_back({k.key, k.button});
    }
    for (const DefaultBinding& b : kMouse) {
        mMouse.push_back({b.code, b.button});
    }
    for (const DefaultBinding& b : kPad) {
        mPad.push_back({b.code, b.button});
    }
    // The order is forward, back, left, right. poll and the names in applyKeys index this array by
    // position, so all three must change together.
    mMoveKeys = {{{SDL_SCANCODE_W}, {SDL_SCANCODE_S}, {SDL_SCANCODE_A}, {SDL_SCANCODE_D}}};
    mMoveStick = {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY};
    mLookStick = {SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY};
    if (bindings != nullptr && !bindings->is_null()) {
        applyBindings(*bindings);
    }
    // Fingers arrive as touch events only; SDL's mouse events made from them would count twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        log::info("no gamepad support ({}); keyboard and mouse only", SDL_GetError());
        // Also tells the destructor that the gamepad subsystem never started and must not be shut
        // down.
        mLoggedNoGamepad = true;
        return;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        openController(i);
    }
}

// Controllers are closed before their subsystem is quit, while their handles are still valid.
SdlInputDevice::~SdlInputDevice() {
    for (SDL_GameController* c : mControllers) {
        SDL_GameControllerClose(c);
    }
    // Relative mode belongs to SDL as a whole, not to this object; left on, it would keep the
    // pointer hidden after the device is gone.
    if (mCaptured) {
        SDL_SetRelativeMouseMode(SDL_FALSE);
    }
    // Pairs with the successful SDL_InitSubSystem in the constructor. SDL counts these calls, so
    // an extra quit could stop the subsystem for another user.
    if (!mLoggedNoGamepad) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

// Sends each section to its own reader. A section of the wrong type or with an unknown name is
// logged and skipped without affecting the others.
void SdlInputDevice::applyBindings(const nlohmann::json& bindings) {
    if (!bindings.is_object()) {
        log::warning("settings: bindings: expected an object with \"keys\", \"mouse\" and \"gamepad\"");
        return;
    }
    for (const auto& [section, value] : bindings.items()) {
        if (!value.is_object()) {
            log::warning("settings: bindings.{}: expected {{\"INPUT\": [NAME, ...]}}", section);
        } else if (section == "keys") {
            applyKeys(value);
        } else if (section == "mouse") {
            applyMouse(value);
        } else if (section == "gamepad") {
            applyGamepad(value);
        } else {
            log::warning("settings: bindings.{}: not a kind of binding (expected keys, mouse or gamepad)", section);
        }
    }
}

void SdlInputDevice::applyKeys(const nlohmann::json& keys) {
    static constexpr std::array<const char*, 4> kMoveNames{"move-forward", "move-back", "move-left", "move-right"};
    auto code = [](const std::string& name) {
        // SDL reports an unknown key name as scancode 0, which readSection would accept, so it is
        // turned into -1 here.
        const SDL_Scancode c = SDL_GetScancodeFromName(name.c_str());
        return c == SDL_SCANCODE_UNKNOWN ? -1 : static_cast<int>(c);
    };
    // Takes the four walking names, which are no InputButton but directions for the move vector.
    // "move-left" is found at position 2 and its codes replace mMoveKeys[2] whole; an empty list
    // switches that direction off.
    auto walking = [this](const std::string& name, const std::vector<int>& codes) {
        const auto* move = std::find(kMoveNames.begin(), kMoveNames.end(), name);
        if (move == kMoveNames.end()) {
            return false;
        }
        mMoveKeys[static_cast<std::size_t>(move - kMoveNames.begin())] = codes;
        return true;
    };
    readSection(keys, "keys", "key", "for example \"R\", \"Space\", \"Left Shift\"", code, walking, mKeys);
}

void SdlInputDevice::applyMouse(const nlohmann::json& mouse) {
    auto code = [](const std::string& name) {
        for (const MouseName& m : kMouseNames) {
            if (name == m.name) {
                return m.code;
            }
        }
        return -1;
    };
    // The mouse has no special names, so every entry goes on to findInput.
    auto none = [](const std::string&, const std::vector<int>&) { return false; };
    readSection(mouse, "mouse", "mouse button", "Left, Middle, Right, X1, X2, Wheel Up, Wheel Down", code, none,
                mMouse);
}

void SdlInputDevice::applyGamepad(const nlohmann::json& pad) {
    auto code = [](const std::string& name) {
        // Button names are tried first and axis names second. An axis comes back with kPadAxis
        // added, so "leftx", axis 0, becomes 100 and cannot be mistaken for button 0.
        const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
        if (b != SDL_CONTROLLER_BUTTON_INVALID) {
            return static_cast<int>(b);
        }
        const SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(name.c_str());
        return a != SDL_CONTROLLER_AXIS_INVALID ? kPadAxis + static_cast<int>(a) : -1;
    };
    // Takes "move" and "look", which need a pair of axes in x, y order instead of a list of
    // alternatives.
    auto sticks = [this](const std::string& name, const std::vector<int>& codes) {
        if (name != "move" && name != "look") {
            return false;
        }
        // Misspelt names were already dropped by readSection, so a pair with one bad name arrives
        // with a single code and is refused here. Codes below kPadAxis are buttons. A refused pair
        // leaves the stick as it was.
        if (codes.size() != 2 || codes[0] < kPadAxis || codes[1] < kPadAxis) {
            log::warning("settings: bindings.gamepad.{}: expected two axis names, x then y (for example "
                         "[\"leftx\", \"lefty\"])",
                         name);
            // True although nothing was set: the name is known, and false would add a misleading
            // warning that no such input exists.
            return true;
        }
        (name == "move" ? mMoveStick : mLookStick) = AxisPair{codes[0] - kPadAxis, codes[1] - kPadAxis};
        return true;
    };
    readSection(pad, "gamepad", "game-controller button or axis",
                "for example \"a\", \"leftshoulder\", \"dpup\", \"righttrigger\"", code, sticks, mPad);
}

// Takes SDL's device index, which is valid only for the current list of joysticks, not the
// instance id that identifies an opened one. Joysticks without a game-controller mapping are
// ignored.
void SdlInputDevice::openController(int joystickIndex) {
    if (SDL_IsGameController(joystickIndex) == SDL_FALSE) {
        return;
    }
    if (SDL_GameController* c = SDL_GameControllerOpen(joystickIndex)) {
        mControllers.push_back(c);
        log::info("gamepad connected: {}", SDL_GameControllerName(c) != nullptr ? SDL_GameControllerName(c) : "?");
    }
}

// mCaptured is also what handle and poll consult, so the mode should be changed through this
// method and not by calling SDL directly.
void SdlInputDevice::setPointerCaptured(bool captured) {
    mCaptured = captured;
    SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
}

void SdlInputDevice::setSurfaceSize(int width, int height) {
    // A zero or negative size is raised to one pixel, so the surface that finger positions are
    // scaled by never collapses.
    mSurface = Vec2{static_cast<float>(std::max(1, width)), static_cast<float>(std::max(1, height))};
}

// On a 1280 by 720 surface a finger at (0.25, 0.25) gives (320, 540): a quarter in from the left
// and three quarters up. Positions outside the window are clamped to its edge.
Vec2 SdlInputDevice::fingerPixel(float x, float y) const {
    // SDL gives fractions of the window from the top left; the game counts pixels from the bottom left.
    return {std::clamp(x, 0.0f, 1.0f) * mSurface.x, (1.0f - std::clamp(y, 0.0f, 1.0f)) * mSurface.y};
}

void SdlInputDevice::handle(const SDL_Event& e) {
    // Finger ids are small numbers on every platform SDL supports; the low bits keep them apart.
    auto finger = [&e]() { return static_cast<int>(e.tfinger.fingerId & 0x7fffffff); };
    switch (e.type) {
    case SDL_KEYDOWN:
        mKeyboardMouseUsed = true;
        // Auto-repeat is not a new tap. While the key stays down, poll finds it in the keyboard
        // state anyway.
        if (e.key.repeat == 0) {
            // The loop does not stop at the first match, because one key may be bound to several
            // inputs.
            for (const Binding& k : mKeys) {
                if (k.code == e.key.keysym.scancode) {
                    mTapped.set(static_cast<std::size_t>(k.button));
                }
            }
        }
        break;
    case SDL_MOUSEMOTION:
        // A second guard beside the hint set in the constructor: mouse events that SDL makes from
        // touches are dropped, as the finger events already report them.
        if (e.motion.which != SDL_TOUCH_MOUSEID) {
            mKeyboardMouseUsed = true;
            // Several motion events can arrive in one frame, so the steps are summed until poll
            // uses them.
            mMouseDelta += Vec2{static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)};
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID) {
            mKeyboardMouseUsed = true;
            for (const Binding& b : mMouse) {
                // Clicks become game input only while the view has the mouse, the same rule poll
                // applies to held buttons. Without it, a click on a menu could also fire.
                if (mCaptured && b.code == e.button.button) {
                    mTapped.set(static_cast<std::size_t>(b.button));
                }
            }
        }
        break;
    case SDL_MOUSEWHEEL:
        if (e.wheel.which != SDL_TOUCH_MOUSEID) {
            mKeyboardMouseUsed = true;
            mWheel += Vec2{static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)};
        }
        break;
    case SDL_FINGERDOWN:
        mTouches.down(finger(), fingerPixel(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERMOTION:
        mTouches.move(finger(), fingerPixel(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERUP:
        mTouches.up(finger());
        break;
    case SDL_TEXTINPUT:
        mText += e.text.text;
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // For an added device, `which` is a device index, as openController expects; for a removed
        // one it is an instance id.
        openController(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        std::erase_if(mControllers, [&](SDL_GameController* c) {
            // The controller is closed in the predicate, while its pointer is still in the list;
            // returning true then removes that pointer.
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == e.cdevice.which) {
                SDL_GameControllerClose(c);
                log::info("gamepad disconnected");
                return true;
            }
            return false;
        });
        break;
    default:
        break;
    }
}

// Merges the current device state with what handle has gathered since the last poll, then clears
// the gathered part so that it counts in one frame only.
void SdlInputDevice::poll(InputState& state, float /*dt*/) {
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    for (const Binding& k : mKeys) {
        if (keys[k.code] != 0) {
            state.setHeld(k.button);
        }
    }
    auto down = [&](const std::vector<int>& codes) {
        return std::any_of(codes.begin(), codes.end(), [&](int c) { return keys[c] != 0; }) ? 1.0f : 0.0f;
    };
    // Opposite keys cancel: D gives x = 1, A gives -1, and both together give 0. Two keys bound to
    // the same direction still count as 1.
    state.addMove({down(mMoveKeys[3]) - down(mMoveKeys[2]), down(mMoveKeys[0]) - down(mMoveKeys[1])});

    int x = 0;
    int y = 0;
    const Uint32 buttons = SDL_GetMouseState(&x, &y);
    // The pointer buttons are reported whether or not the view has the mouse, and independently of
    // the bindings.
    if ((buttons & SDL_BUTTON(SDL_BUTTON_LEFT)) != 0) {
        state.setPointerHeld(PointerButton::left);
    }
    if ((buttons & SDL_BUTTON(SDL_BUTTON_RIGHT)) != 0) {
        state.setPointerHeld(PointerButton::right);
    }
    if ((buttons & SDL_BUTTON(SDL_BUTTON_MIDDLE)) != 0) {
        state.setPointerHeld(PointerButton::middle);
    }
    if (mCaptured) {
        // Mouse buttons work the game's inputs only while the view has the mouse; otherwise they
        // click the UI.
        for (const Binding& b : mMouse) {
            // The wheel codes must be tested before SDL_BUTTON, which shifts a bit by the code and
            // cannot take 100 or 101. The wheel holds its input for one poll, by the sign of the
            // summed steps: two up and one down count as up, one of each as nothing.
            const bool held = b.code == kWheelUp     ? mWheel.y > 0.0f
                              : b.code == kWheelDown ? mWheel.y < 0.0f
                                                     : (buttons & SDL_BUTTON(static_cast<Uint32>(b.code))) != 0;
            if (held) {
                state.setHeld(b.button);
            }
        }
    }
    // A key pressed and released between two polls is already up in the state read above; its mark
    // here makes the input held for this one poll.
    for (std::size_t i = 0; i < kInputButtonCount; ++i) {
        if (mTapped.test(i)) {
            state.setHeld(static_cast<InputButton>(i));
        }
    }
    mTapped.reset();
    // The position is reported only while the pointer is free and over one of the program's
    // windows. SDL counts y from the top, so at height 720 a y of 20 becomes 700.
    if (SDL_Window* w = SDL_GetMouseFocus(); w != nullptr && !mCaptured) {
        int height = 0;
        SDL_GetWindowSize(w, nullptr, &height);
        state.setPointerPosition({static_cast<float>(x), static_cast<float>(height - y)});
    }
    if (mCaptured) {
        // Screen y grows downwards; looking up is positive.
        state.addLookDelta(Vec2{mMouseDelta.x, -mMouseDelta.y} * kDegreesPerPixel);
    }
    state.addScroll(mWheel);
    // Cleared even when the motion was not used, so movement made over a menu does not pile up and
    // swing the view once the mouse is captured. The wheel is cleared only after both the bindings
    // and the scroll have read it.
    mMouseDelta = Vec2{0.0f};
    mWheel = Vec2{0.0f};
    if (!mText.empty()) {
        state.addText(mText);
        mText.clear();
    }
    if (mKeyboardMouseUsed) {
        state.noteKeyboardMouseUsed();
        mKeyboardMouseUsed = false;
    }
    mTouches.report(state);

    // Every connected controller is read, so any of them can hold an input.
    for (SDL_GameController* c : mControllers) {
        for (const Binding& b : mPad) {
            const bool held = b.code >= kPadAxis
                                  ? SDL_GameControllerGetAxis(
                                        c, static_cast<SDL_GameControllerAxis>(b.code - kPadAxis)) > kAxisPressed
                                  : SDL_GameControllerGetButton(c, static_cast<SDL_GameControllerButton>(b.code)) != 0;
            if (held) {
                state.setHeld(b.button);
            }
        }
        auto axis = [c](int a) { return stick(SDL_GameControllerGetAxis(c, static_cast<SDL_GameControllerAxis>(a))); };
        // SDL's stick y grows downwards, so it is negated: pushing forward gives a positive y, as
        // the forward key does.
        state.addMove({axis(mMoveStick.x), -axis(mMoveStick.y)});
        state.addLookStick({axis(mLookStick.x), -axis(mLookStick.y)});
    }
}

} // namespace platform
