/*
 * Draws the message as one wide button and destroys the object that carries it when the button is
 * clicked.
 */
#include "platform/app/ProgressNotice.hpp"

#include "platform/scene/World.hpp"
#include "platform/ui/Gui.hpp"
#include "platform/ui/UiSystem.hpp"

#include <algorithm>

namespace platform {

void ProgressNotice::onGUI() {
    const UiSystem* ui = world().system<UiSystem>();
    // Without a UiSystem the width is taken as 1280, which gives a button 1248 wide between the
    // margins.
    const float width = ui != nullptr ? static_cast<float>(ui->screenWidth()) : 1280.0f;
    constexpr float kMargin = 16.0f;
    constexpr float kHeight = 48.0f;
    if (gui::button({kMargin, kMargin, std::max(kHeight, width - 2.0f * kMargin), kHeight}, text)) {
        world().destroy(gameObject());
    }
}

ProgressNotice& showProgressNotice(World& world, std::string text) {
    GameObject& object = world.createObject(ProgressNotice::kObjectName);
    ProgressNotice& notice = world.add<ProgressNotice>(object);
    notice.text = std::move(text);
    return notice;
}

} // namespace platform
