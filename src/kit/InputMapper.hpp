#pragma once
// The player's buttons and axes as the game reads them: one public flag or value per input,
// refreshed once a frame from platform::InputState (keyboard and mouse, gamepad, touch controls
// and automation all feed that state). "Press" flags are true in exactly one frame, "Hold" flags
// while the input is down.

#include "platform/core/Math.hpp"
#include "platform/scene/Behaviour.hpp"

#include <cstdint>

namespace platform {
template <typename T>
class TypeBuilder;
class InputState;
class World;
} // namespace platform

namespace kit {

class InputMapper : public platform::Behaviour {
public:
    // Menus and player actions (the game's own spellings).
    bool menuPress = false;
    bool pausePress = false;
    bool punchbutton = false;
    bool peefire = false;
    bool bulletTimePress = false;
    bool zoomHold = false;
    bool useHold = false;
    bool kickbutton = false;

    // Weapons.
    bool fireHold = false;
    bool firePress = false;
    bool reloadPress = false;
    bool fireModePress = false;
    bool upPadPress = false;
    bool zoomPress = false;
    bool grenadeHold = false;
    bool meleePress = false;
    bool flashlightPress = false;
    /// Night vision switched on or off.
    bool nightVisionPress = false;
    /// 1..9 in the frame a weapon slot button went down, else 0.
    int selectWeapon = 0;
    bool nextWeaponPress = false;
    bool previousWeaponPress = false;

    // Movement.
    bool jumpPress = false;
    bool jumpHold = false;
    bool sprintHold = false;
    bool crouchPress = false;
    bool crouchHold = false;
    bool pronePress = false;
    bool leanLeftHold = false;
    bool leanRightHold = false;
    bool usePress = false;
    /// Strafe (right positive) and walk (forward positive), each -1..1.
    float moveX = 0.0f;
    float moveY = 0.0f;
    /// The view turn asked for this frame, degrees before sensitivity (mouse, touch drag).
    float lookX = 0.0f;
    float lookY = 0.0f;
    /// A look stick's deflection (-1..1): a turning rate.
    float lookStickX = 0.0f;
    float lookStickY = 0.0f;

    /// Inputs below this magnitude on the move axes count as none (stick drift).
    float moveDeadZone = 0.1f;

    /// Reads this frame's state once; later calls in the same frame do nothing. Components that
    /// read the flags in fixedUpdate or early in update may call it first. Without an InputSystem
    /// every flag reads as not pressed.
    void refresh();
    /// Fills the flags from a state (the refresh and the tests).
    void readState(const platform::InputState& state);
    /// Every flag off and every axis 0.
    void clear();

    /// The on-screen touch controls and the mouse capture are wanted while a player reads input.
    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;
    void update() override;

    static void reflect(platform::TypeBuilder<InputMapper>& t);

private:
    std::int64_t mRefreshedFrame = -1;
};

/// An enabled InputMapper reads the player's input in the world: a menu over the level gives the
/// mouse back to the view when it closes only then. A scene search: for menus opening and closing,
/// not for every frame.
bool playerReadsInput(const platform::World& world);

} // namespace kit
