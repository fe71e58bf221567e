/*
 * Keeps one interstitial requested ahead of time, so that a show call either finds it loaded or
 * does nothing. The cycle runs from start through request, show and destroy to the next request,
 * with `inter` carrying the state between the steps. Two further operations quit the application,
 * at once or after a delay.
 */
#include "ads/InterstitialAds.hpp"

#include "platform/app/AppServices.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"

namespace game {

namespace {

void quitApplication(platform::World& world) {
    // Without the application service in the world, quitting does nothing.
    if (auto* app = world.system<platform::AppServices>()) {
        app->quit();
    }
}

} // namespace

void InterstitialAds::start() {
    RequestInterstitial();
}

void InterstitialAds::onDestroy() {
    if (auto* ads = world().system<platform::AdServices>()) {
        ads->sdk().destroyInterstitial(inter);
    }
    inter = {};
}

void InterstitialAds::RequestInterstitial() {
    auto* ads = world().system<platform::AdServices>();
    if (ads == nullptr) {
        return;
    }
    // One interstitial at a time: a request replaces the last one.
    ads->sdk().destroyInterstitial(inter);
    inter = ads->sdk().createInterstitial(ads->config().interstitialUnit);
    ads->sdk().loadInterstitial(inter);
}

void InterstitialAds::ShowInterstitial() {
    auto* ads = world().system<platform::AdServices>();
    if (ads == nullptr || !ads->sdk().isLoaded(inter)) {
        return;
    }
    ads->sdk().showInterstitial(inter);
    ads->sdk().destroyInterstitial(inter);
    // Emptied before the next request, because RequestInterstitial destroys whatever `inter` still
    // holds and this one is destroyed already.
    inter = {};
    RequestInterstitial();
}

void InterstitialAds::Exit() {
    quitApplication(world());
}

void InterstitialAds::Exit2() {
    startRoutine("Exit2", quitLater());
}

platform::Routine InterstitialAds::quitLater() {
    co_await platform::seconds(1.0f);
    quitApplication(world());
}

void InterstitialAds::reflect(platform::TypeBuilder<InterstitialAds>& t) {
    t.operation("RequestInterstitial", &InterstitialAds::RequestInterstitial)
        .operation("ShowInterstitial", &InterstitialAds::ShowInterstitial)
        .operation("Exit", &InterstitialAds::Exit)
        .operation("Exit2", &InterstitialAds::Exit2);
}

} // namespace game
