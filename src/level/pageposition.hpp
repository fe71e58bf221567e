#pragma once
// Puts the level's page at one of its three hiding places, chosen at random when the level starts.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

#include <array>

namespace game {

class pageposition final : public platform::Behaviour {
public:
    static constexpr std::array<platform::Vec3, 3> kPlaces = {platform::Vec3{24.105F, 11.374F, 0.0F},
                                                              platform::Vec3{-12.56F, -15.94F, 0.0F},
                                                              platform::Vec3{7.49F, 1.97F, -12.75F}};
    static constexpr platform::Vec3 kEuler{90.0F, 270.0F, 0.0F};

    void start() override;

    static void reflect(platform::TypeBuilder<pageposition>& t);
};

} // namespace game
