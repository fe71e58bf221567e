/*
 * Drives the SDL input device with hand-made events and reads the result back from an InputState,
 * so no key, mouse or finger is needed. Events go in through handle() and gather in the device;
 * poll(), called between beginFrame() and endFrame(), passes them on to the state, which is then
 * queried. Other tests build the device from JSON bindings and collect the warnings logged during
 * construction, so the log subscription has to exist before the device does.
 */
#include "platform/backend/desktop/SdlInputDevice.hpp"
#include "platform/core/Log.hpp"

#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace platform {
namespace {

// The key is given by its scancode alone and the keycode is not set, so bindings have to be
// matched by scancode.
SDL_Event keyDown(SDL_Scancode code) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    e.key.repeat = 0;
    return e;
}

// A key tapped between two frames reaches the state through the device's event path.
bool tapped(SdlInputDevice& device, SDL_Scancode code, InputButton button) {
    device.handle(keyDown(code));
    // The state is new for each call, so held() can be true only through what the device hands
    // over in this one poll.
    InputState state;
    state.beginFrame();
    device.poll(state, 1.0f / 60.0f);
    state.endFrame();
    return state.held(button);
}

TEST(SdlInputDevice, default_bindings_map_keys_to_inputs) {
    SdlInputDevice device;
    EXPECT_TRUE(tapped(device, SDL_SCANCODE_SPACE, InputButton::jump));
    EXPECT_TRUE(tapped(device, SDL_SCANCODE_R, InputButton::reload));
    // J is not a default key for jump, which makes the next test's binding of it a real change.
    EXPECT_FALSE(tapped(device, SDL_SCANCODE_J, InputButton::jump));
}

// An entry replaces the default keys of its input as a whole. In jump's list Nokey is reported and
// skipped while J still counts. A value of the wrong type, as for reload, leaves that input's
// defaults in place.
TEST(SdlInputDevice, bindings_from_settings_replace_the_keys_of_the_inputs_they_name_and_report_bad_entries) {
    std::vector<std::string> warnings;
    log::Subscription listen([&](log::Level level, std::string_view text) {
        if (level == log::Level::warning) {
            warnings.emplace_back(text);
        }
    });
    const auto bindings =
        nlohmann::json::parse(R"({"keys": {"jump": ["J", "Nokey"], "sneeze": ["K"], "reload": "R"}})");
    SdlInputDevice device(&bindings);
    EXPECT_TRUE(tapped(device, SDL_SCANCODE_J, InputButton::jump));
    EXPECT_FALSE(tapped(device, SDL_SCANCODE_SPACE, InputButton::jump)) << "jump now has only the keys listed";
    EXPECT_TRUE(tapped(device, SDL_SCANCODE_R, InputButton::reload)) << "a broken entry leaves the default";
    // nlohmann::json walks an object sorted by key and not as written, so the order is jump,
    // reload, sneeze.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("bindings.keys.jump: \"Nokey\" is not a key name"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("bindings.keys.reload: expected a list"), std::string::npos) << warnings[1];
    EXPECT_NE(warnings[2].find("bindings.keys.sneeze: no input of that name"), std::string::npos) << warnings[2];
}

// Builds a device and returns what it warned about. Other levels are left out so that they cannot
// upset the counts the tests check.
std::vector<std::string> warningsWhile(const nlohmann::json& bindings) {
    std::vector<std::string> warnings;
    log::Subscription listen([&](log::Level level, std::string_view text) {
        if (level == log::Level::warning) {
            warnings.emplace_back(text);
        }
    });
    SdlInputDevice device(&bindings);
    return warnings;
}

// Runs one frame at 60 Hz. The state is new each time but the device is shared, so a second call
// shows what the device still holds after the first.
InputState polled(SdlInputDevice& device) {
    InputState state;
    state.beginFrame();
    device.poll(state, 1.0f / 60.0f);
    state.endFrame();
    return state;
}

