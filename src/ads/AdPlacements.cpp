/*
 * Chooses which ad to show at each point of the game and what follows from a video's result. Every
 * call first looks up the world's ad services; without them no ad is requested or shown, and the
 * banner requests return an empty view. The video functions start a video only if its placement is
 * ready, and pass a callback that hands the result to the matching handler. That handler logs the
 * result, then either falls back to interstitials or pays out gold. Nothing is stored here between
 * calls: banner views belong to the caller, and gold goes into the world's store.
 */
#include "ads/AdPlacements.hpp"

#include "ads/InterstitialAds.hpp"
#include "platform/core/Log.hpp"
#include "platform/scene/World.hpp"
#include "state/ProgressKeys.hpp"

namespace game {

namespace {

platform::AdServices* services(platform::World& world) {
    return world.system<platform::AdServices>();
}

// ShowInterstitial of the InterstitialAds component on the object, when both are still there.
void showSdkInterstitial(const platform::Handle<platform::GameObject>& interstitialAds) {
    // The handle is resolved only at this point, so an object destroyed while a video was playing
    // results in no ad rather than a dangling pointer.
    if (platform::GameObject* object = interstitialAds.get()) {
        if (InterstitialAds* ads = object->get<InterstitialAds>()) {
            ads->ShowInterstitial();
        }
    }
}

// A top banner for the unit, loaded with a default request.
platform::AdBannerView requestBanner(platform::AdServices& ads, const std::string& unit) {
    // Nothing here keeps the view, so the caller must hold on to it to show or destroy the banner
    // later.
    const platform::AdBannerView view = ads.sdk().createTopBanner(unit);
    ads.sdk().loadBanner(view);
    return view;
}

// Both outcomes count alike for the fallback: a player who skips the video gets an interstitial,
// just as when the video fails.
bool failedOrSkipped(platform::VideoResult result) {
    return result == platform::VideoResult::failed || result == platform::VideoResult::skipped;
}

} // namespace

void logVideoResult(platform::VideoResult result) {
    switch (result) {
    case platform::VideoResult::finished:
        platform::log::info("The ad was successfully shown.");
        return;
    case platform::VideoResult::skipped:
        platform::log::info("The ad was skipped before reaching the end.");
        return;
    case platform::VideoResult::failed:
        platform::log::error("The ad failed to be shown.");
        return;
    }
}

void showHomeInterstitial(platform::World& world) {
    if (platform::AdServices* ads = services(world)) {
        ads->network().show(ads->config().homeLocation);
    }
}

void cacheHomeInterstitial(platform::World& world) {
    if (platform::AdServices* ads = services(world)) {
        ads->network().cache(ads->config().homeLocation);
    }
}

// Asks for both interstitials, one after the other; the second does not depend on whether the
// first appeared.
void showPauseInterstitials(platform::World& world, platform::Handle<platform::GameObject> interstitialAds) {
    showHomeInterstitial(world);
    showSdkInterstitial(interstitialAds);
}

void showMenuVideo(platform::World& world) {
    platform::AdServices* ads = services(world);
    if (ads == nullptr) {
        return;
    }
    const std::string& placement = ads->config().videoPlacement;
    if (ads->videos().isReady(placement)) {
        // The world outlives its systems and what they hold.
        ads->videos().show(placement, [&world](platform::VideoResult r) { handleMenuVideoResult(world, r); });
    } else {
        showHomeInterstitial(world);
    }
}

void handleMenuVideoResult(platform::World& world, platform::VideoResult result) {
    logVideoResult(result);
    if (failedOrSkipped(result)) {
        showHomeInterstitial(world);
    }
}

// Unlike the menu and level videos, this has no fallback: if the placement is not ready, the call
// does nothing and no gold is paid.
void showGoldVideo(platform::World& world) {
    platform::AdServices* ads = services(world);
    if (ads == nullptr) {
        return;
    }
    const std::string& placement = ads->config().videoPlacement;
    if (ads->videos().isReady(placement)) {
        ads->videos().show(placement, [&world](platform::VideoResult r) { handleGoldVideoResult(world, r); });
    }
}

void handleGoldVideoResult(platform::World& world, platform::VideoResult result) {
    logVideoResult(result);
    // Only a video watched to the end pays. A skipped or failed one leaves the gold as it was and
    // brings up no other ad.
    if (result == platform::VideoResult::finished) {
        addToKey(world.store(), keys::Gold, kGoldVideoReward);
    }
}

// Tries three sources in order and uses one: the video, then the home interstitial if it is
// cached, then the interstitial component on the given object.
void showLevelVideo(platform::World& world, platform::Handle<platform::GameObject> interstitialAds) {
    platform::AdServices* ads = services(world);
    if (ads == nullptr) {
        return;
    }
    const std::string& placement = ads->config().videoPlacement;
    if (ads->videos().isReady(placement)) {
        // The handle is captured by value because the parameter ends with this call, while the
        // callback still needs it for the fallback.
        ads->videos().show(placement, [&world, interstitialAds](platform::VideoResult r) {
            handleLevelVideoResult(world, r, interstitialAds);
        });
    } else if (ads->network().hasCached(ads->config().homeLocation)) {
        showHomeInterstitial(world);
    } else {
        showSdkInterstitial(interstitialAds);
    }
}

void handleLevelVideoResult(platform::World& world, platform::VideoResult result,
                            platform::Handle<platform::GameObject> interstitialAds) {
    logVideoResult(result);
    if (failedOrSkipped(result)) {
        // After a failed or skipped video both interstitials are requested, whereas a video that
        // was not ready leads to just one.
        showPauseInterstitials(world, interstitialAds);
    }
}

platform::AdBannerView requestMenuBanner(platform::World& world) {
    platform::AdServices* ads = services(world);
    return ads != nullptr ? requestBanner(*ads, ads->config().menuBannerUnit) : platform::AdBannerView{};
}

platform::AdBannerView requestTopBanner(platform::World& world) {
    platform::AdServices* ads = services(world);
    return ads != nullptr ? requestBanner(*ads, ads->config().topBannerUnit) : platform::AdBannerView{};
}

void showBanner(platform::World& world, platform::AdBannerView view) {
    if (platform::AdServices* ads = services(world)) {
        ads->sdk().showBanner(view);
    }
}

void destroyBanner(platform::World& world, platform::AdBannerView& view) {
    if (platform::AdServices* ads = services(world)) {
        ads->sdk().destroyBanner(view);
    }
    // Cleared even when there are no ad services, so the caller's variable never goes on naming a
    // destroyed banner.
    view = {};
}

} // namespace game
