#pragma once
// The end-of-level panel (won, time up or dead). The moment it is shown it plays the level's
// advert, marks the level as ended, makes the player invulnerable, hides the pause button, fills in
// the kills, the gold earned and the time spent, and slows the game for a second. Its buttons retry
// the level, go on to the next one (on the win panel only), or return to the map choice.

#include "platform/ads/AdServices.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"
#include "platform/ui/UiText.hpp"

#include <cstdint>
#include <string>

namespace kit {
class WaveLink;
}

namespace game {

class Final final : public platform::Behaviour {
public:
    /// The pause button of the level's overlay.
    platform::Handle<platform::GameObject> pause;
    /// The level's WaveManager (the kill count); empty on maps without waves.
    platform::Handle<kit::WaveLink> WaveManager;
    platform::Handle<platform::UiText> Kills;
    platform::Handle<platform::UiText> Gold;
    platform::Handle<platform::UiText> TimeText;
    /// The object holding the level controller.
    platform::Handle<platform::GameObject> Dinocounter;
    /// The object holding the InterstitialAds component.
    platform::Handle<platform::GameObject> interstitialAds;

    void onEnable() override;

    void Retry();
    void NextLevel();
    void BackMenu();
    void ShowRewardedAd();
    void HandleShowResult(platform::VideoResult result);

    /// The level that follows `level` and whether the story skips the free-mode levels.
    static std::int32_t nextLevel(std::int32_t level, bool skipFreeMode);
    /// The map of a story level after NextLevel's rule: the last of > 10, > 20, ..., > 50 that
    /// holds, else `current`.
    static std::int32_t mapOfLevel(std::int32_t level, std::int32_t current);

    static void reflect(platform::TypeBuilder<Final>& t);
};

} // namespace game
