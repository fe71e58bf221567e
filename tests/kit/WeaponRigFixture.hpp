#pragma once
// A small player rig for the weapon tests: a player object (InputMapper, PlaceholderPlayer,
// AimZoom), a camera with the weapon rig below it (WeaponInventory) and one PlaceholderWeapon per
// weapon number, all stepped at a fixed frame time with input from the script device.

#include "kit/AimZoom.hpp"
#include "kit/InputMapper.hpp"
#include "kit/KitPlayerTypes.hpp"
#include "kit/KitWeaponTypes.hpp"
#include "kit/PlaceholderPlayer.hpp"
#include "kit/PlaceholderWeapon.hpp"
#include "kit/WeaponInventory.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/UiSystem.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace kit::test {

constexpr float kDt = 1.0F / 50.0F;

inline platform::TypeRegistry& kitRegistry() {
    static platform::TypeRegistry registry = [] {
        platform::TypeRegistry r;
        registerKitPlayerTypes(r);
        registerKitWeaponTypes(r);
        return r;
    }();
    return registry;
}

struct WeaponRig {
    std::unique_ptr<platform::World> worldPtr =
        std::make_unique<platform::World>(platform::WorldConfig{.seed = 7, .types = &kitRegistry()});
    platform::World& world = *worldPtr;
    platform::InputSystem& input = world.addSystem(std::make_unique<platform::InputSystem>());
    platform::UiSystem& ui = world.addSystem(std::make_unique<platform::UiSystem>(world));
    platform::GameObject& playerObject = world.createObject("Player");
    InputMapper& mapper = playerObject.add<InputMapper>();
    PlaceholderPlayer& player = playerObject.add<PlaceholderPlayer>();
    AimZoom& aim = playerObject.add<AimZoom>();
    platform::GameObject& cameraObject = world.createObject("Main Camera");
    platform::Camera& camera = cameraObject.add<platform::Camera>();
    platform::GameObject& rigObject = world.createObject("WeaponRig", &cameraObject.transform());
    WeaponInventory& inventory = rigObject.add<WeaponInventory>();
    /// By weapon number; entry 0 stays empty.
    std::vector<PlaceholderWeapon*> weapons;

    /// Weapons 1..count, the ones listed owned.
    WeaponRig(int count, std::vector<int> owned) {
        player.usePlayerHunger = false;
        player.usePlayerThirst = false;
        inventory.playerObj = &playerObject;
        inventory.weaponOrder.emplace_back(nullptr);
        weapons.push_back(nullptr);
        for (int n = 1; n <= count; ++n) {
            platform::GameObject& o = world.createObject("Weapon" + std::to_string(n), &rigObject.transform());
            PlaceholderWeapon& w = o.add<PlaceholderWeapon>();
            w.weaponNumber = n;
            w.model = "none";
            w.ammo = 90;
            w.bulletsLeft = 30;
            w.zoomFOV = 40.0F;
            w.haveWeapon = std::ranges::find(owned, n) != owned.end();
            inventory.weaponOrder.emplace_back(&o);
            weapons.push_back(&w);
        }
    }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.step(kDt);
        }
    }
    void stepFor(float seconds) { step(static_cast<int>(std::ceil(seconds / kDt))); }
    /// The button is down for exactly the next frame.
    void tap(platform::InputButton b) {
        input.script().hold(b, 0.0F);
        step();
    }
    bool active(int number) const { return weapons[static_cast<std::size_t>(number)]->gameObject().activeSelf(); }
};

} // namespace kit::test
