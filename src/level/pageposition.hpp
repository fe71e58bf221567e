#pragma once
// Puts the level's page at one of its three hiding places, chosen at random when the level starts,
// lying flat. The places are world positions; each map gives its own three spots on its floors
// (a page in the air or under the ground could be neither seen nor taken); a page without them
// uses the three default spots.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

#include <array>
#include <vector>

namespace game {

class pageposition final : public platform::Behaviour {
public:
    static constexpr std::array<platform::Vec3, 3> kPlaces = {platform::Vec3{24.105F, 11.374F, 0.0F},
                                                              platform::Vec3{-12.56F, -15.94F, 0.0F},
                                                              platform::Vec3{7.49F, 1.97F, -12.75F}};
    static constexpr platform::Vec3 kEuler{90.0F, 270.0F, 0.0F};

    /// The hiding places (scene data); an empty list leaves the page where it was placed.
    std::vector<platform::Vec3> places{kPlaces.begin(), kPlaces.end()};

    void start() override;

    static void reflect(platform::TypeBuilder<pageposition>& t);
};

} // namespace game
