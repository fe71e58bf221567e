#pragma once
// Gives its object one of three looks: each time the object is enabled, one of the textures (chosen
// at random) becomes the main texture of its renderer's material. An unset texture is skipped.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

namespace game {

class textures final : public platform::Behaviour {
public:
    platform::AssetRef texture1;
    platform::AssetRef texture2;
    platform::AssetRef texture3;

    void onEnable() override;

    static void reflect(platform::TypeBuilder<textures>& t);
};

} // namespace game
