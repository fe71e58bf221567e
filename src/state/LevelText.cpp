/*
 * Turns stored level and map numbers into display parts, accepting any int32 input.
 */
#include "state/LevelText.hpp"

#include <algorithm>
#include <array>
#include <limits>

namespace game {

std::int32_t dayOfMap(std::int32_t level, std::int32_t map) {
    // Computed in 64 bits because 10 × map can leave the int32 range; the clamp then keeps the
    // narrowing cast exact.
    const std::int64_t day = static_cast<std::int64_t>(level) - 10 * static_cast<std::int64_t>(map);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(day, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

std::string_view mapWord(std::int32_t map) {
    static constexpr std::array<std::string_view, 6> kWords = {" PARK",        " GRANDPA", " GRANDMA",
                                                               " SUPERMARKET", " CLUB",    " MANSION"};
    // Tested while still signed, since the cast below would turn -1 into a huge index.
    if (map < 0 || map >= static_cast<std::int32_t>(kWords.size())) {
        return {};
    }
    return kWords[static_cast<std::size_t>(map)];
}

} // namespace game
