#pragma once
// The player's hunger on the screen (the hub colours it by vitalTextColor).

#include "kit/NumberReadout.hpp"

namespace kit {

class HungerReadout final : public NumberReadout {
public:
    HungerReadout() : NumberReadout("Hunger: ", 0.14F) {}

    static void reflect(platform::TypeBuilder<HungerReadout>& t);
};

} // namespace kit
