#include "platform/backend/desktop/SdlInputDevice.hpp"

#include "platform/core/Log.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

namespace {

struct KeyBinding {
    SDL_Scancode key;
    InputButton button;
};

// The default keyboard bindings of a desktop first-person game.
constexpr std::array<KeyBinding, 31> kKeys{{
    {SDL_SCANCODE_R, InputButton::reload},
    {SDL_SCANCODE_SPACE, InputButton::jump},
    {SDL_SCANCODE_C, InputButton::crouch},
    {SDL_SCANCODE_LCTRL, InputButton::crouch},
    {SDL_SCANCODE_Z, InputButton::prone},
    {SDL_SCANCODE_LSHIFT, InputButton::sprint},
    {SDL_SCANCODE_Q, InputButton::leanLeft},
    {SDL_SCANCODE_E, InputButton::leanRight},
    {SDL_SCANCODE_F, InputButton::use},
    {SDL_SCANCODE_V, InputButton::melee},
    {SDL_SCANCODE_G, InputButton::grenade},
    {SDL_SCANCODE_L, InputButton::flashlight},
    {SDL_SCANCODE_B, InputButton::fireMode},
    {SDL_SCANCODE_1, InputButton::weapon1},
    {SDL_SCANCODE_2, InputButton::weapon2},
    {SDL_SCANCODE_3, InputButton::weapon3},
    {SDL_SCANCODE_4, InputButton::weapon4},
    {SDL_SCANCODE_5, InputButton::weapon5},
    {SDL_SCANCODE_6, InputButton::weapon6},
    {SDL_SCANCODE_7, InputButton::weapon7},
    {SDL_SCANCODE_8, InputButton::weapon8},
    {SDL_SCANCODE_9, InputButton::weapon9},
    {SDL_SCANCODE_ESCAPE, InputButton::menu},
    {SDL_SCANCODE_P, InputButton::pause},
    {SDL_SCANCODE_K, InputButton::kick},
    {SDL_SCANCODE_X, InputButton::punch},
    {SDL_SCANCODE_H, InputButton::pee},
    {SDL_SCANCODE_T, InputButton::bulletTime},
    {SDL_SCANCODE_TAB, InputButton::nextWeapon},
    {SDL_SCANCODE_UP, InputButton::upPad},
    {SDL_SCANCODE_Y, InputButton::previousWeapon},
}};

struct PadBinding {
    SDL_GameControllerButton pad;
    InputButton button;
};

constexpr std::array<PadBinding, 12> kPad{{
    {SDL_CONTROLLER_BUTTON_A, InputButton::jump},
    {SDL_CONTROLLER_BUTTON_B, InputButton::crouch},
    {SDL_CONTROLLER_BUTTON_X, InputButton::reload},
    {SDL_CONTROLLER_BUTTON_Y, InputButton::nextWeapon},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, InputButton::grenade},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, InputButton::melee},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, InputButton::sprint},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, InputButton::kick},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, InputButton::upPad},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, InputButton::use},
    {SDL_CONTROLLER_BUTTON_START, InputButton::menu},
    {SDL_CONTROLLER_BUTTON_BACK, InputButton::pause},
}};

constexpr float kStickDeadZone = 0.18f;
// Mouse motion in pixels to degrees of view turn before the player's sensitivity.
constexpr float kDegreesPerPixel = 0.1f;

float stick(Sint16 raw) {
    const float v = static_cast<float>(raw) / 32767.0f;
    if (std::abs(v) < kStickDeadZone) {
        return 0.0f;
    }
    return std::clamp((v - std::copysign(kStickDeadZone, v)) / (1.0f - kStickDeadZone), -1.0f, 1.0f);
}

} // namespace

SdlInputDevice::SdlInputDevice() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        log::info("no gamepad support ({}); keyboard and mouse only", SDL_GetError());
        mLoggedNoGamepad = true;
        return;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        openController(i);
    }
}

