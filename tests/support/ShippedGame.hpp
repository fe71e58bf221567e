#pragma once
// The game as it ships, for the tests and benchmarks that load its scenes and templates: every type
// the program registers, built once, and a world run as the program runs it headless.

#include "GameModels.hpp"

#include "app/RegisterTypes.hpp"
#include "platform/data/Content.hpp"
#include "platform/scene/TypeInfo.hpp"
#include "platform/scene/World.hpp"
#include "platform/store/KeyStore.hpp"

#include <cstdint>
#include <memory>

namespace game_test {

inline platform::TypeRegistry& allGameTypes() {
    static platform::TypeRegistry types = [] {
        platform::TypeRegistry t;
        escapade::registerAllTypes(t);
        return t;
    }();
    return types;
}

/// A world with the program's systems, loading scenes from the game's content with its models
/// placed, and the store set for day `level` on map `map`.
struct ShippedWorld {
    std::unique_ptr<platform::KeyStore> store = platform::makeMemoryStore();
    platform::World world;
    platform::ContentLibrary library{ESCAPADE_SOURCE_DIR "/content", allGameTypes()};

    ShippedWorld(std::uint64_t seed, int map, int level)
        : world(platform::WorldConfig{.seed = seed, .types = &allGameTypes(), .store = store.get()}) {
        escapade::installSystems(world, false);
        platform::test::placeGameModels(library);
        world.scenes().setLoader(library.sceneLoader());
        store->setInt("Level", level);
        store->setInt("Map", map);
    }
};

} // namespace game_test
