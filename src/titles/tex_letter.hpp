#pragma once
// A floating letter sprite: a random letter of the alphabet that bobs up and down at its own pace.
// The letter is the material's texture from `tex`, or the object's 3D text when it has one.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

#include <string>
#include <vector>

namespace game {

class tex_letter final : public platform::Behaviour {
public:
    /// The letters' textures, A to Z.
    std::vector<std::string> tex;
    /// Which letter it shows (0 to 25).
    int name = 0;
    platform::Vec3 pos{0.0f};
    float rand = 1.0f;
    float t = 0.0f;

    void start() override;
    void update() override;

    static void reflect(platform::TypeBuilder<tex_letter>& t);
};

} // namespace game
