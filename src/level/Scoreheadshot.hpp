#pragma once
// A floating "HEADSHOT +n" in the world: each time its object becomes active it books its amount (see
// ScoreBooking.hpp). Kill and break rewards activate it.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

#include <cstdint>

namespace game {

class Scoreheadshot final : public platform::Behaviour {
public:
    /// The amount booked.
    std::int32_t score = 0;
    /// The "Weapon" taken when booking.
    std::int32_t weapon = 0;

    void onEnable() override;

    static void reflect(platform::TypeBuilder<Scoreheadshot>& t);
};

} // namespace game
