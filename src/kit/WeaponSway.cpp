/*
 * Builds the weapon's local position and rotation anew each frame from a rest pose and several
 * offsets. start stores the rest pose and finds the components; lateUpdate turns look input into
 * sway, time into breathing and movement into step bob. Sway and breathing turn the weapon, while
 * bob and the AimZoom's offset move it. The sway, the bob weight and the two phases carry over
 * between frames, and a damped side bob is handed back to the AimZoom.
 */
#include "kit/WeaponSway.hpp"

#include "kit/AimZoom.hpp"
#include "kit/InputMapper.hpp"
#include "kit/PlayerMotor.hpp"
#include "kit/WeaponInventory.hpp"
#include "kit/WeaponLink.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kit {

using platform::Vec3;

void WeaponSway::start() {
    // Has to be read before the first lateUpdate moves the transform, since each later pose is
    // built on this one.
    mRestPosition = transform().localPosition();
    mRestRotation = transform().localRotation();
    mInventory = gameObject().get<WeaponInventory>();
    if (!cameraObj && transform().parent() != nullptr) {
        platform::Transform* cameraParent = transform().parent()->parent();
        cameraObj = cameraParent != nullptr ? &cameraParent->gameObject() : nullptr;
    }
    platform::GameObject* player = playerObj.get();
    if (player == nullptr) {
        // The object that carries the AimZoom is taken for the player; playerObj itself stays
        // null.
        if (auto* aim = world().findObjectOfType<AimZoom>()) {
            player = &aim->gameObject();
        }
    }
    if (player != nullptr) {
        mAimZoom = player->get<AimZoom>();
        mInput = player->get<InputMapper>();
        mMotor = player->get<PlayerMotor>();
    }
}

