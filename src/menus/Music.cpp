/*
 * Keeps the menu banner alive along with its object: start requests and shows it, and update
 * removes both once the loading scene is active. The banner handle in bannerdown is what links
 * these steps.
 */
#include "menus/Music.hpp"

#include "ads/AdPlacements.hpp"
#include "menus/MenuFlow.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"

namespace game {

void Music::awake() {
    world().keepSingleInstance(music, gameObject());
}

void Music::start() {
    // Must come first, since it fills the handle that showBanner is given.
    RequestBanner();
    showBanner(world(), bannerdown);
    cacheHomeInterstitial(world());
}

void Music::update() {
    if (world().scenes().activeSceneName() == kLoadingScene) {
        // The banner goes at once here, without waiting for onDestroy.
        bannerdestroyy();
        world().destroy(gameObject());
    }
}

void Music::onDestroy() {
    // However the object goes, its banner goes with it.
    bannerdestroyy();
}

void Music::Rate() {
    openLinkSetting(world(), "/links/appStore");
}

void Music::RequestBanner() {
    bannerdown = requestMenuBanner(world());
}

void Music::bannerdestroyy() {
    // Reached from update, onDestroy and a button operation, so it has to cope with there being no
    // banner.
    if (bannerdown) {
        destroyBanner(world(), bannerdown);
    }
}

void Music::reflect(platform::TypeBuilder<Music>& t) {
    t.operation("Rate", &Music::Rate)
        .operation("RequestBanner", &Music::RequestBanner)
        .operation("bannerdestroyy", &Music::bannerdestroyy);
}

} // namespace game
