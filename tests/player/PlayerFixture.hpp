/*
 * Builds a small level around the player from a JSON scene and gives tests the means to drive and
 * inspect it. A test calls load once, then scripts input or calls the player directly, moves time
 * on with steps or seconds, and reads the result from the objects. Time stands still between those
 * calls, so what a direct call does at once can be told apart from what needs frames. The helpers
 * that look up the player, its weapon or scene objects work only after load has succeeded.
 */
#pragma once
// The game's player rig as it ships (content/templates/player.json) on a floor, with the level's
// objects the hub refers to: the lose and pause panels, the health and pee bars, the bullet-time
// icons, the five Vornas, an attacker in front of the player and one behind it, a pee stream and
// a usable first-aid kit. Steps at a fixed dt with a fixed seed.

#include "../kit/PlayerTemplateTypes.hpp"
#include "GameModels.hpp"

#include "player/FPSPlayer.hpp"
#include "player/VisibleBody.hpp"

#include "kit/ImpactEffects.hpp"
#include "kit/PlayerMotor.hpp"
#include "kit/WeaponInventory.hpp"
#include "kit/WeaponLink.hpp"

#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/data/Content.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/scene/World.hpp"
#include "platform/store/KeyStore.hpp"
#include "platform/ui/UiImage.hpp"
#include "platform/ui/UiSystem.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace game::test {

class PlayerFixture : public ::testing::Test {
protected:
    // Serves both as the fixed tick and as the frame length passed to the world, so one second is
    // 50 steps.
    static constexpr float kDt = 0.02F;

