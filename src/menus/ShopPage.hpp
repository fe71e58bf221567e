#pragma once
// What both shop pages do with their tables of upgrades and purchases: show the read-outs, the
// soldier's look and the lock covers, run a button's rule with its cash sound, and register one
// button operation per row. A page has the fields GoldText, SoldierOn, SoldierOff, cash,
// NotEnoughGold and denied, the member shopFeedback and the operations Upgrade<I> and Buy<I>. The rules are the shop
// data's rows (content/data/shop.json); a page pairs each row with its read-out or lock cover.

#include "menus/MenuFlow.hpp"
#include "menus/ShopRules.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/UiButton.hpp"
#include "platform/ui/UiImage.hpp"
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

/// How long the "not enough gold" notice stays, in seconds.
inline constexpr float kNoticeSeconds = 1.5f;

/// A buy button the balance cannot pay is drawn dim; it still answers, with the notice.
inline constexpr platform::Color kUnaffordable{0.3f, 0.32f, 0.4f, 0.75f};

/// The page from the store: "Gold: ", each upgrade's bonus, the soldier's look, the lock covers of
/// what is bought, the buy buttons the balance cannot pay dimmed, and the notice while it lasts.
template <typename Page, std::size_t U, std::size_t N>
void showShop(Page& page, const std::array<ShopUpgradeRow<Page>, U>& upgrades,
              const std::array<ShopItemRow<Page>, N>& items, NumberReadout& gold,
              std::array<NumberReadout, U>& readouts) {
    const platform::KeyStore& store = page.world().store();
    const std::int32_t balance = readKey(store, keys::Gold);
    gold.show(page.GoldText, "Gold: ", shownGold(balance));
    auto& feedback = page.shopFeedback;
    for (std::size_t i = 0; i < N; ++i) {
        // Looked up once, as soon as the row's lock cover is there.
        const platform::GameObject* lock = items[i].lock != nullptr ? (page.*items[i].lock).get() : nullptr;
        if (lock == nullptr || feedback.searched[i]) {
            continue;
        }
        feedback.searched[i] = true;
        for (platform::UiButton* button : lock->getAllInChildren<platform::UiButton>(true)) {
            if (auto* image = button->gameObject().get<platform::UiImage>()) {
                feedback.buyImages[i] = platform::Handle<platform::UiImage>(image);
                feedback.buyColours[i] = image->color;
                break;
            }
        }
    }
    for (std::size_t i = 0; i < N; ++i) {
        if (platform::UiImage* image = feedback.buyImages[i].get()) {
            image->color = balance >= items[i].rule.price ? feedback.buyColours[i] : kUnaffordable;
        }
    }
    if (feedback.noticeUntil >= 0.0f && page.world().clock().unscaledTime() > feedback.noticeUntil) {
        feedback.noticeUntil = -1.0f;
        setShown(page.NotEnoughGold, false);
    }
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

/// Tells the player the balance does not reach: the notice for a moment and the dry click.
template <typename Page>
void refuseForGold(Page& page) {
    setShown(page.NotEnoughGold, true);
    page.shopFeedback.noticeUntil = page.world().clock().unscaledTime() + kNoticeSeconds;
    playCash(page.gameObject(), page.denied);
}

/// An upgrade button: the rule, then the cash sound when it went through, or the notice when the
/// gold was what stopped it (an upgrade at its limit says nothing).
template <typename Page>
void runShopUpgrade(Page& page, const ShopUpgrade& rule) {
    platform::KeyStore& store = page.world().store();
    if (upgradeItem(store, rule)) {
        playCash(page.gameObject(), page.cash);
    } else if (readKey(store, rule.key) < rule.limit) {
        refuseForGold(page);
    }
}

/// A buy button: the rule, then the cash sound when it went through, or the notice.
template <typename Page>
void runShopPurchase(Page& page, const ShopItem& rule) {
    if (buyItem(page.world().store(), rule)) {
        playCash(page.gameObject(), page.cash);
    } else {
        refuseForGold(page);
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
