#include "kit/InGameMenu.hpp"

#include "kit/InputMapper.hpp"
#include "kit/NumberReadout.hpp"
#include "kit/PlayerLink.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/Gui.hpp"

#include <fmt/format.h>

namespace kit {

void InGameMenu::awake() {
    if (!playerObj) {
        if (PlayerLink* link = world().findObjectOfType<PlayerLink>()) {
            playerObj = &link->gameObject();
            mPlayer = link;
        }
    }
}

void InGameMenu::onEnable() {
    // The hub stops the clock right after it opens the menu: remember the speed to go back to.
    const float scale = world().clock().timeScale();
    mResumeScale = scale > 0.0F ? scale : 1.0F;
    if (platform::InputSystem* input = world().system<platform::InputSystem>()) {
        input->setPointerCaptureWanted(false);
    }
}

void InGameMenu::onDisable() {
    if (platform::InputSystem* input = world().system<platform::InputSystem>()) {
        input->setPointerCaptureWanted(playerReadsInput(world()));
    }
}

PlayerLink* InGameMenu::player() {
    // Found once, on the object the menu names (which scene data or a test may set after awake).
    if (!mPlayer) {
        const platform::GameObject* p = playerObj.get();
        mPlayer = p != nullptr ? p->get<PlayerLink>() : nullptr;
    }
    return mPlayer.get();
}

void InGameMenu::onGUI() {
    if (restarting) {
        return;
    }
    const platform::Screen screen = currentScreen(world());
    const float x = (static_cast<float>(screen.width) - buttonSize.x) * 0.5F;
    const float top = (static_cast<float>(screen.height) - (2.0F * buttonSize.y + buttonGap)) * 0.5F;
    if (platform::gui::button({x, top, buttonSize.x, buttonSize.y}, resumeLabel)) {
        resume();
    } else if (platform::gui::button({x, top + buttonSize.y + buttonGap, buttonSize.x, buttonSize.y}, restartLabel)) {
        restart();
    }
}

void InGameMenu::resume() {
    if (!enabled()) {
        return;
    }
    setEnabled(false);
    world().clock().setTimeScale(mResumeScale);
}

void InGameMenu::restart() {
    if (restarting) {
        return;
    }
    restarting = true;
    if (PlayerLink* p = player()) {
        p->RestartMap();
    }
    // Without a hub (or one that left the game paused) the wait below would never end.
    if (world().clock().timeScale() <= 0.0F) {
        world().clock().setTimeScale(1.0F);
    }
    setEnabled(false);
    startRoutine("reload", reloadScene());
}

platform::Routine InGameMenu::reloadScene() {
    if (reloadDelay > 0.0F) {
        co_await platform::seconds(reloadDelay);
    }
    platform::SceneManager& scenes = world().scenes();
    if (scenes.activeSceneName().empty()) {
        restarting = false; // nothing to load: the menu can be used again
        co_return;
    }
    // The load replaces this menu with the scene's fresh one.
    scenes.loadScene(scenes.activeSceneName());
}

void InGameMenu::reflect(platform::TypeBuilder<InGameMenu>& t) {
    t.field("playerObj", &InGameMenu::playerObj)
        .field("resumeLabel", &InGameMenu::resumeLabel)
        .field("restartLabel", &InGameMenu::restartLabel)
        .field("buttonSize", &InGameMenu::buttonSize)
        .field("buttonGap", &InGameMenu::buttonGap)
        .field("reloadDelay", &InGameMenu::reloadDelay)
        .field("restarting", &InGameMenu::restarting);
    t.operation("Resume", &InGameMenu::resume);
    t.operation("Restart", &InGameMenu::restart);
}

std::string InGameMenu::validate() const {
    if (buttonSize.x <= 0.0F || buttonSize.y <= 0.0F) {
        return fmt::format("buttonSize: expected a positive width and height, got [{}, {}]", buttonSize.x,
                           buttonSize.y);
    }
    if (reloadDelay < 0.0F) {
        return fmt::format("reloadDelay: expected 0 or more seconds, got {}", reloadDelay);
    }
    return {};
}

} // namespace kit
