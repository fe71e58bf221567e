#pragma once
// The player's health on the screen (the hub colours it by healthTextColor).

#include "kit/NumberReadout.hpp"

namespace kit {

class HealthReadout final : public NumberReadout {
public:
    HealthReadout() : NumberReadout("Health: ", 0.08F) {}

    static void reflect(platform::TypeBuilder<HealthReadout>& t);
};

} // namespace kit
