#pragma once
// The player's thirst on the screen (the hub colours it by vitalTextColor).

#include "kit/NumberReadout.hpp"

namespace kit {

class ThirstReadout final : public NumberReadout {
public:
    ThirstReadout() : NumberReadout("Thirst: ", 0.20F) {}

    static void reflect(platform::TypeBuilder<ThirstReadout>& t);
};

} // namespace kit
