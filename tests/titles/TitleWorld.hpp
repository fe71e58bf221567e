/*
 * Gives a title test one world to drive by hand: it adds components with make, advances time with
 * step or seconds, and then reads the components, the UI or the recorded loads. The title
 * components keep some of their state in static fields, which outlive a world, so both constructor
 * and destructor call resetSharedValues. Members are built in declaration order, so the registry
 * comes before the world that takes its address, and the systems come after it.
 */
#pragma once
// A small world for the title components: their types, input, physics, rendering and the UI (for
// the immediate-GUI buttons), seeded, with scene loads recorded instead of run. Frames are 1/60 s.

#include "platform/data/Reflect.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/input/InputTypes.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/UiTypes.hpp"
#include "titles/TitleShared.hpp"
#include "titles/TitleTypes.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace titles_test {

inline constexpr float kDt = 1.0f / 60.0f;

inline platform::TypeRegistry titleTypes() {
    platform::TypeRegistry types;
    platform::registerPhysicsTypes(types);
    platform::registerRenderTypes(types);
    platform::registerUiTypes(types);
    platform::registerInputTypes(types);
    game::registerTitleTypes(types);
    return types;
}

struct TitleWorld {
    platform::TypeRegistry types = titleTypes();
    // The last value is the store: title tests run without one.
    platform::World world{platform::WorldConfig{11, &types, nullptr}};
    platform::InputSystem& input = world.addSystem(std::make_unique<platform::InputSystem>());
    platform::PhysicsSystem& physics = world.addSystem(std::make_unique<platform::PhysicsSystem>());
    platform::RenderSystem& render = world.addSystem(std::make_unique<platform::RenderSystem>());
    platform::UiSystem& ui = world.addSystem(std::make_unique<platform::UiSystem>(world));
    /// Scene names (or "#N" for build positions) asked for, in order.
    std::vector<std::string> loads;

    TitleWorld() {
        game::titles::resetSharedValues();
        // Order matters: a scene asked for by position is looked up here, so 0 is the selection
        // and 1 to 5 are the titles.
        world.scenes().setBuildOrder({"TitleSelect", "Title1", "Title2", "Title3", "Title4", "Title5", "Main"});
        world.scenes().setLoader(
            [this](platform::World&, const std::string& name, std::vector<platform::GameObject*>&, std::string&) {
                // Returning true with no objects made reports a successful load. The lambda holds
                // this, so a TitleWorld must stay where it was built.
                loads.push_back(name);
                return true;
            });
    }
    ~TitleWorld() { game::titles::resetSharedValues(); }

    template <typename T>
    T& make(const std::string& name = "Object", platform::Vec3 position = platform::Vec3{0.0f}) {
        platform::GameObject& o = world.createObject(name);
        // Placed before the component is added, so the component finds its position already set.
        o.transform().setPosition(position);
        return o.add<T>();
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.step(kDt);
        }
    }
    // Rounds to the nearest frame, so that a quotient just under a whole number does not lose one:
    // 2.9 s gives 174 frames. A negative time gives no frames.
    void seconds(float s) { step(static_cast<int>(s / kDt + 0.5f)); }
};

} // namespace titles_test
