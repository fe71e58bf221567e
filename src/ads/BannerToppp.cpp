/*
 * Requests a top banner at start, shows it and destroys it with the component, leaving the SDK
 * calls to the AdPlacements functions. The static handle, shared by the instances, is what awake
 * uses to keep a single banner object.
 */
#include "ads/BannerToppp.hpp"

#include "ads/AdPlacements.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"

namespace game {

platform::Handle<platform::GameObject> BannerToppp::BannerGameobject;

void BannerToppp::awake() {
    world().keepSingleInstance(BannerGameobject, gameObject());
}

void BannerToppp::start() {
    RequestBanner();
    showBanner(world(), banner);
}

void BannerToppp::onDestroy() {
    destroyBanner(world(), banner);
}

void BannerToppp::RequestBanner() {
    destroyBanner(world(), banner);
    banner = requestTopBanner(world());
}

void BannerToppp::bannerdestroyy() {
    destroyBanner(world(), banner);
}

void BannerToppp::reflect(platform::TypeBuilder<BannerToppp>& t) {
    t.operation("RequestBanner", &BannerToppp::RequestBanner).operation("bannerdestroyy", &BannerToppp::bannerdestroyy);
}

} // namespace game
