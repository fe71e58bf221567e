#pragma once
// Where the game shows adverts, and what it does with a rewarded video's result. The screens that
// offer adverts (Menu, Music, Menugraphicspause, Final) forward to these in a line each.
//
// A video's result can arrive after the screen that showed it is gone (a map choice or the pause
// panel's restart changes the scene while the video plays). The handlers therefore take nothing
// from the screen but checked handles: they always log the result and pay the gold video, and
// skip only what needs an object that is gone.
//
// Without the advertising services in the world (unit tests of other screens) every function
// does nothing.

#include "platform/ads/AdServices.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Handle.hpp"

#include <cstdint>

namespace platform {
class World;
}

namespace game {

/// The gold a finished gold video pays.
inline constexpr std::int32_t kGoldVideoReward = 1000;

/// Logs a video's result with its text: finished and skipped as information, failed as an error.
void logVideoResult(platform::VideoResult result);

/// The second network's interstitial at its home-screen location, if one is cached there.
void showHomeInterstitial(platform::World& world);
/// Caches one there for later.
void cacheHomeInterstitial(platform::World& world);

/// The pause panel opening: the second network's interstitial, then ShowInterstitial of the
/// InterstitialAds component on `interstitialAds` (each only when it has one ready).
void showPauseInterstitials(platform::World& world, platform::Handle<platform::GameObject> interstitialAds);

/// Menu video (Menu.ShowRewardedAd): the rewarded video when ready, else the second network's
/// interstitial.
void showMenuVideo(platform::World& world);
/// Menu.HandleShowResult: logs; on failed or skipped, the second network's interstitial.
void handleMenuVideoResult(platform::World& world, platform::VideoResult result);

/// Gold video (Menu.ShowRewardedAdGold): the rewarded video when ready, else nothing at all.
void showGoldVideo(platform::World& world);
/// Menu.HandleShowResultGold: logs; on finished only, "Gold" + 1000 (saturating).
void handleGoldVideoResult(platform::World& world, platform::VideoResult result);

/// Level video (Final.ShowRewardedAd, Menugraphicspause.ShowRewardedAd), the first that applies:
/// the rewarded video when ready; else the second network's cached interstitial; else
/// ShowInterstitial of the InterstitialAds component on `interstitialAds` (the screen's field).
void showLevelVideo(platform::World& world, platform::Handle<platform::GameObject> interstitialAds);
/// Final/Menugraphicspause.HandleShowResult: logs; on failed or skipped, the same two
/// interstitials as the pause panel opening. No reward.
void handleLevelVideoResult(platform::World& world, platform::VideoResult result,
                            platform::Handle<platform::GameObject> interstitialAds);

/// Music.RequestBanner: a top banner for the menu banner unit, loaded with a default request.
/// Returns the view for Music.bannerdown (empty without the services).
platform::AdBannerView requestMenuBanner(platform::World& world);
/// BannerToppp.RequestBanner: the same for the top banner unit.
platform::AdBannerView requestTopBanner(platform::World& world);
/// Shows a requested banner (it shows once it has loaded).
void showBanner(platform::World& world, platform::AdBannerView view);
/// Music.bannerdestroyy and the like: destroys the view and empties the field.
void destroyBanner(platform::World& world, platform::AdBannerView& view);

} // namespace game
