#pragma once

#include "platform/ads/AdServices.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

namespace game {

/// The level's interstitial of the banner and interstitial SDK: one requested at start and a
/// fresh one after each that was shown (a failed load is not retried by itself). Also the quit
/// buttons of the screens that hold it.
class InterstitialAds : public platform::Behaviour {
public:
    /// The SDK's interstitial; empty until the first request. Not scene data: it is this
    /// component's own, so a copy of the object requests its own.
    platform::AdInterstitial inter;

    void start() override;
    /// Its SDK interstitial goes with it.
    void onDestroy() override;

    /// Creates an interstitial for the interstitial unit, loads it and keeps it in `inter`.
    void RequestInterstitial();
    /// If `inter` has loaded: shows it, destroys it and requests the next; else nothing.
    void ShowInterstitial();
    /// Quits the application at once.
    void Exit();
    /// Quits the application after 1 second (scaled time).
    void Exit2();

    static void reflect(platform::TypeBuilder<InterstitialAds>& t);

private:
    platform::Routine quitLater();
};

} // namespace game
