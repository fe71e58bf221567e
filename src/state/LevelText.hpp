#pragma once
// Words and numbers the level's texts share: the day of a story level within its map and the
// map's word (" PARK", " GRANDPA", ...).

#include <cstdint>
#include <string_view>

namespace game {

/// "Level" − 10 × "Map", saturated to the int32 range (both are stored keys).
std::int32_t dayOfMap(std::int32_t level, std::int32_t map);
/// The map's word with its leading space; empty for a map outside 0 to 5.
std::string_view mapWord(std::int32_t map);

} // namespace game