TEST(SdlInputDevice, mouse_and_gamepad_bindings_report_unknown_names_with_their_entry) {
    const auto warnings = warningsWhile(nlohmann::json::parse(R"({
        "mouse": {"aim": ["Lft"], "fire": ["Left"]},
        "gamepad": {"jump": ["a", "bogus"], "move": ["leftx"], "dance": ["b"]},
        "joystick": {}})"));
    // Sections come sorted as well: gamepad, joystick, mouse, and the inputs within each. move is
    // a pair of axes, so leftx alone is one name too few.
    ASSERT_EQ(warnings.size(), 5u);
    EXPECT_NE(warnings[0].find("bindings.gamepad.dance: no input of that name"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("bindings.gamepad.jump: \"bogus\" is not a game-controller button or axis name"),
              std::string::npos)
        << warnings[1];
    EXPECT_NE(warnings[2].find("bindings.gamepad.move: expected two axis names"), std::string::npos) << warnings[2];
    EXPECT_NE(warnings[3].find("bindings.joystick: not a kind of binding"), std::string::npos) << warnings[3];
    EXPECT_NE(warnings[4].find("bindings.mouse.aim: \"Lft\" is not a mouse button name"), std::string::npos)
        << warnings[4];
}

TEST(SdlInputDevice, the_shipped_bindings_are_all_understood) {
    std::ifstream file(std::string(ESCAPADE_SOURCE_DIR) + "/content/settings.json");
    ASSERT_TRUE(file.good());
    const auto settings = nlohmann::json::parse(file);
    ASSERT_TRUE(settings.contains("bindings"));
    // Comparing with an empty list, not just its size, prints the offending warnings on a failure.
    EXPECT_EQ(warningsWhile(settings["bindings"]), std::vector<std::string>{});
    EXPECT_TRUE(settings["bindings"].contains("mouse"));
    EXPECT_TRUE(settings["bindings"].contains("gamepad"));
}

TEST(SdlInputDevice, a_mouse_binding_works_while_the_view_has_the_mouse) {
    const auto bindings = nlohmann::json::parse(R"({"mouse": {"reload": ["Wheel Up"], "next-weapon": ["X1"]}})");
    SdlInputDevice device(&bindings);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 1;
    device.handle(wheel);
    EXPECT_FALSE(polled(device).held(InputButton::reload)) << "over the UI the wheel only scrolls";
    device.setPointerCaptured(true);
    device.handle(wheel);
    const InputState state = polled(device);
    EXPECT_TRUE(state.held(InputButton::reload));
    // Binding next-weapon to X1 takes the wheel away from it, so the notch that triggers reload
    // must not change the weapon too.
    EXPECT_FALSE(state.held(InputButton::nextWeapon)) << "the wheel no longer cycles weapons";
    EXPECT_TRUE(state.keyboardMouseUsed());
    device.setPointerCaptured(false);
}

TEST(SdlInputDevice, fingers_become_touch_points_in_pixels_from_the_bottom_left) {
    SdlInputDevice device;
    device.setSurfaceSize(800, 600);
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 3;
    e.tfinger.x = 0.25f;
    e.tfinger.y = 0.75f;
    device.handle(e);
    InputState state = polled(device);
    ASSERT_EQ(state.touchPointCount(), 1);
    EXPECT_EQ(state.touch(0).id, 3);
    EXPECT_EQ(state.touch(0).phase, TouchPhase::began);
    EXPECT_EQ(state.touch(0).position, (Vec2{200.0f, 150.0f}));
    EXPECT_FALSE(state.keyboardMouseUsed()) << "a finger is not the mouse";

    // Motion and lift both arrive before the next poll and merge into one touch point: it has
    // already ended, yet its delta keeps the movement, 0.5 * 800 - 200 = 200 pixels.
    e.type = SDL_FINGERMOTION;
    e.tfinger.x = 0.5f;
    device.handle(e);
    e.type = SDL_FINGERUP;
    device.handle(e);
    state = polled(device);
    ASSERT_EQ(state.touchPointCount(), 1);
    EXPECT_EQ(state.touch(0).phase, TouchPhase::ended);
    EXPECT_EQ(state.touch(0).delta, (Vec2{200.0f, 0.0f}));
    // An ended touch is reported for one frame and then dropped.
    EXPECT_EQ(polled(device).touchPointCount(), 0);
}

} // namespace
} // namespace platform
