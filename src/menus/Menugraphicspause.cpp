/*
 * Drives the pause panel: showing it frees the mouse and brings up the pause ads, and its buttons
 * change the quality, resume, restart or leave. The ways back into play or out to the menu set the
 * time scale to 1 themselves, because the pause has stopped the clock. Leaving takes two steps,
 * Sure and then Yes, and the result travels to the loading scene through the progress keys. The
 * check marks follow the renderer's actual level instead of the button last pressed.
 */
#include "menus/Menugraphicspause.hpp"

#include "ads/AdPlacements.hpp"
#include "kit/InputMapper.hpp"
#include "menus/MenuFlow.hpp"
#include "platform/app/AppServices.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/scene/World.hpp"
#include "player/FPSPlayer.hpp"
#include "state/ProgressKeys.hpp"

namespace game {

void Menugraphicspause::onEnable() {
    if (platform::InputSystem* input = world().system<platform::InputSystem>()) {
        // The buttons need a free pointer, so capture is dropped before the ads are requested.
        input->setPointerCaptureWanted(false);
    }
    showPauseInterstitials(world(), interstitialAds);
}

void Menugraphicspause::onDisable() {
    if (platform::InputSystem* input = world().system<platform::InputSystem>()) {
        // Asks afresh whether a player reads input instead of simply capturing again, as the panel
        // can also close where no player does, such as on a settings screen.
        input->setPointerCaptureWanted(kit::playerReadsInput(world()));
    }
}

void Menugraphicspause::update() {
    const platform::RenderSystem* render = world().system<platform::RenderSystem>();
    if (render == nullptr) {
        return;
    }
    qualitylevel = render->qualityLevel();
    // A level outside 0 to 2 has no mark of its own; the marks then stay as they were.
    if (qualitylevel < 0 || qualitylevel > 2) {
        return;
    }
    setShown(check1, qualitylevel == 0);
    setShown(check2, qualitylevel == 1);
    setShown(check3, qualitylevel == 2);
}

// The marks are not touched here; update reads the new level back from the renderer. Without a
// renderer the choice is still stored, and without app services it is still applied.
void Menugraphicspause::setQuality(int level) {
    if (platform::RenderSystem* render = world().system<platform::RenderSystem>()) {
        render->setQualityLevel(level, true);
    }
    // Kept for the next run in the player's settings (not a progress key).
    if (platform::AppServices* app = appServices(world())) {
        app->storeSetting("/video/quality", level);
    }
}

void Menugraphicspause::Continue() {
    world().clock().setTimeScale(1.0f);
    // The player's pause ends with the panel: else closing the in-game menu later would put back
    // the stopped time the pause saved.
    if (FPSPlayer* player = world().findObjectOfType<FPSPlayer>()) {
        player->paused = false;
    }
    // Hiding comes last, so that the clock runs and the player is no longer paused by the time
    // onDisable decides about the mouse.
    gameObject().setActive(false);
}

// Swaps the main panel for the question; nothing is stored and time stays stopped until Yes. No
// swaps them back.
void Menugraphicspause::Sure() {
    setShown(noback, true);
    setShown(main, false);
}

void Menugraphicspause::No() {
    setShown(noback, false);
    setShown(main, true);
}

void Menugraphicspause::Yes() {
    platform::World& w = world();
    w.clock().setTimeScale(1.0f);
    platform::KeyStore& store = w.store();
    // Marks the coming load as a way out to the menu; the shop's second page sets the key back to
    // 0 when a run starts.
    storeKey(store, keys::ExitMenu, 1);
    storeKey(store, keys::FreeMode, 0);
    // Both mode keys must go: shopStart reads them, and one left at 1 would make the next story
    // run start as a non-stop or survival run. The map and level keys are kept.
    storeKey(store, keys::NonStopMode, 0);
    storeKey(store, keys::SurvivalMode, 0);
    loadScene(w, kLoadingScene);
}

void Menugraphicspause::Reset() {
    platform::World& w = world();
    w.clock().setTimeScale(1.0f);
    // The reload below is requested whatever becomes of the video. No progress key is written in
    // this method itself.
    ShowRewardedAd();
    // Copied: the load is requested by name and the name may change before the frame ends.
    const std::string scene = w.scenes().activeSceneName();
    loadScene(w, scene);
}

void Menugraphicspause::Exit() {
    if (platform::AppServices* app = appServices(world())) {
        app->quit();
    }
}

void Menugraphicspause::Privacy() {
    openLinkSetting(world(), "/links/privacyPolicy");
}

void Menugraphicspause::Rate() {
    openLinkSetting(world(), "/links/appStore");
}

void Menugraphicspause::More() {
    openLinkSetting(world(), "/links/developerStore");
}

// Passes on the object holding the ads component; Reset uses this too, besides the button.
void Menugraphicspause::ShowRewardedAd() {
    showLevelVideo(world(), interstitialAds);
}

void Menugraphicspause::HandleShowResult(platform::VideoResult result) {
    handleLevelVideoResult(world(), result, interstitialAds);
}

void Menugraphicspause::reflect(platform::TypeBuilder<Menugraphicspause>& t) {
    t.field("qualitylevel", &Menugraphicspause::qualitylevel)
        .field("check1", &Menugraphicspause::check1)
        .field("check2", &Menugraphicspause::check2)
        .field("check3", &Menugraphicspause::check3)
        .field("noback", &Menugraphicspause::noback)
        .field("main", &Menugraphicspause::main)
        .field("interstitialAds", &Menugraphicspause::interstitialAds);
    t.operation("Low", &Menugraphicspause::Low)
        .operation("Medium", &Menugraphicspause::Medium)
        .operation("High", &Menugraphicspause::High)
        .operation("Continue", &Menugraphicspause::Continue)
        .operation("Sure", &Menugraphicspause::Sure)
        .operation("No", &Menugraphicspause::No)
        .operation("Yes", &Menugraphicspause::Yes)
        .operation("Reset", &Menugraphicspause::Reset)
        .operation("Exit", &Menugraphicspause::Exit)
        .operation("Privacy", &Menugraphicspause::Privacy)
        .operation("Rate", &Menugraphicspause::Rate)
        .operation("More", &Menugraphicspause::More)
        .operation("ShowRewardedAd", &Menugraphicspause::ShowRewardedAd);
}

} // namespace game
