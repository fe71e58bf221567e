#include "menus/MenuWeapons2.hpp"

#include "menus/ShopPage.hpp"
#include "platform/scene/World.hpp"
#include "state/ProgressKeys.hpp"

namespace game {

namespace {

constexpr std::array<ShopUpgradeRow<MenuWeapons2>, 7> kUpgrades = {{
    {"KnifeDamage", {keys::KnifeDamage, 5, kSecondaryDamageLimit, 100}, &MenuWeapons2::KnifeDamageText, "Damage +"},
    {"BowAmmo", {keys::BowAmmo, 10, kAmmoLimit, 100}, &MenuWeapons2::BowAmmoText, "Ammo +"},
    {"BowDamage", {keys::BowDamage, 5, kSecondaryDamageLimit, 300}, &MenuWeapons2::BowDamageText, "Damage +"},
    {"KatanaDamage", {keys::KatanaDamage, 5, kSecondaryDamageLimit, 500}, &MenuWeapons2::KatanaDamageText, "Damage +"},
    {"GrenadeAmmo", {keys::GrenadeAmmo, 1, kAmmoLimit, 200}, &MenuWeapons2::GrenadeAmmoText, "Ammo +"},
    {"GrenadeDamage",
     {keys::GrenadeDamage, 5, kSecondaryDamageLimit, 600},
     &MenuWeapons2::GrenadeDamageText,
     "Damage +"},
    {"ShieldDamage", {keys::ShieldDamage, 5, kSecondaryDamageLimit, 900}, &MenuWeapons2::ShieldDamageText, "Damage +"},
}};

constexpr std::array<ShopItemRow<MenuWeapons2>, 5> kItems = {{
    {"BuyBow", {keys::Bow, 2000}, &MenuWeapons2::Bowlock},
    {"BuyKatana", {keys::Katana, 4000}, &MenuWeapons2::Katanalock},
    {"BuyGrenade", {keys::Grenade, 8000}, &MenuWeapons2::Grenadelock},
    {"BuyShield", {keys::Shield, 12000}, &MenuWeapons2::Shieldlock},
    {"BuySoldier", {keys::Soldier, 10000}, nullptr},
}};

} // namespace

void MenuWeapons2::update() {
    showShop(*this, kUpgrades, kItems, mGold, mUpgrades);
}

void MenuWeapons2::choose(int weapon) {
    storeKey(world().store(), keys::Weapon2, weapon);
    loadScene(world(), kLoadingScene);
}

void MenuWeapons2::upgrade(std::size_t index) {
    runShopUpgrade(*this, kUpgrades[index].rule);
}

void MenuWeapons2::buy(std::size_t index) {
    runShopPurchase(*this, kItems[index].rule);
}

void MenuWeapons2::reflect(platform::TypeBuilder<MenuWeapons2>& t) {
    t.field("cash", &MenuWeapons2::cash)
        .field("GoldText", &MenuWeapons2::GoldText)
        .field("KnifeDamageText", &MenuWeapons2::KnifeDamageText)
        .field("BowAmmoText", &MenuWeapons2::BowAmmoText)
        .field("BowDamageText", &MenuWeapons2::BowDamageText)
        .field("KatanaDamageText", &MenuWeapons2::KatanaDamageText)
        .field("GrenadeAmmoText", &MenuWeapons2::GrenadeAmmoText)
        .field("GrenadeDamageText", &MenuWeapons2::GrenadeDamageText)
        .field("ShieldDamageText", &MenuWeapons2::ShieldDamageText)
        .field("Bowlock", &MenuWeapons2::Bowlock)
        .field("Katanalock", &MenuWeapons2::Katanalock)
        .field("Grenadelock", &MenuWeapons2::Grenadelock)
        .field("Shieldlock", &MenuWeapons2::Shieldlock)
        .field("SoldierOn", &MenuWeapons2::SoldierOn)
        .field("SoldierOff", &MenuWeapons2::SoldierOff);
    t.operation("Knife", &MenuWeapons2::Knife)
        .operation("Bow", &MenuWeapons2::Bow)
        .operation("Katana", &MenuWeapons2::Katana)
        .operation("Grenade", &MenuWeapons2::Grenade)
        .operation("Shield", &MenuWeapons2::Shield);
    reflectShopButtons(t, kUpgrades, kItems);
}

} // namespace game
