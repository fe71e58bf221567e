/*
 * Drives the panel shown at the end of a level. Enabling it marks the level as ended, shields the
 * player, frees the pointer, fills in the kills, gold and time, and starts slow motion. Its
 * buttons then lead out by one of three ways: retry, main menu or next level. Each of them first
 * restores normal speed, then writes the progress keys, and loads a scene last, because what
 * follows depends on those stored keys.
 */
#include "menus/Final.hpp"

#include "ads/AdPlacements.hpp"
#include "kit/PlayerCameraRig.hpp"
#include "kit/WaveLink.hpp"
#include "menus/MenuFlow.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/World.hpp"
#include "player/FPSPlayer.hpp"
#include "state/LevelClock.hpp"
#include "state/ProgressKeys.hpp"
#include "state/ScreenReadout.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

namespace game {

namespace {

// Reaches the player through the main camera's rig. The result is null when the camera, the rig or
// the link is missing, or when the linked object is not an FPSPlayer, so callers must test it.
FPSPlayer* rigPlayer(const platform::World& world) {
    const platform::GameObject* camera = world.findWithTag("MainCamera");
    const kit::PlayerCameraRig* rig = camera != nullptr ? camera->get<kit::PlayerCameraRig>() : nullptr;
    return rig != nullptr ? dynamic_cast<FPSPlayer*>(rig->playerLink()) : nullptr;
}

/// Back to normal speed before leaving. The player's bullet time (started when the panel showed)
/// is switched off too: it steers the time scale in the player's own step, which may still run in
/// the frame of the press, and would carry the slow motion into the next scene.
void normalSpeed(platform::World& world) {
    world.clock().setTimeScale(1.0F);
    if (FPSPlayer* player = rigPlayer(world)) {
        player->bulletTimeActive = false;
    }
}

} // namespace

void Final::onEnable() {
    platform::World& w = world();
    ShowRewardedAd();
    storeKey(w.store(), keys::EndLevel, 1);
    FPSPlayer* player = rigPlayer(w);
    if (player != nullptr) {
        // Keeps the player from being hurt while the panel is up, as the world goes on running in
        // slow motion behind it.
        player->invulnerable = true;
    }
    setShown(pause, false);
    // The panel's buttons take the pointer and the fingers from the view and the touch controls.
    if (platform::InputSystem* input = w.system<platform::InputSystem>()) {
        input->setPointerCaptureWanted(false);
    }
    if (platform::UiText* kills = Kills.get()) {
        // Each readout copes with a missing source on its own: no wave link shows 0 kills, and no
        // clock shows the time for 0 seconds.
        const kit::WaveLink* wave = WaveManager.get();
        kills->setText(fmt::format("{}", wave != nullptr ? wave->killedNpcs : 0));
    }
    if (platform::UiText* gold = Gold.get()) {
        gold->setText(fmt::format("+ {}", readKey(w.store(), keys::GoldLevel)));
    }
    if (platform::UiText* time = TimeText.get()) {
        const platform::GameObject* holder = Dinocounter.get();
        const LevelClock* clock = holder != nullptr ? holder->get<LevelClock>() : nullptr;
        char text[24];
        formatClock(clock != nullptr ? clock->Timepositive : 0.0F, text);
        time->setText(text);
    }
    if (player != nullptr) {
        player->StartBulletTime(1.0F);
    }
}

void Final::Retry() {
    platform::World& w = world();
    normalSpeed(w);
    // Takes back the mark that onEnable stored, so the replayed level does not begin as already
    // ended.
    storeKey(w.store(), keys::EndLevel, 0);
    loadScene(w, kLoadingScene);
}

void Final::BackMenu() {
    platform::World& w = world();
    normalSpeed(w);
    platform::KeyStore& store = w.store();
    storeKey(store, keys::ExitMenu, 1);
    // Clears the mode and wave choices along with the end mark, so that the next game picked from
    // the menu does not inherit them. ExitMenu is the one key set to 1.
    for (const std::string_view k : {keys::EndLevel, keys::FreeMode, keys::NonStopMode, keys::SurvivalMode,
                                     keys::Vornanumber, keys::Easy1, keys::Robot1, keys::Vorna1}) {
        storeKey(store, k, 0);
    }
    loadScene(w, kLoadingScene);
}

// Adds one, but stays put at the largest integer, where adding would overflow. With skipFreeMode
// the tens from 10 to 60 are stepped over: 9 gives 11 and 59 gives 61, while 69 gives 70.
std::int32_t Final::nextLevel(std::int32_t level, bool skipFreeMode) {
    std::int32_t next = level < std::numeric_limits<std::int32_t>::max() ? level + 1 : level;
    if (skipFreeMode && next % 10 == 0 && next >= 10 && next <= 60) {
        ++next;
    }
    return next;
}

// The last threshold passed wins: level 11 gives map 1, level 20 still gives 1, 21 gives 2, and
// anything above 50 gives 5. Levels up to 10 pass none and keep the current map.
std::int32_t Final::mapOfLevel(std::int32_t level, std::int32_t current) {
    std::int32_t map = current;
    for (std::int32_t m = 1; m <= 5; ++m) {
        if (level > m * 10) {
            map = m;
        }
    }
    return map;
}

void Final::NextLevel() {
    platform::World& w = world();
    normalSpeed(w);
    platform::KeyStore& store = w.store();
    storeKey(store, keys::FreeMode, 0);
    const bool survival = readKey(store, keys::SurvivalMode) == 1;
    const bool nonStop = readKey(store, keys::NonStopMode) == 1;
    // Both keys must be exactly 0, so this is not simply the opposite of the two flags above; a
    // stored value other than 0 or 1 counts as neither mode nor story.
    const bool story = readKey(store, keys::SurvivalMode) == 0 && readKey(store, keys::NonStopMode) == 0;
    const std::int32_t level = nextLevel(readKey(store, keys::Level), story);
    storeKey(store, keys::Level, level);
    if (survival) {
        // Carries the wave number reached over as the starting wave, so survival continues from
        // there on the next map.
        storeKey(store, keys::Vornainitwave, readKey(store, keys::Vornanumber));
    }
    std::int32_t map = mapOfLevel(level, readKey(store, keys::Map));
    // Replaces the map derived from the level. Past level 60, or in either special mode, any of
    // the maps may come up, including the one just played.
    if (level > 60 || nonStop || survival) {
        map = w.random().rangeInclusive(0, kMapCount - 1);
    }
    storeKey(store, keys::Map, map);
    const std::optional<int> valid = validMap(map);
    // The scene table is indexed only with a number that validMap accepted; otherwise its first
    // scene is loaded.
    loadScene(w, kMapScenes[static_cast<std::size_t>(valid.value_or(0))]);
}

void Final::ShowRewardedAd() {
    showLevelVideo(world(), interstitialAds);
}

// Receives the outcome of the video and passes it on with the same interstitialAds value that
// ShowRewardedAd used.
void Final::HandleShowResult(platform::VideoResult result) {
    handleLevelVideoResult(world(), result, interstitialAds);
}

void Final::reflect(platform::TypeBuilder<Final>& t) {
    t.field("pause", &Final::pause)
        .field("WaveManager", &Final::WaveManager)
        .field("Kills", &Final::Kills)
        .field("Gold", &Final::Gold)
        .field("TimeText", &Final::TimeText)
        .field("Dinocounter", &Final::Dinocounter)
        .field("interstitialAds", &Final::interstitialAds);
    t.operation("Retry", &Final::Retry)
        .operation("NextLevel", &Final::NextLevel)
        .operation("BackMenu", &Final::BackMenu)
        .operation("ShowRewardedAd", &Final::ShowRewardedAd);
}

} // namespace game
