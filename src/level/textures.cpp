/*
 * Sets a random one of three textures on the object's own mesh renderer whenever it is enabled, so
 * switching the object off and on may change its look.
 */
#include "level/textures.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/render/Renderers.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/World.hpp"

#include <array>

namespace game {

void textures::onEnable() {
    const std::array<const platform::AssetRef*, 3> choices = {&texture1, &texture2, &texture3};
    // The draw is 1 to 3 and is shifted to index 0 to 2.
    const platform::AssetRef& chosen = *choices[static_cast<std::size_t>(world().random().rangeInclusive(1, 3) - 1)];
    platform::MeshRenderer* renderer = gameObject().get<platform::MeshRenderer>();
    // There is no second draw: an empty choice leaves the material with the texture it had.
    if (renderer == nullptr || chosen.empty()) {
        return;
    }
    renderer->material().setTexture("_MainTex", chosen.name);
}

void textures::reflect(platform::TypeBuilder<textures>& t) {
    t.field("texture1", &textures::texture1)
        .field("texture2", &textures::texture2)
        .field("texture3", &textures::texture3);
}

} // namespace game
