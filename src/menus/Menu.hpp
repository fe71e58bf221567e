#pragma once
// The menu screens' buttons (start screen, map choice, the six level-select screens): map,
// level and mode choice, the enemy options, the way back, the rate prompt and the menu videos.
// Every screen that shows level or map buttons holds one, so each start clears the per-run keys.

#include "platform/ads/AdServices.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

#include <cstdint>

namespace game {

class Menu final : public platform::Behaviour {
public:
    // Copies of the stored keys, refreshed each frame for inspection; nothing reads them.
    std::int32_t Map = 0;
    std::int32_t Level = 0;
    std::int32_t LevelUnlocked = 0;
    std::int32_t Weapon = 0;
    std::int32_t Weapon2 = 0;
    std::int32_t Gold = 0;
    std::int32_t EasyZombie = 0;
    std::int32_t EasyRobot = 0;
    std::int32_t EasyVorna = 0;
    std::int32_t Vornainit = 0;
    /// The rate prompt panel (may be empty).
    platform::Handle<platform::GameObject> rateobj;

    void start() override;
    void update() override;

    // Map choice, 0 to 5.
    void House() { chooseMap(0); }
    void Office() { chooseMap(1); }
    void Supermarket() { chooseMap(2); }
    void PizzaHouse() { chooseMap(3); }
    void aMuseum() { chooseMap(4); }
    void aUrbancity() { chooseMap(5); }
    /// Level01 ... Level60.
    template <int N>
    void LevelButton() {
        chooseLevel(N);
    }
    void NonStop();
    void aSurvivalMode();
    void EasyMode();
    void aRobotMode();
    void aVornaMode();
    void Menu1();
    void BackMap();
    void BackMain();
    void BackLevels();
    void aRatetouch();
    void anorate();
    void aRate2();
    void ShowRewardedAd();
    void HandleShowResult(platform::VideoResult result);
    void ShowRewardedAdGold();
    void HandleShowResultGold(platform::VideoResult result);

    static void reflect(platform::TypeBuilder<Menu>& t);

private:
    void chooseMap(int map);
    void chooseLevel(int level);
    void startRun(std::string_view modeKey);
};

} // namespace game
