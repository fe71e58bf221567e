#pragma once
// Loading a scene in a test the way a scene load does: every object made and filled in first,
// then the creation hooks of the roots in file order. (Systems' sceneCreated is not run.)

#include "platform/data/Content.hpp"
#include "platform/scene/World.hpp"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace platform::test {

/// The scene `name` of the library's folder. False, with the loader's message in `error`, when it
/// does not load. `created` runs between making the objects and waking them (where a scene load
/// runs the systems' sceneCreated).
inline bool loadSceneFile(World& world, ContentLibrary& library, const std::string& name, std::string* error = nullptr,
                          const std::function<void(const std::vector<GameObject*>&)>& created = {}) {
    std::vector<GameObject*> made;
    ContentError e;
    if (!library.loadScene(world, name, made, e)) {
        if (error != nullptr) {
            *error = e.text();
        }
        return false;
    }
    if (created) {
        created(made);
    }
    for (GameObject* r : made) {
        world.wake(*r);
    }
    return true;
}

/// A scene given as JSON text, with the types of `types`.
inline bool loadSceneText(World& world, const TypeRegistry& types, const std::string& json,
                          std::string* error = nullptr) {
    ContentLibrary library(".", types);
    std::vector<GameObject*> made;
    ContentError e;
    if (!library.loadScene(world, nlohmann::json::parse(json), "test", made, e)) {
        if (error != nullptr) {
            *error = e.text();
        }
        return false;
    }
    for (GameObject* r : made) {
        world.wake(*r);
    }
    return true;
}

} // namespace platform::test
