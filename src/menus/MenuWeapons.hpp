#pragma once
// The first shop page: the firearms (M1911 pistol, shotgun, MP5, AK47, M4, sniper rifle) and the
// soldier. Choosing a firearm stores it and opens the second page.

#include "escapade/GameData.hpp"
#include "menus/MenuFlow.hpp"
#include "menus/ShopRules.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

#include <array>
#include <cstddef>

namespace game {

class MenuWeapons final : public platform::Behaviour {
public:
    /// Played once on the page's audio source after every purchase and upgrade.
    platform::AssetRef cash;
    platform::Handle<platform::GameObject> GoldText;
    platform::Handle<platform::GameObject> M1911AmmoText;
    platform::Handle<platform::GameObject> M1911DamageText;
    platform::Handle<platform::GameObject> ShotgunAmmoText;
    platform::Handle<platform::GameObject> ShotgunDamageText;
    platform::Handle<platform::GameObject> MP5AmmoText;
    platform::Handle<platform::GameObject> MP5DamageText;
    platform::Handle<platform::GameObject> AK47AmmoText;
    platform::Handle<platform::GameObject> AK47DamageText;
    platform::Handle<platform::GameObject> M4AmmoText;
    platform::Handle<platform::GameObject> M4DamageText;
    platform::Handle<platform::GameObject> SniperAmmoText;
    platform::Handle<platform::GameObject> SniperDamageText;
    platform::Handle<platform::GameObject> Shotgunlock;
    platform::Handle<platform::GameObject> MP5lock;
    platform::Handle<platform::GameObject> AK47lock;
    platform::Handle<platform::GameObject> M4lock;
    platform::Handle<platform::GameObject> Sniperlock;
    platform::Handle<platform::GameObject> SoldierOn;
    platform::Handle<platform::GameObject> SoldierOff;
    /// Shown for a moment when a button asks for more gold than the balance holds.
    platform::Handle<platform::GameObject> NotEnoughGold;
    /// Played with it.
    platform::AssetRef denied;
    /// The shop's own state of the notice and the buy buttons' looks (not scene data).
    ShopFeedback<data::kMenuWeaponsItems.size()> shopFeedback;

    /// The read-outs, the soldier's look and the lock covers, from the store.
    void update() override;

    // Weapon choice: "Weapon" = 2 to 7, then the second page.
    void M1911() { choose(2); }
    void Shotgun() { choose(3); }
    void MP5() { choose(4); }
    void AK47() { choose(5); }
    void M4() { choose(6); }
    void Sniper() { choose(7); }
    /// The upgrade of the I-th upgrade key (M1911Ammo ... SniperDamage).
    template <std::size_t I>
    void Upgrade();
    /// The I-th purchase (Shotgun, MP5, AK47, M4, Sniper, Soldier).
    template <std::size_t I>
    void Buy();

    static void reflect(platform::TypeBuilder<MenuWeapons>& t);

private:
    void choose(int weapon);
    void upgrade(std::size_t index);
    void buy(std::size_t index);

    NumberReadout mGold;
    std::array<NumberReadout, data::kMenuWeaponsUpgrades.size()> mUpgrades;
};

template <std::size_t I>
void MenuWeapons::Upgrade() {
    upgrade(I);
}

template <std::size_t I>
void MenuWeapons::Buy() {
    buy(I);
}

} // namespace game
