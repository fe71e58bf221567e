/*
 * Registers the three advertising components with the caller's type registry, each under a text
 * name spelled the same as its class.
 */
#include "ads/AdTypes.hpp"

#include "ads/BannerToppp.hpp"
#include "ads/InterstitialAds.hpp"
#include "ads/adsinit.hpp"
#include "platform/data/Reflect.hpp"

namespace game {

void registerAdTypes(platform::TypeRegistry& registry) {
    platform::registerType<BannerToppp>(registry, "BannerToppp");
    platform::registerType<InterstitialAds>(registry, "InterstitialAds");
    platform::registerType<adsinit>(registry, "adsinit");
}

} // namespace game
