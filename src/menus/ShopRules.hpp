#pragma once
// The two rules both shop pages follow: a purchase and an upgrade. Each checks the balance (and
// the upgrade its limit), stores the new values and says whether it went through; the page then
// plays its cash sound. The prices, steps and limits are content/data/shop.json's.

#include "escapade/GameData.hpp"

#include <cstdint>

namespace platform {
struct AssetRef;
class GameObject;
class KeyStore;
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

} // namespace game
