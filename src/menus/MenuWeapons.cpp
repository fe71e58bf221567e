/*
 * Runs the first shop page by joining the shop data's rows to this page's text objects and lock
 * covers in two compile-time tables. The same tables drive the display in update, the upgrade and
 * buy actions, and the registration of their buttons, so a row's position has to mean the same
 * thing in all of them. Choosing a firearm stores it and moves on to the second page.
 */
#include "menus/MenuWeapons.hpp"

#include "menus/ShopPage.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"
#include "state/ProgressKeys.hpp"

namespace game {

namespace {

// In the order of the shop data's rows.
constexpr std::array<PageObject<MenuWeapons>, data::kMenuWeaponsUpgrades.size()> kReadouts = {
    &MenuWeapons::M1911AmmoText,     &MenuWeapons::M1911DamageText, &MenuWeapons::ShotgunAmmoText,
    &MenuWeapons::ShotgunDamageText, &MenuWeapons::MP5AmmoText,     &MenuWeapons::MP5DamageText,
    &MenuWeapons::AK47AmmoText,      &MenuWeapons::AK47DamageText,  &MenuWeapons::M4AmmoText,
    &MenuWeapons::M4DamageText,      &MenuWeapons::SniperAmmoText,  &MenuWeapons::SniperDamageText};
// The last row is the soldier, which has no lock cover and therefore a null entry.
constexpr std::array<PageObject<MenuWeapons>, data::kMenuWeaponsItems.size()> kLocks = {
    &MenuWeapons::Shotgunlock, &MenuWeapons::MP5lock,    &MenuWeapons::AK47lock,
    &MenuWeapons::M4lock,      &MenuWeapons::Sniperlock, nullptr};

// Rows are joined by position: index 2 pairs the third upgrade rule with ShotgunAmmoText.
// Reordering one list without the other would show a value under the wrong weapon.
constexpr auto kUpgrades = shopUpgradeRows(data::kMenuWeaponsUpgrades, kReadouts);
constexpr auto kItems = shopItemRows(data::kMenuWeaponsItems, kLocks);

} // namespace

void MenuWeapons::update() {
    // The read-outs are members because they remember the last number shown; fresh ones here would
    // rebuild every text in each frame.
    showShop(*this, kUpgrades, kItems, mGold, mUpgrades);
}

void MenuWeapons::choose(int weapon) {
    // Stored before the scene change, under a different key from the second page's choice, so one
    // does not overwrite the other.
    storeKey(world().store(), keys::Weapon, weapon);
    loadScene(world(), kWeapons2Scene);
}

void MenuWeapons::upgrade(std::size_t index) {
    // The index is not checked here; it comes from the template argument of Upgrade and must be
    // below the number of upgrade rows. The same holds for buy and the item rows.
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
        .field("SoldierOff", &MenuWeapons::SoldierOff)
        .field("NotEnoughGold", &MenuWeapons::NotEnoughGold)
        .field("denied", &MenuWeapons::denied);
    t.operation("M1911", &MenuWeapons::M1911)
        .operation("Shotgun", &MenuWeapons::Shotgun)
        .operation("MP5", &MenuWeapons::MP5)
        .operation("AK47", &MenuWeapons::AK47)
        .operation("M4", &MenuWeapons::M4)
        .operation("Sniper", &MenuWeapons::Sniper);
    // The upgrade and buy operations are not listed by hand above; they are registered from the
    // two tables.
    reflectShopButtons(t, kUpgrades, kItems);
}

} // namespace game
