#include "menus/MenuWeapons2.hpp"

#include "menus/ShopRules.hpp"
#include "platform/scene/World.hpp"
#include "state/ProgressKeys.hpp"

#include <utility>

namespace game {

namespace {

using Text = platform::Handle<platform::GameObject> MenuWeapons2::*;

struct UpgradeRow {
    const char* operation;
    ShopUpgrade rule;
    Text readout;
    const char* prefix;
};

constexpr std::array<UpgradeRow, 7> kUpgrades = {{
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

struct ItemRow {
    const char* operation;
    ShopItem rule;
    /// The lock cover hidden once bought (none for the soldier).
    Text lock;
};

constexpr std::array<ItemRow, 5> kItems = {{
    {"BuyBow", {keys::Bow, 2000}, &MenuWeapons2::Bowlock},
    {"BuyKatana", {keys::Katana, 4000}, &MenuWeapons2::Katanalock},
    {"BuyGrenade", {keys::Grenade, 8000}, &MenuWeapons2::Grenadelock},
    {"BuyShield", {keys::Shield, 12000}, &MenuWeapons2::Shieldlock},
    {"BuySoldier", {keys::Soldier, 10000}, nullptr},
}};

template <std::size_t... I>
void reflectRows(platform::TypeBuilder<MenuWeapons2>& t, std::index_sequence<I...>) {
    (t.operation(kUpgrades[I].operation, &MenuWeapons2::Upgrade<I>), ...);
}

template <std::size_t... I>
void reflectItems(platform::TypeBuilder<MenuWeapons2>& t, std::index_sequence<I...>) {
    (t.operation(kItems[I].operation, &MenuWeapons2::Buy<I>), ...);
}

} // namespace

void MenuWeapons2::update() {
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

void MenuWeapons2::choose(int weapon) {
    storeKey(world().store(), keys::Weapon2, weapon);
    loadScene(world(), kLoadingScene);
}

void MenuWeapons2::upgrade(std::size_t index) {
    if (upgradeItem(world().store(), kUpgrades[index].rule)) {
        playCash(gameObject(), cash);
    }
}

void MenuWeapons2::buy(std::size_t index) {
    if (buyItem(world().store(), kItems[index].rule)) {
        playCash(gameObject(), cash);
    }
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
    reflectRows(t, std::make_index_sequence<kUpgrades.size()>{});
    reflectItems(t, std::make_index_sequence<kItems.size()>{});
}

} // namespace game
