#pragma once
// What the benchmarks of the whole game share with its tests: the program's types and a world that
// loads the game's content as the program does.

#include "ShippedGame.hpp"

namespace bench {

inline platform::TypeRegistry& gameTypes() {
    return game_test::allGameTypes();
}

using GameWorld = game_test::ShippedWorld;

} // namespace bench
