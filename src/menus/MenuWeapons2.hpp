#pragma once
// The second shop page ("Weapons2"): the close-combat and thrown weapons (knife, bow, katana,
// frag grenade, shield) and the soldier. Choosing one stores it and opens the loading screen,
// which starts the stored map and level.

#include "escapade/GameData.hpp"
#include "menus/MenuFlow.hpp"
#include "menus/ShopRules.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

#include <array>
#include <cstddef>

namespace game {

class MenuWeapons2 final : public platform::Behaviour {
public:
    /// Played once on the page's audio source after every purchase and upgrade.
    platform::AssetRef cash;
    platform::Handle<platform::GameObject> GoldText;
    platform::Handle<platform::GameObject> KnifeDamageText;
    platform::Handle<platform::GameObject> BowAmmoText;
    platform::Handle<platform::GameObject> BowDamageText;
    platform::Handle<platform::GameObject> KatanaDamageText;
    platform::Handle<platform::GameObject> GrenadeAmmoText;
    platform::Handle<platform::GameObject> GrenadeDamageText;
    platform::Handle<platform::GameObject> ShieldDamageText;
    platform::Handle<platform::GameObject> Bowlock;
    platform::Handle<platform::GameObject> Katanalock;
    platform::Handle<platform::GameObject> Grenadelock;
    platform::Handle<platform::GameObject> Shieldlock;
    platform::Handle<platform::GameObject> SoldierOn;
    platform::Handle<platform::GameObject> SoldierOff;
    /// Shown for a moment when a button asks for more gold than the balance holds.
    platform::Handle<platform::GameObject> NotEnoughGold;
    /// Played with it.
    platform::AssetRef denied;
    /// The shop's own state of the notice and the buy buttons' looks (not scene data).
    ShopFeedback<data::kMenuWeapons2Items.size()> shopFeedback;

    /// The read-outs, the soldier's look and the lock covers, from the store.
    void update() override;

    // Weapon choice: "Weapon2" = 1, 8, 9, 10 or 13, then the loading screen.
    void Knife() { choose(1); }
    void Bow() { choose(8); }
    void Katana() { choose(9); }
    void Grenade() { choose(10); }
    void Shield() { choose(13); }
    /// The upgrade of the I-th upgrade key (KnifeDamage ... ShieldDamage).
    template <std::size_t I>
    void Upgrade();
    /// The I-th purchase (Bow, Katana, Grenade, Shield, Soldier).
    template <std::size_t I>
    void Buy();

    static void reflect(platform::TypeBuilder<MenuWeapons2>& t);

private:
    void choose(int weapon);
    void upgrade(std::size_t index);
    void buy(std::size_t index);

    NumberReadout mGold;
    std::array<NumberReadout, data::kMenuWeapons2Upgrades.size()> mUpgrades;
};

template <std::size_t I>
void MenuWeapons2::Upgrade() {
    upgrade(I);
}

template <std::size_t I>
void MenuWeapons2::Buy() {
    buy(I);
}

} // namespace game
