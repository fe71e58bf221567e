#include "platform/backend/desktop/SdlInputDevice.hpp"

#include "platform/core/Log.hpp"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

namespace {

struct DefaultKey {
    SDL_Scancode key;
    InputButton button;
};

// The default keyboard bindings of a desktop first-person game (docs/controls.md).
constexpr std::array<DefaultKey, 31> kKeys{{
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

SdlInputDevice::SdlInputDevice(const nlohmann::json* bindings) {
    for (const DefaultKey& k : kKeys) {
        mKeys.push_back({k.key, k.button});
    }
    mMoveKeys = {{{SDL_SCANCODE_W}, {SDL_SCANCODE_S}, {SDL_SCANCODE_A}, {SDL_SCANCODE_D}}};
    if (bindings != nullptr && !bindings->is_null()) {
        applyBindings(*bindings);
    }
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

void SdlInputDevice::applyBindings(const nlohmann::json& bindings) {
    static constexpr std::array<const char*, 4> kMoveNames{"move-forward", "move-back", "move-left", "move-right"};
    const auto keys = bindings.find("keys");
    if (!bindings.is_object() || keys == bindings.end() || !keys->is_object()) {
        log::warning("settings: bindings: expected {{\"keys\": {{\"INPUT\": [\"KEY\", ...]}}}}");
        return;
    }
    for (const auto& [name, list] : keys->items()) {
        if (!list.is_array()) {
            log::warning("settings: bindings.keys.{}: expected a list of key names", name);
            continue;
        }
        std::vector<int> scancodes;
        for (const auto& key : list) {
            const SDL_Scancode code = key.is_string()
                                          ? SDL_GetScancodeFromName(key.get_ref<const std::string&>().c_str())
                                          : SDL_SCANCODE_UNKNOWN;
            if (code == SDL_SCANCODE_UNKNOWN) {
                log::warning(
                    "settings: bindings.keys.{}: {} is not a key name (for example \"R\", \"Space\", \"Left Shift\")",
                    name, key.dump());
                continue;
            }
            scancodes.push_back(code);
        }
        const auto move = std::find(kMoveNames.begin(), kMoveNames.end(), name);
        if (move != kMoveNames.end()) {
            mMoveKeys[static_cast<std::size_t>(move - kMoveNames.begin())] = scancodes;
            continue;
        }
        const std::optional<InputButton> button = findInput(name);
        if (!button) {
            log::warning("settings: bindings.keys.{}: no input of that name (docs/controls.md lists them)", name);
            continue;
        }
        std::erase_if(mKeys, [&](const KeyBinding& k) { return k.button == *button; });
        for (int code : scancodes) {
            mKeys.push_back({code, *button});
        }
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
            for (const KeyBinding& k : mKeys) {
                if (k.scancode == e.key.keysym.scancode) {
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
    for (const KeyBinding& k : mKeys) {
        if (keys[k.scancode] != 0) {
            state.setHeld(k.button);
        }
    }
    for (std::size_t i = 0; i < kInputButtonCount; ++i) {
        if (mTapped.test(i)) {
            state.setHeld(static_cast<InputButton>(i));
        }
    }
    mTapped.reset();
    auto down = [&](const std::vector<int>& codes) {
        return std::any_of(codes.begin(), codes.end(), [&](int c) { return keys[c] != 0; }) ? 1.0f : 0.0f;
    };
    state.addMove({down(mMoveKeys[3]) - down(mMoveKeys[2]), down(mMoveKeys[0]) - down(mMoveKeys[1])});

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
