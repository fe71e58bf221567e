/*
 * Loads the scene named in its data when its button operation runs; an empty name is reported by
 * validate and not tested again at the press.
 */
#include "menus/OpenScene.hpp"

#include "menus/MenuFlow.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"

namespace game {

void OpenScene::Open() {
    loadScene(world(), scene);
}

std::string OpenScene::validate() const {
    return scene.empty() ? "scene: expected the name of a scene to open" : std::string();
}

void OpenScene::reflect(platform::TypeBuilder<OpenScene>& t) {
    t.field("scene", &OpenScene::scene);
    t.operation("Open", &OpenScene::Open);
}

} // namespace game
