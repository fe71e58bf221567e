#pragma once
// A level's pause panel (also a settings panel): graphics quality with check marks, continue,
// restart, leaving to the menu with a confirmation step, quit, and the three web pages. The
// player's pause input sets the time scale to 0 and shows the panel; its buttons undo that.

#include "platform/ads/AdServices.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

#include <cstdint>

namespace game {

class Menugraphicspause final : public platform::Behaviour {
public:
    /// The renderer's quality level, refreshed each frame.
    std::int32_t qualitylevel = 0;
    /// The check marks of quality levels 0, 1 and 2.
    platform::Handle<platform::GameObject> check1;
    platform::Handle<platform::GameObject> check2;
    platform::Handle<platform::GameObject> check3;
    /// The panel asking to confirm leaving the level, and the main pause panel.
    platform::Handle<platform::GameObject> noback;
    platform::Handle<platform::GameObject> main;
    /// The object holding the InterstitialAds component.
    platform::Handle<platform::GameObject> interstitialAds;

    /// The panel is shown: the pause interstitials, and the mouse is free for the buttons.
    void onEnable() override;
    /// The panel is hidden: the view takes the mouse back if a player still reads input.
    void onDisable() override;
    void update() override;

    void Low() { setQuality(0); }
    void Medium() { setQuality(1); }
    void High() { setQuality(2); }
    void Continue();
    void Sure();
    void No();
    void Yes();
    void Reset();
    void Exit();
    void Privacy();
    void Rate();
    void More();
    void ShowRewardedAd();
    void HandleShowResult(platform::VideoResult result);

    static void reflect(platform::TypeBuilder<Menugraphicspause>& t);

private:
    void setQuality(int level);
};

} // namespace game
