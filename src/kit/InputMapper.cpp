/*
 * Copies the platform's input state into plain fields, so that game code reads named buttons and
 * axes instead of asking the input system itself. Both fixedUpdate and update go through refresh,
 * which samples once per clock frame and returns early on repeat calls. With no input system, or
 * while the component is inactive, the fields are cleared instead of filled. Enabling and
 * disabling also switch the touch controls and pointer capture, and playerReadsInput lets the menu
 * find out whether capture should come back.
 */
#include "kit/InputMapper.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/input/InputState.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/scene/World.hpp"

#include <cmath>

namespace kit {

using platform::InputButton;

namespace {

// Cuts without rescaling: with a zone of 0.2, an input of 0.19 gives 0 while 0.2 passes through as
// 0.2, so the output jumps at the edge.
float deadZoned(float v, float deadZone) {
    return std::abs(v) < deadZone ? 0.0f : v;
}

} // namespace

void InputMapper::refresh() {
    const std::int64_t frame = world().clock().frameCount();
    if (frame == mRefreshedFrame) {
        return;
    }
    // Stamped before the checks below, so a frame that ends in clear counts as done too.
    mRefreshedFrame = frame;
    const platform::InputSystem* input = world().system<platform::InputSystem>();
    if (input == nullptr || !isActiveAndEnabled()) {
        clear();
        return;
    }
    readState(input->state());
}

void InputMapper::readState(const platform::InputState& s) {
    menuPress = s.pressed(InputButton::menu);
    pausePress = s.pressed(InputButton::pause);
    punchbutton = s.pressed(InputButton::punch);
    peefire = s.held(InputButton::pee);
    bulletTimePress = s.pressed(InputButton::bulletTime);
    zoomHold = s.held(InputButton::aim);
    zoomPress = s.pressed(InputButton::aim);
    useHold = s.held(InputButton::use);
    usePress = s.pressed(InputButton::use);
    // Held, unlike punchbutton: it stays true for as long as the button is down.
    kickbutton = s.held(InputButton::kick);

    fireHold = s.held(InputButton::fire);
    firePress = s.pressed(InputButton::fire);
    reloadPress = s.pressed(InputButton::reload);
    fireModePress = s.pressed(InputButton::fireMode);
    upPadPress = s.pressed(InputButton::upPad);
    grenadeHold = s.held(InputButton::grenade);
    meleePress = s.pressed(InputButton::melee);
    flashlightPress = s.pressed(InputButton::flashlight);
    nightVisionPress = s.pressed(InputButton::nightVision);
    nextWeaponPress = s.pressed(InputButton::nextWeapon);
    previousWeaponPress = s.pressed(InputButton::previousWeapon);
    // 0 means no slot was picked this frame. The lowest slot wins: with 3 and 5 pressed together
    // the loop stops at 3.
    selectWeapon = 0;
    for (int slot = 1; slot <= 9; ++slot) {
        if (const auto button = platform::weaponButton(slot); button && s.pressed(*button)) {
            selectWeapon = slot;
            break;
        }
    }

    jumpPress = s.pressed(InputButton::jump);
    jumpHold = s.held(InputButton::jump);
    sprintHold = s.held(InputButton::sprint);
    crouchPress = s.pressed(InputButton::crouch);
    crouchHold = s.held(InputButton::crouch);
    pronePress = s.pressed(InputButton::prone);
    leanLeftHold = s.held(InputButton::leanLeft);
    leanRightHold = s.held(InputButton::leanRight);

    const platform::Vec2 move = s.move();
    // Each axis is cut on its own: with a zone of 0.2, a move of (0.1, 0.9) becomes (0, 0.9).
    moveX = deadZoned(move.x, moveDeadZone);
    moveY = deadZoned(move.y, moveDeadZone);
    const platform::Vec2 look = s.lookDelta();
    // The look delta skips the dead zone, so small, slow movements still turn the view.
    lookX = look.x;
    lookY = look.y;
    const platform::Vec2 stick = s.lookStick();
    lookStickX = deadZoned(stick.x, moveDeadZone);
    lookStickY = deadZoned(stick.y, moveDeadZone);
}

// Must reset every field that readState writes; one left out would keep its last value, such as a
// held trigger, while the mapper is off.
void InputMapper::clear() {
    menuPress = pausePress = punchbutton = peefire = bulletTimePress = false;
    zoomHold = zoomPress = useHold = usePress = kickbutton = false;
    fireHold = firePress = reloadPress = fireModePress = upPadPress = false;
    grenadeHold = meleePress = flashlightPress = nightVisionPress = nextWeaponPress = previousWeaponPress = false;
    selectWeapon = 0;
    jumpPress = jumpHold = sprintHold = crouchPress = crouchHold = pronePress = false;
    leanLeftHold = leanRightHold = false;
    moveX = moveY = lookX = lookY = lookStickX = lookStickY = 0.0f;
}

void InputMapper::onEnable() {
    if (platform::InputSystem* input = world().system<platform::InputSystem>()) {
        input->setTouchControlsWanted(true);
        input->setPointerCaptureWanted(true);
    }
}

void InputMapper::onDisable() {
    clear();
    // Forgets the frame stamp, so a mapper enabled again within the same frame samples afresh
    // instead of keeping the cleared values.
    mRefreshedFrame = -1;
    if (platform::InputSystem* input = world().system<platform::InputSystem>()) {
        input->setTouchControlsWanted(false);
        input->setPointerCaptureWanted(false);
    }
}

// False when the scene has no mapper. InGameMenu passes the result on as its pointer capture
// request when it hides.
bool playerReadsInput(const platform::World& world) {
    const InputMapper* mapper = world.findObjectOfType<InputMapper>();
    return mapper != nullptr && mapper->isActiveAndEnabled();
}

// Whichever of the two callbacks comes first takes the sample; further fixed steps in that frame
// see the same presses.
void InputMapper::fixedUpdate() {
    refresh();
}

void InputMapper::update() {
    refresh();
}

void InputMapper::reflect(platform::TypeBuilder<InputMapper>& t) {
    // A setting, not a reading: neither readState nor clear writes it.
    t.field("moveDeadZone", &InputMapper::moveDeadZone);
    // Read-outs for the automation's `field` (scene data may set them too; each frame rewrites them).
    t.field("menuPress", &InputMapper::menuPress)
        .field("pausePress", &InputMapper::pausePress)
        .field("punchbutton", &InputMapper::punchbutton)
        .field("peefire", &InputMapper::peefire)
        .field("bulletTimePress", &InputMapper::bulletTimePress)
        .field("zoomHold", &InputMapper::zoomHold)
        .field("useHold", &InputMapper::useHold)
        .field("kickbutton", &InputMapper::kickbutton)
        .field("fireHold", &InputMapper::fireHold)
        .field("firePress", &InputMapper::firePress)
        .field("reloadPress", &InputMapper::reloadPress)
        .field("jumpPress", &InputMapper::jumpPress)
        .field("sprintHold", &InputMapper::sprintHold)
        .field("crouchPress", &InputMapper::crouchPress)
        .field("pronePress", &InputMapper::pronePress)
        .field("selectWeapon", &InputMapper::selectWeapon)
        .field("moveX", &InputMapper::moveX)
        .field("moveY", &InputMapper::moveY);
}

} // namespace kit
