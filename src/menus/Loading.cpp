/*
 * Waits out the loading screen in a routine, then picks the next scene from the stored keys.
 */
#include "menus/Loading.hpp"

#include "menus/MenuFlow.hpp"
#include "platform/core/Log.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"
#include "state/ProgressKeys.hpp"

namespace game {

void Loading::start() {
    startRoutine("delay", delay());
}

platform::Routine Loading::delay() {
    co_await platform::seconds(kWait);
    Begin();
}

void Loading::Begin() {
    const platform::KeyStore& store = world().store();
    const std::int32_t stored = readKey(store, keys::Map);
    const auto map = validMap(stored);
    // Tested before ExitMenu, so an invalid map holds back the return to the menu as well; it also
    // keeps the index into kMapScenes in range.
    if (!map) {
        platform::log::debug("loading screen: stored map {} is not 0 to 5; staying", stored);
        return;
    }
    loadScene(world(), readKey(store, keys::ExitMenu) == 1 ? kMenuScene : kMapScenes[static_cast<std::size_t>(*map)]);
}

void Loading::reflect(platform::TypeBuilder<Loading>& t) {
    t.operation("Begin", &Loading::Begin);
}

} // namespace game
