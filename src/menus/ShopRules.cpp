/*
 * Applies the shop's two transactions to the key store. Both test everything before the first
 * write, so a refusal leaves the store as it was and the caller can tell it from the returned
 * false.
 */
#include "menus/ShopRules.hpp"

#include "platform/audio/AudioSource.hpp"
#include "platform/core/Saturate.hpp"
#include "platform/scene/GameObject.hpp"
#include "state/ProgressKeys.hpp"

#include <algorithm>

namespace game {

bool buyItem(platform::KeyStore& store, const ShopItem& item) {
    const std::int32_t gold = readKey(store, keys::Gold);
    if (gold < item.price) {
        return false;
    }
    storeKey(store, item.key, 1);
    storeKey(store, keys::Gold, platform::subSaturating(gold, item.price));
    return true;
}

bool upgradeItem(platform::KeyStore& store, const ShopUpgrade& upgrade) {
    const std::int32_t value = readKey(store, upgrade.key);
    if (value >= upgrade.limit) {
        return false;
    }
    const std::int32_t gold = readKey(store, keys::Gold);
    if (gold < upgrade.price) {
        return false;
    }
    // The limit is compared before the step is added, so it is the last value that blocks, not a
    // cap: 8 with step 5 and limit 10 is stored as 13.
    storeKey(store, upgrade.key, platform::addSaturating(value, upgrade.step));
    storeKey(store, keys::Gold, platform::subSaturating(gold, upgrade.price));
    return true;
}

std::int32_t shownGold(std::int32_t gold) {
    return std::max<std::int32_t>(gold, 0);
}

void playCash(platform::GameObject& page, const platform::AssetRef& cash) {
    if (auto* source = page.get<platform::AudioSource>()) {
        source->playOneShot(cash);
    }
}

} // namespace game
