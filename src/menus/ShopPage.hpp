#pragma once
// What both shop pages do with their tables of upgrades and purchases: show the read-outs, the
// soldier's look and the lock covers, run a button's rule with its cash sound, and register one
// button operation per row. A page has the fields GoldText, SoldierOn, SoldierOff and cash, and
// the operations Upgrade<I> and Buy<I>. The rules are the shop data's rows (content/data/shop.json);
// a page pairs each row with its read-out or lock cover.

#include "menus/MenuFlow.hpp"
#include "menus/ShopRules.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/World.hpp"
#include "state/ProgressKeys.hpp"

#include <array>
#include <cstddef>
#include <utility>

namespace game {

template <typename Page>
using PageObject = platform::Handle<platform::GameObject> Page::*;

template <typename Page>
struct ShopUpgradeRow {
    /// Its operation has the name of the key it raises.
    ShopUpgrade rule;
    PageObject<Page> readout;
};

template <typename Page>
struct ShopItemRow {
    ShopItem rule;
    /// The lock cover hidden once bought (none for the soldier).
    PageObject<Page> lock;
};

/// The data's upgrades, each with the page's read-out at the same place in `readouts`.
template <typename Page, std::size_t N>
constexpr std::array<ShopUpgradeRow<Page>, N> shopUpgradeRows(const std::array<ShopUpgrade, N>& rules,
                                                              const std::array<PageObject<Page>, N>& readouts) {
    std::array<ShopUpgradeRow<Page>, N> rows{};
    for (std::size_t i = 0; i < N; ++i) {
        rows[i] = {rules[i], readouts[i]};
    }
    return rows;
}

/// The data's purchases, each with the page's lock cover at the same place in `locks`.
template <typename Page, std::size_t N>
constexpr std::array<ShopItemRow<Page>, N> shopItemRows(const std::array<ShopItem, N>& rules,
                                                        const std::array<PageObject<Page>, N>& locks) {
    std::array<ShopItemRow<Page>, N> rows{};
    for (std::size_t i = 0; i < N; ++i) {
        rows[i] = {rules[i], locks[i]};
    }
    return rows;
}

/// The page from the store: "Gold: ", each upgrade's bonus, the soldier's look and the lock
/// covers of what is bought.
template <typename Page, std::size_t U, std::size_t N>
void showShop(Page& page, const std::array<ShopUpgradeRow<Page>, U>& upgrades,
              const std::array<ShopItemRow<Page>, N>& items, NumberReadout& gold,
              std::array<NumberReadout, U>& readouts) {
    const platform::KeyStore& store = page.world().store();
    gold.show(page.GoldText, "Gold: ", shownGold(readKey(store, keys::Gold)));
    if (flagOn(store, keys::Soldier)) {
        setShown(page.SoldierOn, true);
        setShown(page.SoldierOff, false);
    }
    for (std::size_t i = 0; i < U; ++i) {
        const ShopUpgrade& rule = upgrades[i].rule;
        readouts[i].show(page.*upgrades[i].readout, rule.ammo ? "Ammo +" : "Damage +", readKey(store, rule.key));
    }
    for (const ShopItemRow<Page>& row : items) {
        if (row.lock != nullptr && flagOn(store, row.rule.key)) {
            setShown(page.*row.lock, false);
        }
    }
}

/// An upgrade button: the rule, then the cash sound when it went through.
template <typename Page>
void runShopUpgrade(Page& page, const ShopUpgrade& rule) {
    if (upgradeItem(page.world().store(), rule)) {
        playCash(page.gameObject(), page.cash);
    }
}

/// A buy button: the rule, then the cash sound when it went through.
template <typename Page>
void runShopPurchase(Page& page, const ShopItem& rule) {
    if (buyItem(page.world().store(), rule)) {
        playCash(page.gameObject(), page.cash);
    }
}

/// Registers the I-th row's operation name for Upgrade<I> and Buy<I>.
template <typename Page, std::size_t U, std::size_t N>
void reflectShopButtons(platform::TypeBuilder<Page>& t, const std::array<ShopUpgradeRow<Page>, U>& upgrades,
                        const std::array<ShopItemRow<Page>, N>& items) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (t.operation(upgrades[I].rule.key, &Page::template Upgrade<I>), ...);
    }
    (std::make_index_sequence<U>{});
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (t.operation(items[I].rule.operation, &Page::template Buy<I>), ...);
    }
    (std::make_index_sequence<N>{});
}

} // namespace game
