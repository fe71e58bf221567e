// Any bytes as a scene file, with every component type the game registers and the shipped
// templates: the loader makes the scene or reports an error, and leaves nothing behind either way.
// A navigation block in the scene's settings is built over a small floor as the scene would be.

#include "FuzzSupport.hpp"

#include "app/RegisterTypes.hpp"
#include "platform/core/Paths.hpp"
#include "platform/data/Content.hpp"
#include "platform/data/JsonText.hpp"
#include "platform/nav/NavBuild.hpp"
#include "platform/nav/NavSystem.hpp"
#include "platform/scene/World.hpp"

#include <cstdlib>
#include <vector>

namespace {

platform::TypeRegistry& types() {
    static platform::TypeRegistry registry = [] {
        platform::TypeRegistry r;
        escapade::registerAllTypes(r);
        return r;
    }();
    return registry;
}

void buildNavigation(const nlohmann::json& document) {
    const auto settings = document.find("settings");
    if (settings == document.end() || !settings->is_object() || !settings->contains("navigation")) {
        return;
    }
    const platform::nav::NavBuildSettings build = platform::NavSystem::readNavSettings(&(*settings)["navigation"]);
    platform::nav::NavGeometry floor;
    floor.addBox(platform::Vec3{0.0f, -0.5f, 0.0f}, platform::Vec3{10.0f, 0.5f, 10.0f});
    const platform::nav::NavBuildResult result = platform::nav::buildNavMesh(floor, build);
    static_cast<void>(result.ok());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    types();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::JsonTextError problem;
    const std::optional<nlohmann::json> document = platform::parseJsonText(fuzz::text(data, size), problem);
    if (!document) {
        return 0;
    }
    // A fresh library and world each time: templates are read from the content folder again.
    platform::ContentLibrary library(platform::contentDirectory(), types());
    platform::World world(platform::WorldConfig{1, &types(), nullptr});
    const std::size_t before = world.allObjects().size();
    std::vector<platform::GameObject*> roots;
    platform::ContentError error;
    if (!library.loadScene(world, *document, "fuzz.json", roots, error)) {
        if (error.message.empty() || world.allObjects().size() != before) {
            std::abort(); // a failed load says why and leaves nothing of the scene
        }
        return 0;
    }
    buildNavigation(*document);
    return 0;
}
