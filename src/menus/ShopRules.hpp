#pragma once
// The two rules both shop pages follow: a purchase and an upgrade. Each checks the balance (and
// the upgrade its limit), stores the new values and says whether it went through; the page then
// plays its cash sound. The prices, steps and limits are content/data/shop.json's.

#include "escapade/GameData.hpp"
#include "platform/core/Math.hpp"
#include "platform/scene/Handle.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {
struct AssetRef;
class GameObject;
class KeyStore;
class UiImage;
} // namespace platform

namespace game {

using data::ShopItem;
using data::ShopUpgrade;

/// "Gold" ≥ price: stores item = 1, then "Gold" − price. Does not look at whether the item is
/// bought already.
bool buyItem(platform::KeyStore& store, const ShopItem& item);
/// key < limit and "Gold" ≥ price: stores key + step, then "Gold" − price.
bool upgradeItem(platform::KeyStore& store, const ShopUpgrade& upgrade);

/// The "Gold: " read-out: the balance, or 0 when it is 0 or less.
std::int32_t shownGold(std::int32_t gold);
/// Plays `cash` once on the page's audio source (nothing when it has none).
void playCash(platform::GameObject& page, const platform::AssetRef& cash);

/// A page's answer to a button the balance cannot pay: when its notice goes, and each buy button's
/// image with its own colour, found on the row's lock cover once the cover is there.
template <std::size_t N>
struct ShopFeedback {
    float noticeUntil = -1.0f;
    std::array<bool, N> searched{};
    std::array<platform::Handle<platform::UiImage>, N> buyImages{};
    std::array<platform::Color, N> buyColours{};
};

} // namespace game
