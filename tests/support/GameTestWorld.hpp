#pragma once
// A small world for the game's components (the level run, its read-outs and waves): an in-memory
// store, a fixed frame time and helpers to make objects and templates.

#include "platform/data/FieldTraits.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/TypeInfo.hpp"
#include "platform/scene/World.hpp"
#include "platform/store/KeyStore.hpp"
#include "state/ProgressKeys.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace game_test {

inline constexpr float kDt = 1.0F / 60.0F;

struct GameWorld {
    platform::TypeRegistry types;
    std::unique_ptr<platform::KeyStore> store = platform::makeMemoryStore();
    platform::World world;

    explicit GameWorld(std::uint64_t seed = 7) : world{platform::WorldConfig{seed, &types, store.get()}} {}

    std::int32_t key(std::string_view k) const { return store->getInt(k); }
    void set(std::string_view k, std::int32_t v) { store->setInt(k, v); }
    void frame() { world.step(kDt); }
    /// Steps whole frames until `seconds` of game time have passed.
    void run(float seconds) {
        const int frames = static_cast<int>(seconds / kDt + 0.5F);
        for (int i = 0; i < frames; ++i) {
            frame();
        }
    }
    platform::GameObject& object(std::string name) { return world.createObject(std::move(name)); }
    platform::GameObject& inactive(std::string name) {
        platform::GameObject& o = world.createObject(std::move(name));
        o.setActive(false);
        return o;
    }
    platform::GameObject& prototype(std::string name) {
        return world.createObject(std::move(name), &world.prototypeRoot());
    }
    static platform::TemplateRef templateOf(platform::GameObject& proto) {
        return platform::TemplateRef{proto.name(), platform::Handle<platform::GameObject>(&proto)};
    }
};

} // namespace game_test
