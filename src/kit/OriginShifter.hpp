#pragma once
// Keeps far-travelling players near the world's origin, where float positions are precise. The
// game's maps are a few hundred metres across, well inside that precision, so it does nothing;
// it is kept because the player hub looks it up.

#include "platform/scene/Behaviour.hpp"

namespace platform {
template <typename T>
class TypeBuilder;
}

namespace kit {

class OriginShifter : public platform::Behaviour {
public:
    /// Distance from the origin (m) at which a shift would be worth it.
    float threshold = 5000.0f;

    static void reflect(platform::TypeBuilder<OriginShifter>& t);
};

} // namespace kit