    /// Loads the scene; `playerOverrides` are extra FPSPlayer values; `underRoot` places the
    /// player below a root object, as a template copied with its root would be.
    void load(const nlohmann::json& playerOverrides = nlohmann::json::object(), bool underRoot = false) {
        world.clock().setFixedDeltaTime(kDt);
        platform::test::placeGameModels(library);
        // A value starting with # names the id of an object in the scene below, with the same
        // spelling and case; an id renamed there must be changed here too.
        nlohmann::json fields = {{"lose", "#lose"},         {"pausemenu", "#pausemenu"}, {"lifeplayerbar", "#lifebar"},
                                 {"bulletON", "#bulletOn"}, {"bulletOFF", "#bulletOff"}, {"vornas", "#vornas"},
                                 {"Vorna0", "#vorna0"},     {"Vorna1", "#vorna1"},       {"Vorna2", "#vorna2"},
                                 {"Vorna3", "#vorna3"},     {"Vorna4", "#vorna4"},       {"peeobj", "#pee"},
                                 {"peedown", "#peeDown"},   {"peebar", "#peebar"},       {"reloadbut", "#reloadbut"}};
        // Added last, so an override replaces a fixture value under the same key.
        for (const auto& [key, value] : playerOverrides.items()) {
            fields[key] = value;
        }
        // The floor box is one unit high and centred at −0.5, which puts its top at y = 0. The
        // attackers stand five units before and behind the player at the player's own height. The
        // player has to remain the last entry, because the code after the literal finds it by
        // position.
        nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
          {"id": "floor", "name": "Floor", "transform": {"position": [0, -0.5, 0]},
           "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]},
          {"id": "lose", "name": "Lose", "active": false},
          {"id": "pausemenu", "name": "PauseMenu", "active": false},
          {"id": "lifebar", "name": "LifeBar"},
          {"id": "lifefill", "name": "Fill", "parent": "lifebar", "components": [{"type": "UiImage"}]},
          {"id": "peebar", "name": "PeeBar"},
          {"id": "peefill", "name": "Fill", "parent": "peebar", "components": [{"type": "UiImage"}]},
          {"id": "bulletOn", "name": "BulletOn", "active": false},
          {"id": "bulletOff", "name": "BulletOff"},
          {"id": "reloadbut", "name": "ReloadButton"},
          {"id": "vornas", "name": "Vornas", "active": false},
          {"id": "vornasText", "name": "Count", "parent": "vornas", "components": [{"type": "ScreenText"}]},
          {"id": "vorna0", "name": "Vorna0", "active": false},
          {"id": "vorna1", "name": "Vorna1", "active": false},
          {"id": "vorna2", "name": "Vorna2", "active": false},
          {"id": "vorna3", "name": "Vorna3", "active": false},
          {"id": "vorna4", "name": "Vorna4", "active": false},
          {"id": "front", "name": "InFront", "transform": {"position": [0, 0.9, 5]}},
          {"id": "behind", "name": "Behind", "transform": {"position": [0, 0.9, -5]}},
          {"id": "pee", "name": "Pee", "components": [{"type": "ParticleEmitter", "playOnAwake": false}]},
          {"id": "peeStart", "name": "Start", "parent": "pee"},
          {"id": "peeDrops", "name": "Drops", "parent": "pee", "transform": {"position": [0, 0.2, 1]},
           "components": [{"type": "ParticleEmitter", "playOnAwake": false}]},
          {"id": "peeDown", "name": "PeeDown", "active": false},
          {"id": "kit", "name": "FirstAid", "transform": {"position": [0, 1.65, 1.6]},
           "components": [{"type": "BoxCollider", "size": [0.4, 0.4, 0.4]},
                          {"type": "HealthPickup", "healAmount": 10, "removeOnUse": false}]},
          {"id": "player", "template": "player", "transform": {"position": [0, 0.9, 0]}}
        ]})");
        // The pistol in hand, as a level hands it out.
        scene["objects"].back()["overrides"] = {
            {":FPSPlayer", fields},
            {"CameraParent/Main Camera/WeaponRig/M1911:WeaponBehavior", {{"haveWeapon", true}}}};
        if (underRoot) {
            // The root goes in after the player, which makes the player the last but one: hence
            // size() - 2. This must come after the overrides are set, since they use back() to
            // reach the player.
            scene["objects"].push_back({{"id", "root"}, {"name", "TemplateRoot"}});
            scene["objects"][scene["objects"].size() - 2]["parent"] = "root";
        }
        platform::ContentError error;
        std::vector<platform::GameObject*> made;
        // A failed ASSERT leaves only this method. In SetUp that also makes GoogleTest skip the
        // test body, but a test that calls load itself runs on with player still null.
        ASSERT_TRUE(library.loadScene(world, scene, "test", made, error)) << error.text();
        for (platform::GameObject* root : made) {
            world.wake(*root);
        }
        // Found by type and not among the roots, so it also works when the player sits below
        // another object.
        player = world.findObjectOfType<FPSPlayer>();
        ASSERT_NE(player, nullptr);
        // Runs one frame so that tests meet a rig that has already updated once; the clock
        // therefore isn't at zero when they begin.
        steps(1);
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            world.step(kDt);
        }
    }
    // Rounds to the nearest step: 2.1 / 0.02 may come out just under 105, and plain truncation
    // would then lose a frame. Times that aren't a multiple of the step are shifted a little, so
    // 0.125 s becomes 6 steps, or 0.12 s.
    void seconds(float s) { steps(static_cast<int>(s / kDt + 0.5F)); }
    /// One frame with the button down, then one with it up.
    void tap(platform::InputButton b) {
        input().hold(b, 0.0F);
        steps(2);
    }
    platform::ScriptInputDevice& input() { return inputSystem.script(); }
    platform::GameObject& object(const char* name) {
        platform::GameObject* o = world.find(name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    kit::WeaponLink& weapon() { return *player->weapon(); }
    platform::Animator& bodyAnimator() { return *object("VisibleBody").get<platform::Animator>(); }
    float barFill() {
        // Relies on the Fill image being the bar's first child in the scene.
        return world.find("LifeBar")->transform().child(0)->gameObject().get<platform::UiImage>()->fillAmount;
    }

    // Members are built in this order and destroyed in reverse, so the library outlives the world
    // loaded from it. Both are given the same type registry.
    platform::ContentLibrary library{ESCAPADE_SOURCE_DIR "/content", kit::test::playerTemplateTypes()};
    // The fixed seed makes random draws, such as the camera kick, repeat from run to run.
    platform::World world{platform::WorldConfig{.seed = 7, .types = &kit::test::playerTemplateTypes()}};
    // The world takes ownership of each system, and the reference kept here is for the tests' use.
    // The systems are added while the fixture is constructed, so they are there before load wakes
    // any object.
    platform::InputSystem& inputSystem = world.addSystem(std::make_unique<platform::InputSystem>());
    platform::PhysicsSystem& physics = world.addSystem(std::make_unique<platform::PhysicsSystem>());
    platform::UiSystem& ui = world.addSystem(std::make_unique<platform::UiSystem>(world));
    platform::AudioSystem& audio = world.addSystem(std::make_unique<platform::AudioSystem>());
    // Null until load finds the player in the world, which owns it.
    FPSPlayer* player = nullptr;
};

} // namespace game::test