void WeaponSway::lateUpdate() {
    const float dt = world().clock().deltaTime();
    const WeaponInventory* inventory = mInventory.get();
    const WeaponLink* w = inventory != nullptr ? inventory->currentWeapon() : nullptr;
    AimZoom* aim = mAimZoom.get();
    const bool zoomed = aim != nullptr && aim->zoomed();
    const InputMapper* input = mInput.get();
    const PlayerMotor* motor = mMotor.get();

    // Sway: the weapon trails the look, less when zoomed.
    const float swayAmount = w == nullptr ? 0.0F : (zoomed ? w->swayAmountZoomed : w->swayAmountUnzoomed);
    platform::Vec2 look{0.0F};
    if (input != nullptr) {
        look = {input->lookX + input->lookStickX, input->lookY + input->lookStickY};
    }
    // The minus sign makes the weapon lag behind a sideways look. With the defaults and a
    // swayAmount of 1, a look of 10 gives -1.5 degrees; a look of 40 would give -6 but stops at
    // -4.
    const platform::Vec2 swayTarget{std::clamp(-look.x * swayPerDegree * swayAmount, -maxSway, maxSway),
                                    std::clamp(look.y * swayPerDegree * swayAmount, -maxSway, maxSway)};
    mSway = platform::Vec2{platform::lerp(mSway.x, swayTarget.x, dt * swaySpeed),
                           platform::lerp(mSway.y, swayTarget.y, dt * swaySpeed)};

    // Idle breathing.
    const bool swimming = motor != nullptr && motor->swimming;
    float idleAmount = 0.0F;
    if (w != nullptr) {
        // Zoom outranks swimming, so a zoomed swimmer gets zoomIdleSwayAmt.
        idleAmount = zoomed ? w->zoomIdleSwayAmt : (swimming ? w->swimIdleSwayAmt : w->idleSwayAmt);
    }
    constexpr float kTau = 2.0F * std::numbers::pi_v<float>;
    mIdlePhase = std::fmod(mIdlePhase + dt * idleSwaySpeed * kTau, kTau);
    const float idlePitch = std::sin(mIdlePhase) * idleSwayDegrees * idleAmount;
    const float idleYaw = std::sin(mIdlePhase * 0.5F) * idleSwayDegrees * 0.5F * idleAmount;

    // Step bob, faded in while walking on the ground.
    bool moving = false;
    bool sprinting = false;
    // With a motor present the input is not consulted. The fallback tests for a push beyond 0.1
    // and leaves sprinting false.
    if (motor != nullptr) {
        moving = motor->moving && motor->grounded;
        sprinting = motor->sprintActive;
    } else if (input != nullptr) {
        moving = std::abs(input->moveX) > 0.1F || std::abs(input->moveY) > 0.1F;
    }
    // At 4 per second the weight needs 0.25 s from 0 to 1, so the bob does not snap on or off.
    mBobWeight = platform::moveTowards(mBobWeight, moving ? 1.0F : 0.0F, dt * 4.0F);
    // One step is one turn of kTau. The wrap comes after two steps because the side swing runs at
    // half the phase and needs both to go one way and then the other; wrapping after one would
    // keep it on one side.
    mBobPhase = std::fmod(mBobPhase + dt * (sprinting ? sprintBobSpeed : walkBobSpeed) * kTau, 2.0F * kTau);
    Vec3 bob{0.0F};
    if (w != nullptr) {
        const float share = (zoomed ? zoomBobShare : 1.0F) * mBobWeight * bobMetres;
        const float amountX = sprinting ? w->sprintBobAmountX : w->walkBobAmountX;
        const float amountY = sprinting ? w->sprintBobAmountY : w->walkBobAmountY;
        const float amountZ = sprinting ? w->zBobSprint : w->zBobWalk;
        // The weapon dips once per step. With an amountY of 1, full weight and the defaults the
        // dip reaches 12 mm, or 2.4 mm while zoomed.
        bob = {std::sin(mBobPhase * 0.5F) * amountX * share, -std::abs(std::cos(mBobPhase * 0.5F)) * amountY * share,
               std::sin(mBobPhase) * amountZ * share * 0.5F};
    }
    if (aim != nullptr) {
        aim->horizontalBobDamped =
            platform::lerp(aim->horizontalBobDamped, std::sin(mBobPhase * 0.5F) * mBobWeight, dt * 8.0F);
    }

    const Vec3 placed = aim != nullptr ? aim->weaponOffset() : Vec3{0.0F};
    // Starts from the rest position, not the current one, so the offsets cannot pile up over
    // frames.
    transform().setLocalPosition(mRestPosition + placed + bob);
    transform().setLocalRotation(mRestRotation * platform::fromEuler(mSway.y + idlePitch, mSway.x + idleYaw, 0.0F));
}

void WeaponSway::reflect(platform::TypeBuilder<WeaponSway>& t) {
    t.field("cameraObj", &WeaponSway::cameraObj)
        .field("playerObj", &WeaponSway::playerObj)
        .field("swayPerDegree", &WeaponSway::swayPerDegree)
        .field("maxSway", &WeaponSway::maxSway)
        .field("swaySpeed", &WeaponSway::swaySpeed)
        .field("idleSwayDegrees", &WeaponSway::idleSwayDegrees)
        .field("idleSwaySpeed", &WeaponSway::idleSwaySpeed)
        .field("bobMetres", &WeaponSway::bobMetres)
        .field("walkBobSpeed", &WeaponSway::walkBobSpeed)
        .field("sprintBobSpeed", &WeaponSway::sprintBobSpeed)
        .field("zoomBobShare", &WeaponSway::zoomBobShare);
}

std::string WeaponSway::validate() const {
    // std::clamp needs its lower bound at or below the upper one, which a negative maxSway would
    // violate.
    if (maxSway < 0.0F || swaySpeed < 0.0F || walkBobSpeed < 0.0F || sprintBobSpeed < 0.0F) {
        return "maxSway, swaySpeed, walkBobSpeed, sprintBobSpeed: expected 0 or more";
    }
    return {};
}

} // namespace kit
