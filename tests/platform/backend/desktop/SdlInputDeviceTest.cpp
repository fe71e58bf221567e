#include "platform/backend/desktop/SdlInputDevice.hpp"
#include "platform/core/Log.hpp"

#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace platform {
namespace {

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
    EXPECT_FALSE(tapped(device, SDL_SCANCODE_J, InputButton::jump));
}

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
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("bindings.keys.jump: \"Nokey\" is not a key name"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("bindings.keys.reload: expected a list"), std::string::npos) << warnings[1];
    EXPECT_NE(warnings[2].find("bindings.keys.sneeze: no input of that name"), std::string::npos) << warnings[2];
}

} // namespace
} // namespace platform
