#pragma once
// A small world for the menu screens' tests: the game's test world with the menu types registered,
// and helpers that call a screen's button operations by name, as a button does.

#include "GameTestWorld.hpp"

#include "menus/MenuTypes.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/scene/TypeInfo.hpp"
#include "platform/scene/World.hpp"
#include "platform/store/KeyStore.hpp"
#include "state/ProgressKeys.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace menus_test {

inline void registerMenuTestTypes(platform::TypeRegistry& types) {
    platform::registerAudioTypes(types);
    game::registerMenuTypes(types);
}

inline platform::TypeRegistry menuTypes() {
    platform::TypeRegistry types;
    registerMenuTestTypes(types);
    return types;
}

struct MenuWorld : game_test::GameWorld {
    /// The menu types, and the game's scenes each loading empty, so that the screens' loads go through.
    MenuWorld() : GameWorld(1) {
        registerMenuTestTypes(types);
        world.scenes().setBuildOrder({"Main", "Menu", "Levels", "Level2", "Level3", "Level4", "Level5", "Level6",
                                      "Weapons", "Weapons2", "Loading", "park", "housefirst", "house1", "super", "gym",
                                      "mansion"});
        world.scenes().setLoader([](platform::World&, const std::string&, std::vector<platform::GameObject*>&,
                                    std::string&) { return true; });
    }
    const std::string& scene() const { return world.scenes().activeSceneName(); }

    /// A new object with a component of the registered type `type`.
    template <typename T>
    T& make(std::string_view type, std::string name = "Screen") {
        platform::GameObject& o = world.createObject(std::move(name));
        return static_cast<T&>(world.add(o, *types.find(type)));
    }
    /// Runs a button operation ("Type.Operation") on `object`; fails the test when there is none.
    void press(platform::GameObject& object, std::string_view type, std::string_view operation) {
        ASSERT_TRUE(world.callOperation(object, type, operation)) << type << "." << operation;
    }
};

} // namespace menus_test
