#pragma once
// The mystery box: when the player walks into it, it opens and spins through its prize icons (the
// minigun, the rocket launcher, Vorna when she may come, a zombie) 5 to 9 times, 0.2 s an icon,
// then releases one prize at random into the level and is gone: a minigun or a rocket launcher to
// pick up, Vorna or a zombie to fight. It works once.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"
#include "platform/time/Routine.hpp"

#include <cstdint>

namespace platform {
class GameObject;
class KeyStore;
} // namespace platform

namespace game {

class Ammopickupmore final : public platform::Behaviour {
public:
    /// The player has come in: the box works once.
    bool enter = false;
    /// Spins still to go.
    std::int32_t i = 0;
    platform::Handle<platform::GameObject> vornaicon;
    platform::Handle<platform::GameObject> zombieicon;
    /// The pick-ups, also the icons of their prizes during the spin.
    platform::Handle<platform::GameObject> minigun;
    platform::Handle<platform::GameObject> rpg;
    /// Released by the box (inactive until then).
    platform::Handle<platform::GameObject> vorna;
    platform::Handle<platform::GameObject> zombie;

    void onTriggerEnter(platform::Collider& other) override;

    /// Vorna may appear: fewer than five in play and switched on for the level.
    static bool vornaMayAppear(const platform::KeyStore& store);

    static void reflect(platform::TypeBuilder<Ammopickupmore>& t);

private:
    platform::Routine prize();
    void release(int draw);
    /// Shows `shown` and hides the other icons.
    void showOnly(const platform::Handle<platform::GameObject>& shown);
};

} // namespace game
