#pragma once
// The menu over a running level: shown while enabled (the player's hub enables it on the menu
// input), with a button that resumes and one that restarts the level. Restarting asks the hub to
// restart (it fades out and stops the player), then loads the running scene again.

#include "platform/core/Math.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

#include <string>

namespace platform {
template <typename T>
class TypeBuilder;
class GameObject;
} // namespace platform

namespace kit {

class PlayerLink;

class InGameMenu final : public platform::Behaviour {
public:
    /// The object carrying the player's hub (found in the scene when not set).
    platform::Handle<platform::GameObject> playerObj;
    std::string resumeLabel = "Resume";
    std::string restartLabel = "Restart";
    /// Button size in pixels and the gap between the buttons.
    platform::Vec2 buttonSize{260.0F, 64.0F};
    float buttonGap = 24.0F;
    /// Seconds between the restart and the scene load (the hub's fade shows meanwhile).
    float reloadDelay = 1.0F;
    /// A restart is under way.
    bool restarting = false;

    void awake() override;
    /// While shown the mouse is free for the buttons; hidden, the view takes it back if a player
    /// still reads input.
    void onEnable() override;
    void onDisable() override;
    void onGUI() override;

    /// Hides the menu and lets the game run at the speed it had when the menu opened.
    void resume();
    /// Restarts the level: the hub's RestartMap, then the running scene again.
    void restart();

    static void reflect(platform::TypeBuilder<InGameMenu>& t);
    std::string validate() const;

private:
    PlayerLink* player();
    platform::Routine reloadScene();

    platform::Handle<PlayerLink> mPlayer;
    float mResumeScale = 1.0F;
};

} // namespace kit
