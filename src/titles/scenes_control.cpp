/*
 * Draws a centred column of buttons, and a click on button i loads scene i + 1, since position 0
 * is the selection screen itself.
 */
#include "titles/scenes_control.hpp"

#include "kit/NumberReadout.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/Gui.hpp"

#include <array>

namespace game {

void scenes_control::onGUI() {
    static constexpr std::array<const char*, 5> kLabels{"scene 1", "scene 2", "scene 3", "scene 4", "scene 5"};
    // Half the button width is 50, so a screen 800 wide gives x = 350.
    const float x = static_cast<float>(kit::currentScreen(world()).width) / 2.0f - 50.0f;
    for (int i = 0; i < 5; ++i) {
        if (platform::gui::button({x, 50.0f * static_cast<float>(i + 1), 100.0f, 20.0f},
                                  kLabels[static_cast<std::size_t>(i)])) {
            world().scenes().loadScene(i + 1);
        }
    }
}

void scenes_control::reflect(platform::TypeBuilder<scenes_control>& /*t*/) {}

} // namespace game
