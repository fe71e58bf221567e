#pragma once
// The shop's prices and limits, and the two rules both shop pages follow: a purchase and an
// upgrade. Each checks the balance (and the upgrade its limit), stores the new values and says
// whether it went through; the page then plays its cash sound.

#include <cstdint>
#include <string_view>

namespace platform {
struct AssetRef;
class GameObject;
class KeyStore;
} // namespace platform

namespace game {

struct ShopUpgrade {
    std::string_view key;
    std::int32_t step = 0;
    /// The key must be below this before the upgrade.
    std::int32_t limit = 0;
    std::int32_t price = 0;
};

struct ShopItem {
    std::string_view key;
    std::int32_t price = 0;
};

/// "Gold" ≥ price: stores item = 1, then "Gold" − price. Does not look at whether the item is
/// bought already.
bool buyItem(platform::KeyStore& store, const ShopItem& item);
/// key < limit and "Gold" ≥ price: stores key + step, then "Gold" − price.
bool upgradeItem(platform::KeyStore& store, const ShopUpgrade& upgrade);

// Ammunition upgrades stop at 1000, the firearms' damage at 500 and the close-combat weapons'
// damage once above 99.
inline constexpr std::int32_t kAmmoLimit = 1000;
inline constexpr std::int32_t kFirearmDamageLimit = 500;
inline constexpr std::int32_t kSecondaryDamageLimit = 100;

/// The "Gold: " read-out: the balance, or 0 when it is 0 or less.
std::int32_t shownGold(std::int32_t gold);
/// Plays `cash` once on the page's audio source (nothing when it has none).
void playCash(platform::GameObject& page, const platform::AssetRef& cash);

} // namespace game
