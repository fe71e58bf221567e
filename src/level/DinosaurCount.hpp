#pragma once
// The level's referee, on a head-up-display object of every map. When the scene is created it
// hands out the weapons chosen in the shop with their bought upgrades; before the first frame it
// sets the level's gold target and clock and shows the mission title; each frame it counts the
// time, runs the clock read-out of story and non-stop levels, ends the level on time-out, opens the
// exit once the target is reached and declares the win when the player walks into it (in survival
// mode as soon as the target is reached), advancing the unlocked level.
//
// A level ends once: the first end wins. A win counts only while "EndLevel" is 0 and the player is
// alive, so a time-out and an exit in the same frame lose, and a player killed on the exit loses.
// Once the level has ended the controller ends nothing more in this scene, even when a button of
// the end panel clears "EndLevel" in the frame it leaves (a retry must not show the panel again).

#include "level/LevelPlayer.hpp"
#include "platform/core/Math.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Handle.hpp"
#include "platform/ui/ScreenText.hpp"
#include "state/LevelClock.hpp"

#include <cstdint>

namespace game {

class DinosaurCount final : public LevelClock {
public:
    /// Seconds left on the clock.
    float DinoCount = 0.0F;
    // Timepositive (seconds since the start) is the LevelClock's.
    std::int32_t Map = 0;
    std::int32_t Level = 0;
    std::int32_t Weapon = 0;
    std::int32_t Weapon2 = 0;
    std::int32_t qualitylevel = 0;
    /// Shown on time-out, on a win, and with the mission title.
    platform::Handle<platform::GameObject> lose;
    platform::Handle<platform::GameObject> win;
    /// Its first child's first child holds the title text.
    platform::Handle<platform::GameObject> begin;
    platform::Handle<platform::GameObject> freemode;
    /// The player's weapon objects (MP4 is the M4); only some are handed out here.
    platform::Handle<platform::GameObject> Unarmed;
    platform::Handle<platform::GameObject> Flashlight;
    platform::Handle<platform::GameObject> Knife;
    platform::Handle<platform::GameObject> M1911;
    platform::Handle<platform::GameObject> Shotgun;
    platform::Handle<platform::GameObject> MP5;
    platform::Handle<platform::GameObject> AK47;
    platform::Handle<platform::GameObject> MP4;
    platform::Handle<platform::GameObject> Sniper;
    platform::Handle<platform::GameObject> Katana;
    platform::Handle<platform::GameObject> Bow;
    platform::Handle<platform::GameObject> Shield;
    platform::Handle<platform::GameObject> FragGrenade;
    platform::Handle<platform::GameObject> FragGrenade2;
    platform::Handle<platform::GameObject> FragGrenade3;
    platform::Handle<platform::GameObject> Baseball;
    platform::Handle<platform::GameObject> Minigun;
    platform::Handle<platform::GameObject> Rpg;
    /// Given when no primary weapon was chosen; the bottle and knife stand reads them.
    platform::Handle<platform::GameObject> pupkinweapon;
    platform::Handle<platform::GameObject> pupkinweapon2;
    /// The exit and its hint, shown once the target is reached.
    platform::Handle<platform::GameObject> exitobj;
    platform::Handle<platform::GameObject> exittext;
    /// The plate behind the clock: shown while the clock reads, hidden with it (survival, free mode,
    /// the level's end), so no empty plate stays on the screen.
    platform::Handle<platform::GameObject> clockPlate;
    platform::Color textColor = platform::Color::white();
    float horizontalOffset = 0.95F;
    float verticalOffset = 0.075F;
    float horizontalOffsetAmt = 0.78F;
    float verticalOffsetAmt = 0.1F;
    float fontScale = 0.032F;
    /// The clock read-out, a screen text on the same object.
    platform::Handle<platform::ScreenText> guiTextComponent;
    float oldWidth = 0.0F;

    /// The weapon set-up: runs when the object is created, before any start of the scene.
    void awake() override;
    void start() override;
    void update() override;

    /// The mission title for these keys ("STEAL MONEY AND ESCAPE \n \n DAY 1 PARK").
    static std::string missionTitle(std::int32_t survival, std::int32_t nonStop, std::int32_t level, std::int32_t map);

    static void reflect(platform::TypeBuilder<DinosaurCount>& t);

private:
    void giveWeapons();
    void showTitle(const std::string& title);
    void layout(platform::Color color);
    void showClock();
    void blankClock();
    bool playerAlive();
    bool playerAtExit();
    void declareWin();

    /// Looked up when first needed (the target reached): the rig names the player at its start.
    PlayerRef mPlayer;
    /// The clock as last written (whole minutes and seconds), so the text is built once a second.
    std::int64_t mShownClock = -1;
    /// "EndLevel" has been 1 in this scene.
    bool mEnded = false;
};

} // namespace game