SdlInputDevice::~SdlInputDevice() {
    for (SDL_GameController* c : mControllers) {
        SDL_GameControllerClose(c);
    }
    if (mCaptured) {
        SDL_SetRelativeMouseMode(SDL_FALSE);
    }
    if (!mLoggedNoGamepad) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

void SdlInputDevice::openController(int joystickIndex) {
    if (SDL_IsGameController(joystickIndex) == SDL_FALSE) {
        return;
    }
    if (SDL_GameController* c = SDL_GameControllerOpen(joystickIndex)) {
        mControllers.push_back(c);
        log::info("gamepad connected: {}", SDL_GameControllerName(c) != nullptr ? SDL_GameControllerName(c) : "?");
    }
}

void SdlInputDevice::setPointerCaptured(bool captured) {
    mCaptured = captured;
    SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
}

void SdlInputDevice::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
        if (e.key.repeat == 0) {
            for (const KeyBinding& k : kKeys) {
                if (k.key == e.key.keysym.scancode) {
                    mTapped.set(static_cast<std::size_t>(k.button));
                }
            }
        }
        break;
    case SDL_MOUSEMOTION:
        mMouseDelta += Vec2{static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)};
        break;
    case SDL_MOUSEWHEEL:
        mWheel += Vec2{static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)};
        break;
    case SDL_TEXTINPUT:
        mText += e.text.text;
        break;
    case SDL_CONTROLLERDEVICEADDED:
        openController(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        std::erase_if(mControllers, [&](SDL_GameController* c) {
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

void SdlInputDevice::poll(InputState& state, float /*dt*/) {
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    for (const KeyBinding& k : kKeys) {
        if (keys[k.key] != 0 || mTapped.test(static_cast<std::size_t>(k.button))) {
            state.setHeld(k.button);
        }
    }
    mTapped.reset();
    Vec2 move{0.0f};
    move.x += (keys[SDL_SCANCODE_D] != 0 ? 1.0f : 0.0f) - (keys[SDL_SCANCODE_A] != 0 ? 1.0f : 0.0f);
    move.y += (keys[SDL_SCANCODE_W] != 0 ? 1.0f : 0.0f) - (keys[SDL_SCANCODE_S] != 0 ? 1.0f : 0.0f);
    state.addMove(move);

    int x = 0;
    int y = 0;
    const Uint32 buttons = SDL_GetMouseState(&x, &y);
    if ((buttons & SDL_BUTTON(SDL_BUTTON_LEFT)) != 0) {
        state.setPointerHeld(PointerButton::left);
        if (mCaptured) {
            state.setHeld(InputButton::fire);
        }
    }
    if ((buttons & SDL_BUTTON(SDL_BUTTON_RIGHT)) != 0) {
        state.setPointerHeld(PointerButton::right);
        if (mCaptured) {
            state.setHeld(InputButton::aim);
        }
    }
    if ((buttons & SDL_BUTTON(SDL_BUTTON_MIDDLE)) != 0) {
        state.setPointerHeld(PointerButton::middle);
    }
    if (SDL_Window* w = SDL_GetMouseFocus(); w != nullptr && !mCaptured) {
        int height = 0;
        SDL_GetWindowSize(w, nullptr, &height);
        state.setPointerPosition({static_cast<float>(x), static_cast<float>(height - y)});
    }
    if (mCaptured) {
        // Screen y grows downwards; looking up is positive.
        state.addLookDelta(Vec2{mMouseDelta.x, -mMouseDelta.y} * kDegreesPerPixel);
        if (mWheel.y > 0.0f) {
            state.setHeld(InputButton::nextWeapon);
        } else if (mWheel.y < 0.0f) {
            state.setHeld(InputButton::previousWeapon);
        }
    }
    state.addScroll(mWheel);
    mMouseDelta = Vec2{0.0f};
    mWheel = Vec2{0.0f};
    if (!mText.empty()) {
        state.addText(mText);
        mText.clear();
    }

    for (SDL_GameController* c : mControllers) {
        for (const PadBinding& b : kPad) {
            if (SDL_GameControllerGetButton(c, b.pad) != 0) {
                state.setHeld(b.button);
            }
        }
        state.addMove({stick(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX)),
                       -stick(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY))});
        state.addLookStick({stick(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX)),
                            -stick(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY))});
        if (SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 12000) {
            state.setHeld(InputButton::fire);
        }
        if (SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > 12000) {
            state.setHeld(InputButton::aim);
        }
    }
}

} // namespace platform
