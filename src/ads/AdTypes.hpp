#pragma once

namespace platform {
class TypeRegistry;
}

namespace game {

/// The advertising components: adsinit, InterstitialAds, BannerToppp.
void registerAdTypes(platform::TypeRegistry& registry);

} // namespace game
