#pragma once
// A small scene built in code for the runner and headless tests: "Room" holds an inactive
// counter, an active one with a child, and a probe near the origin; "Broken" never loads.

#include "platform/app/DemoBehaviours.hpp"
#include "platform/app/SceneList.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/TypeInfo.hpp"
#include "platform/scene/World.hpp"

#include <string>
#include <vector>

namespace app_test {

inline platform::TypeRegistry demoTypes() {
    platform::TypeRegistry types;
    platform::registerDemoBehaviours(types);
    return types;
}

inline const platform::SceneList kRoomScenes{{"Room", "Broken"}, {}, {}};

inline bool loadRoom(platform::World& world, const std::string& name, std::vector<platform::GameObject*>& roots,
                     std::string& error) {
    if (name == "Broken") {
        error = "broken on purpose";
        return false;
    }
    const platform::TypeInfo& counterType = *world.types().find("DemoCounter");
    platform::GameObject& hidden = world.createDormant("Hidden", nullptr);
    hidden.setActive(false);
    static_cast<platform::DemoCounter&>(world.add(hidden, counterType)).interval = 5.0f;
    platform::GameObject& counter = world.createDormant("Counter", nullptr);
    counter.transform().setLocalPosition({1.0f, 2.0f, 3.0f});
    world.add(counter, counterType);
    platform::GameObject& marker = world.createDormant("Marker", &counter.transform());
    marker.transform().setLocalPosition({0.0f, 0.5f, -1.25f});
    platform::GameObject& probe = world.createDormant("Probe", nullptr);
    probe.transform().setLocalPosition({-0.0004f, 1.23456f, -2.5f});
    roots = {&hidden, &counter, &probe};
    return true;
}

} // namespace app_test
