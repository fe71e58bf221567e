/*
 * Keeps one instance alive and, once a pause has been reported, asks the application to quit on
 * each update; nothing here clears forceExit, so coming back to the foreground does not cancel it.
 */
#include "menus/appquit.hpp"

#include "menus/MenuFlow.hpp"
#include "platform/app/AppServices.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"

namespace game {

void appquit::awake() {
    world().keepSingleInstance(appquitonpause, gameObject());
}

void appquit::onApplicationPause(bool paused) {
    if (paused) {
        forceExit = true;
    }
}

void appquit::update() {
    if (!forceExit) {
        return;
    }
    if (platform::AppServices* app = appServices(world())) {
        app->quit();
    }
}

void appquit::reflect(platform::TypeBuilder<appquit>& t) {
    t.field("forceExit", &appquit::forceExit);
}

} // namespace game
