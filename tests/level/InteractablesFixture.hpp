#pragma once
// A world for the level's props as they ship: physics, sound on the null device, every type of the
// game, an in-memory store, and the content library with the game's models, so tests place the
// real templates. Frames are one fixed step long.

#include "GameModels.hpp"
#include "ShippedGame.hpp"

#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/data/Content.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/scene/World.hpp"
#include "platform/store/KeyStore.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace interactables_test {

using platform::GameObject;
using platform::Vec3;

class PropsTest : public ::testing::Test {
protected:
    static constexpr float kDt = 0.02F;

    PropsTest() {
        world.clock().setFixedDeltaTime(kDt);
        platform::test::placeGameModels(library);
        for (const char* clip : {"drawer_open", "drawer_close", "door_open", "door_close", "click_dry", "weapon_ready",
                                 "explosion", "bat_hit", "cash"}) {
            audio.addClip(platform::AudioClip(clip, std::vector<float>(4410, 0.25F)));
        }
    }

    /// The clips of the one-shot sounds playing now, oldest first.
    std::vector<std::string> oneShots() const {
        std::vector<std::string> out;
        for (const GameObject* root : world.roots()) {
            if (root->name() == "One shot audio") {
                if (const auto* source = root->get<platform::AudioSource>(); source != nullptr && source->isPlaying()) {
                    out.push_back(source->clip.name);
                }
            }
        }
        return out;
    }

    void frame() { world.step(kDt); }
    void run(float seconds) {
        const int frames = static_cast<int>(std::lround(seconds / kDt));
        for (int i = 0; i < frames; ++i) {
            frame();
        }
    }
    /// A copy of content/templates/`name`.json at `position`; fails the test when it does not load.
    GameObject& place(const std::string& name, Vec3 position = Vec3{0.0F}) {
        platform::ContentError error;
        GameObject* proto = library.prototype(world, name, error);
        EXPECT_NE(proto, nullptr) << name << ": " << error.text();
        if (proto == nullptr) {
            return world.createObject("missing " + name);
        }
        return world.instantiate(*proto, position, platform::Quat{1.0F, 0.0F, 0.0F, 0.0F});
    }
    GameObject& object(const std::string& name, Vec3 position) {
        GameObject& go = world.createObject(name);
        go.transform().setPosition(position);
        return go;
    }
    /// A kinematic body with a sphere: walks into triggers as the player's colliders do.
    /// A body that walks into things; `trigger`: a trigger volume itself, as the player's body is.
    GameObject& walker(const std::string& tag, Vec3 position, bool trigger = false) {
        GameObject& go = object("Walker " + tag, position);
        go.setTag(tag);
        go.add<platform::Rigidbody>().setKinematic(true);
        auto& sphere = go.add<platform::SphereCollider>();
        sphere.setRadius(0.3F);
        sphere.setTrigger(trigger);
        return go;
    }
    static GameObject* child(GameObject& root, const std::string& path) {
        platform::Transform* t = root.transform().find(path);
        return t != nullptr ? &t->gameObject() : nullptr;
    }

    std::unique_ptr<platform::KeyStore> store = platform::makeMemoryStore();
    platform::World world{platform::WorldConfig{11, &game_test::allGameTypes(), store.get()}};
    platform::PhysicsSystem& physics = world.addSystem(std::make_unique<platform::PhysicsSystem>());
    platform::RenderSystem& render = world.addSystem(std::make_unique<platform::RenderSystem>());
    platform::AudioSystem& audio = world.addSystem(
        std::make_unique<platform::AudioSystem>(platform::makeNullAudioDevice(), platform::AudioSystemConfig{false}));
    platform::ContentLibrary library{ESCAPADE_SOURCE_DIR "/content", game_test::allGameTypes()};
};

} // namespace interactables_test
