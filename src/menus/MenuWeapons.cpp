#include "menus/MenuWeapons.hpp"

#include "menus/ShopRules.hpp"
#include "platform/scene/World.hpp"
#include "state/ProgressKeys.hpp"

#include <utility>

namespace game {

namespace {

using Text = platform::Handle<platform::GameObject> MenuWeapons::*;

struct UpgradeRow {
    const char* operation;
    ShopUpgrade rule;
    Text readout;
    const char* prefix;
};

constexpr std::array<UpgradeRow, 12> kUpgrades = {{
    {"M1911Ammo", {keys::M1911Ammo, 10, kAmmoLimit, 100}, &MenuWeapons::M1911AmmoText, "Ammo +"},
    {"M1911Damage", {keys::M1911Damage, 5, kFirearmDamageLimit, 200}, &MenuWeapons::M1911DamageText, "Damage +"},
    {"ShotgunAmmo", {keys::ShotgunAmmo, 10, kAmmoLimit, 200}, &MenuWeapons::ShotgunAmmoText, "Ammo +"},
    {"ShotgunDamage", {keys::ShotgunDamage, 5, kFirearmDamageLimit, 300}, &MenuWeapons::ShotgunDamageText, "Damage +"},
    {"MP5Ammo", {keys::MP5Ammo, 10, kAmmoLimit, 400}, &MenuWeapons::MP5AmmoText, "Ammo +"},
    {"MP5Damage", {keys::MP5Damage, 5, kFirearmDamageLimit, 500}, &MenuWeapons::MP5DamageText, "Damage +"},
    {"AK47Ammo", {keys::AK47Ammo, 10, kAmmoLimit, 600}, &MenuWeapons::AK47AmmoText, "Ammo +"},
    {"AK47Damage", {keys::AK47Damage, 5, kFirearmDamageLimit, 700}, &MenuWeapons::AK47DamageText, "Damage +"},
    {"M4Ammo", {keys::M4Ammo, 10, kAmmoLimit, 800}, &MenuWeapons::M4AmmoText, "Ammo +"},
    {"M4Damage", {keys::M4Damage, 5, kFirearmDamageLimit, 900}, &MenuWeapons::M4DamageText, "Damage +"},
    {"SniperAmmo", {keys::SniperAmmo, 5, kAmmoLimit, 800}, &MenuWeapons::SniperAmmoText, "Ammo +"},
    {"SniperDamage", {keys::SniperDamage, 2, kFirearmDamageLimit, 900}, &MenuWeapons::SniperDamageText, "Damage +"},
}};

struct ItemRow {
    const char* operation;
    ShopItem rule;
    /// The lock cover hidden once bought (none for the soldier).
    Text lock;
};

constexpr std::array<ItemRow, 6> kItems = {{
    {"BuyShotgun", {keys::Shotgun, 2000}, &MenuWeapons::Shotgunlock},
    {"BuyMP5", {keys::MP5, 4000}, &MenuWeapons::MP5lock},
    {"BuyAK47", {keys::AK47, 6000}, &MenuWeapons::AK47lock},
    {"BuyM4", {keys::M4, 8000}, &MenuWeapons::M4lock},
    {"BuySniper", {keys::Sniper, 15000}, &MenuWeapons::Sniperlock},
    {"BuySoldier", {keys::Soldier, 10000}, nullptr},
}};

template <std::size_t... I>
void reflectRows(platform::TypeBuilder<MenuWeapons>& t, std::index_sequence<I...>) {
    (t.operation(kUpgrades[I].operation, &MenuWeapons::Upgrade<I>), ...);
}

template <std::size_t... I>
void reflectItems(platform::TypeBuilder<MenuWeapons>& t, std::index_sequence<I...>) {
    (t.operation(kItems[I].operation, &MenuWeapons::Buy<I>), ...);
}

} // namespace

void MenuWeapons::update() {
    const platform::KeyStore& store = world().store();
    mGold.show(GoldText, "Gold: ", shownGold(readKey(store, keys::Gold)));
    if (flagOn(store, keys::Soldier)) {
        setShown(SoldierOn, true);
        setShown(SoldierOff, false);
    }
    for (std::size_t i = 0; i < kUpgrades.size(); ++i) {
        const UpgradeRow& row = kUpgrades[i];
        mUpgrades[i].show(this->*row.readout, row.prefix, readKey(store, row.rule.key));
    }
    for (const ItemRow& row : kItems) {
        if (row.lock != nullptr && flagOn(store, row.rule.key)) {
            setShown(this->*row.lock, false);
        }
    }
}

void MenuWeapons::choose(int weapon) {
    storeKey(world().store(), keys::Weapon, weapon);
    loadScene(world(), kWeapons2Scene);
}

void MenuWeapons::upgrade(std::size_t index) {
    if (upgradeItem(world().store(), kUpgrades[index].rule)) {
        playCash(gameObject(), cash);
    }
}

void MenuWeapons::buy(std::size_t index) {
    if (buyItem(world().store(), kItems[index].rule)) {
        playCash(gameObject(), cash);
    }
}

void MenuWeapons::reflect(platform::TypeBuilder<MenuWeapons>& t) {
    t.field("cash", &MenuWeapons::cash).field("GoldText", &MenuWeapons::GoldText);
    t.field("M1911AmmoText", &MenuWeapons::M1911AmmoText)
        .field("M1911DamageText", &MenuWeapons::M1911DamageText)
        .field("ShotgunAmmoText", &MenuWeapons::ShotgunAmmoText)
        .field("ShotgunDamageText", &MenuWeapons::ShotgunDamageText)
        .field("MP5AmmoText", &MenuWeapons::MP5AmmoText)
        .field("MP5DamageText", &MenuWeapons::MP5DamageText)
        .field("AK47AmmoText", &MenuWeapons::AK47AmmoText)
        .field("AK47DamageText", &MenuWeapons::AK47DamageText)
        .field("M4AmmoText", &MenuWeapons::M4AmmoText)
        .field("M4DamageText", &MenuWeapons::M4DamageText)
        .field("SniperAmmoText", &MenuWeapons::SniperAmmoText)
        .field("SniperDamageText", &MenuWeapons::SniperDamageText)
        .field("Shotgunlock", &MenuWeapons::Shotgunlock)
        .field("MP5lock", &MenuWeapons::MP5lock)
        .field("AK47lock", &MenuWeapons::AK47lock)
        .field("M4lock", &MenuWeapons::M4lock)
        .field("Sniperlock", &MenuWeapons::Sniperlock)
        .field("SoldierOn", &MenuWeapons::SoldierOn)
        .field("SoldierOff", &MenuWeapons::SoldierOff);
    t.operation("M1911", &MenuWeapons::M1911)
        .operation("Shotgun", &MenuWeapons::Shotgun)
        .operation("MP5", &MenuWeapons::MP5)
        .operation("AK47", &MenuWeapons::AK47)
        .operation("M4", &MenuWeapons::M4)
        .operation("Sniper", &MenuWeapons::Sniper);
    reflectRows(t, std::make_index_sequence<kUpgrades.size()>{});
    reflectItems(t, std::make_index_sequence<kItems.size()>{});
}

} // namespace game
