#pragma once
// What the benchmarks of the whole game share: every type the program registers, and the game's
// models placed as the program places them (the same helper the tests use).

#include "GameModels.hpp"

#include "app/RegisterTypes.hpp"
#include "platform/data/Content.hpp"
#include "platform/scene/TypeInfo.hpp"
#include "platform/scene/World.hpp"
#include "platform/store/KeyStore.hpp"

#include <cstdint>
#include <memory>

namespace bench {

inline platform::TypeRegistry& gameTypes() {
    static platform::TypeRegistry t = [] {
        platform::TypeRegistry r;
        escapade::registerAllTypes(r);
        return r;
    }();
    return t;
}

/// A world as the program runs it headless, loading scenes from the game's content, with the
/// store set for day `level` on map `map`.
struct GameWorld {
    std::unique_ptr<platform::KeyStore> store = platform::makeMemoryStore();
    platform::World world;
    platform::ContentLibrary library{ESCAPADE_SOURCE_DIR "/content", gameTypes()};

    GameWorld(std::uint64_t seed, int map, int level)
        : world(platform::WorldConfig{.seed = seed, .types = &gameTypes(), .store = store.get()}) {
        escapade::installSystems(world, false);
        platform::test::placeGameModels(library);
        world.scenes().setLoader(library.sceneLoader());
        store->setInt("Level", level);
        store->setInt("Map", map);
    }
};

} // namespace bench
