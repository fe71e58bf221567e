#include "menus/MenuWeapons.hpp"

#include "menus/ShopPage.hpp"
#include "platform/scene/World.hpp"
#include "state/ProgressKeys.hpp"

namespace game {

namespace {

constexpr std::array<ShopUpgradeRow<MenuWeapons>, 12> kUpgrades = {{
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

constexpr std::array<ShopItemRow<MenuWeapons>, 6> kItems = {{
    {"BuyShotgun", {keys::Shotgun, 2000}, &MenuWeapons::Shotgunlock},
    {"BuyMP5", {keys::MP5, 4000}, &MenuWeapons::MP5lock},
    {"BuyAK47", {keys::AK47, 6000}, &MenuWeapons::AK47lock},
    {"BuyM4", {keys::M4, 8000}, &MenuWeapons::M4lock},
    {"BuySniper", {keys::Sniper, 15000}, &MenuWeapons::Sniperlock},
    {"BuySoldier", {keys::Soldier, 10000}, nullptr},
}};

} // namespace

void MenuWeapons::update() {
    showShop(*this, kUpgrades, kItems, mGold, mUpgrades);
}

void MenuWeapons::choose(int weapon) {
    storeKey(world().store(), keys::Weapon, weapon);
    loadScene(world(), kWeapons2Scene);
}

void MenuWeapons::upgrade(std::size_t index) {
    runShopUpgrade(*this, kUpgrades[index].rule);
}

void MenuWeapons::buy(std::size_t index) {
    runShopPurchase(*this, kItems[index].rule);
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
    reflectShopButtons(t, kUpgrades, kItems);
}

} // namespace game
