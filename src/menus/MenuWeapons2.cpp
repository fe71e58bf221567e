/*
 * Runs the second shop page with the same table scheme as the first, and is the step that starts
 * the run. Choosing a weapon stores it, has shopStart work out a playable map and level from the
 * stored keys, writes that result back and opens the loading scene. Upgrades and purchases pass a
 * row's rule to the shared shop functions, and update shows the result from the store.
 */
#include "menus/MenuWeapons2.hpp"

#include "menus/MenuFlow.hpp"
#include "menus/ShopPage.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"
#include "state/ProgressKeys.hpp"

namespace game {

namespace {

// In the order of the shop data's rows.
constexpr std::array<PageObject<MenuWeapons2>, data::kMenuWeapons2Upgrades.size()> kReadouts = {
    &MenuWeapons2::KnifeDamageText,  &MenuWeapons2::BowAmmoText,     &MenuWeapons2::BowDamageText,
    &MenuWeapons2::KatanaDamageText, &MenuWeapons2::GrenadeAmmoText, &MenuWeapons2::GrenadeDamageText,
    &MenuWeapons2::ShieldDamageText};
// One entry per item row, in row order; the closing null is the soldier, which has no cover.
constexpr std::array<PageObject<MenuWeapons2>, data::kMenuWeapons2Items.size()> kLocks = {
    &MenuWeapons2::Bowlock, &MenuWeapons2::Katanalock, &MenuWeapons2::Grenadelock, &MenuWeapons2::Shieldlock, nullptr};

// Built by position, so KnifeDamageText belongs to upgrade 0 and ShieldDamageText to upgrade 6.
constexpr auto kUpgrades = shopUpgradeRows(data::kMenuWeapons2Upgrades, kReadouts);
constexpr auto kItems = shopItemRows(data::kMenuWeapons2Items, kLocks);

} // namespace

void MenuWeapons2::update() {
    showShop(*this, kUpgrades, kItems, mGold, mUpgrades);
}

void MenuWeapons2::choose(int weapon) {
    platform::KeyStore& store = world().store();
    storeKey(store, keys::Weapon2, weapon);
    // Stale keys (a fresh install, a level left for the menu, a day of another map) would start
    // something else than the read-out says, or nothing at all: start what it names.
    const LevelStart start = shopStart(store);
    // With map 3, level 7 and 25 days unlocked, map 3 is not open yet, so map 0 is stored; level 7
    // lies within its days 1 to 10 and is kept, and free mode becomes 0. The non-stop and survival
    // keys are left as they are, since shopStart has already taken them into account.
    storeKey(store, keys::Map, start.map);
    storeKey(store, keys::Level, start.level);
    storeKey(store, keys::FreeMode, start.freeMode ? 1 : 0);
    // Leaving a level through the pause panel stores 1 here and opens the same loading scene, so
    // the key has to be cleared for a start.
    storeKey(store, keys::ExitMenu, 0);
    loadScene(world(), kLoadingScene);
}

void MenuWeapons2::upgrade(std::size_t index) {
    runShopUpgrade(*this, kUpgrades[index].rule);
}

void MenuWeapons2::buy(std::size_t index) {
    // Item indexes follow the data rows: 0 is the bow and 4 the soldier. There is no range check.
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
        .field("SoldierOff", &MenuWeapons2::SoldierOff)
        .field("NotEnoughGold", &MenuWeapons2::NotEnoughGold)
        .field("denied", &MenuWeapons2::denied);
    t.operation("Knife", &MenuWeapons2::Knife)
        .operation("Bow", &MenuWeapons2::Bow)
        .operation("Katana", &MenuWeapons2::Katana)
        .operation("Grenade", &MenuWeapons2::Grenade)
        .operation("Shield", &MenuWeapons2::Shield);
    reflectShopButtons(t, kUpgrades, kItems);
}

} // namespace game
