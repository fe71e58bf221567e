/*
 * Eases the weapon rig and the camera's field of view towards the place and angle that the weapon
 * in hand and the player's state ask for. ZoomLatch turns button presses and releases into a zoom
 * flag, with its threshold picked by zoomDelayForMode, while AimZoom reads the zoom state from the
 * PlayerLink. AimZoom's start must run before update, as it resolves the links and records the
 * rest position. Each update then refreshes the input, eases the offset, moves the rig and adjusts
 * the camera.
 */
#include "kit/AimZoom.hpp"

#include "kit/InputMapper.hpp"
#include "kit/MouseLook.hpp"
#include "kit/PlayerCameraRig.hpp"
#include "kit/PlayerLink.hpp"
#include "kit/PlayerMotor.hpp"
#include "kit/WeaponInventory.hpp"
#include "kit/WeaponLink.hpp"
#include "kit/WeaponSway.hpp"

#include "platform/app/AppServices.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/World.hpp"

#include <fmt/format.h>

namespace kit {

using platform::Vec3;

// Mode 1 uses a threshold longer than an ordinary press: a release after 3 s is far below 999 s,
// so ZoomLatch leaves the zoom as it was.
float zoomDelayForMode(int zoomMode, float current) {
    switch (zoomMode) {
    case 0:
        return 0.0F;
    case 1:
        return 999.0F;
    case 2:
        return 0.4F;
    default:
        return current;
    }
}

// The startState and endState flags make each branch act only on the frame where the button
// changes, however long it then stays down or up.
void ZoomLatch::step(bool held, float now, float zoomDelay, float timeScale) {
    if (!held) {
        if (!endState) {
            zoomEnd = now;
            endState = true;
            startState = false;
            // With a delay of 0.4 and a timeScale of 1, a press at 10.0 released at 10.3 keeps the
            // zoom, while a release at 10.6 ends it.
            if (now - zoomStart > zoomDelay * timeScale) {
                zoomed = false;
            }
        }
        return;
    }
    if (!startState) {
        zoomStart = now;
        startState = true;
        endState = false;
        if (zoomEnd - now < zoomDelay * timeScale) {
            zoomed = !zoomed;
        }
    }
}

void AimZoom::start() {
    if (const auto* app = world().system<platform::AppServices>()) {
        defaultFov = app->settingFloat("/video/fieldOfView", defaultFov);
    }
    // Must come before the reads below, since it may fill in weaponRig and it sets the camera
    // handles.
    findLinks();
    if (platform::Transform* rig = weaponRig.get()) {
        mRest = rig->localPosition();
        mRigPlacedBySway = rig->gameObject().get<WeaponSway>() != nullptr;
    }
    if (platform::Camera* camera = mCamera.get(); camera != nullptr && !mCameraRig) {
        camera->fieldOfView = defaultFov;
    }
}

// The inventory is looked for from the nearest place outwards: the rig, this object's children,
// then the whole world. It may then supply a missing rig, and the rig's ancestors a missing
// camera, so the order of the steps matters.
void AimZoom::findLinks() {
    mPlayer = gameObject().get<PlayerLink>();
    mInput = gameObject().get<InputMapper>();
    mMotor = gameObject().get<PlayerMotor>();
    WeaponInventory* inventory = nullptr;
    if (platform::Transform* rig = weaponRig.get()) {
        inventory = rig->gameObject().get<WeaponInventory>();
    }
    if (inventory == nullptr) {
        inventory = gameObject().getInChildren<WeaponInventory>(true);
    }
    if (inventory == nullptr) {
        inventory = world().findObjectOfType<WeaponInventory>();
    }
    mInventory = inventory;
    if (!weaponRig && inventory != nullptr) {
        weaponRig = &inventory->transform();
    }
    platform::GameObject* cameraObject = cameraObj.get();
    if (cameraObject == nullptr && weaponRig) {
        for (platform::Transform* t = weaponRig->parent(); t != nullptr; t = t->parent()) {
            if (t->gameObject().get<platform::Camera>() != nullptr) {
                cameraObject = &t->gameObject();
                break;
            }
        }
    }
    mCamera = cameraObject != nullptr ? cameraObject->get<platform::Camera>() : nullptr;
    mCameraRig = cameraObject != nullptr ? cameraObject->get<PlayerCameraRig>() : nullptr;
    mMouseLook = cameraObject != nullptr ? cameraObject->getInParent<MouseLook>() : nullptr;
}

bool AimZoom::zoomed() const {
    const PlayerLink* player = mPlayer.get();
    return player != nullptr && player->zoomed;
}

Vec3 AimZoom::targetOffset(const WeaponLink& w, bool isZoomed, bool sprinting) const {
    Vec3 place{w.weaponUnzoomXPosition, w.weaponUnzoomYPosition, w.weaponUnzoomZPosition};
    if (isZoomed) {
        place = {w.weaponZoomXPosition, w.weaponZoomYPosition, w.weaponZoomZPosition};
    } else if (sprinting) {
        place = {w.weaponSprintXPosition, w.weaponSprintYPosition, w.weaponSprintZPosition};
    }
    // A climbOffset of -0.4 with the default climbDrop of 0.25 lowers the place by 0.1, whichever
    // of the three places was chosen.
    place.y += climbOffset * climbDrop;
    place.z -= w.pullBackAmt * w.fireHoldMult;
    return place;
}

void AimZoom::update() {
    const float dt = world().clock().deltaTime();
    const WeaponInventory* inventory = mInventory.get();
    const WeaponLink* w = inventory != nullptr ? inventory->currentWeapon() : nullptr;
    const bool isZoomed = zoomed();
    const PlayerMotor* motor = mMotor.get();
    // Zooming rules out sprinting, so the sprint strafe value and place apply only while unzoomed.
    const bool sprinting = motor != nullptr && motor->sprintActive && motor->moving && !isZoomed;

    InputMapper* input = mInput.get();
    if (input != nullptr) {
        input->refresh();
    }
    mStrafe = platform::lerp(mStrafe, input != nullptr ? input->moveX : 0.0F, dt * strafeSmoothSpeed);
    if (w != nullptr) {
        const float strafeSide = isZoomed ? w->strafeSideZoom : (sprinting ? w->strafeSideSprint : w->strafeSideUnzoom);
        sideSway = mStrafe * strafeSide;
        // At 0.02 s per frame and a speed of 10 this covers a fifth of the remaining gap, so the
        // weapon slows down as it nears its place.
        mOffset = platform::lerp(mOffset, targetOffset(*w, isZoomed, sprinting), dt * positionSpeed);
    } else {
        sideSway = 0.0F;
        // With no weapon the offset eases to zero, which brings the rig back to its rest place
        // instead of snapping it there.
        mOffset = platform::lerp(mOffset, Vec3{0.0F}, dt * positionSpeed);
    }

    // With a WeaponSway on the rig, it places the rig (this offset plus its bob) after update.
    if (platform::Transform* rig = weaponRig.get(); rig != nullptr && !mRigPlacedBySway) {
        // The offset is added to the recorded rest place, not to the current position, so it can't
        // pile up from frame to frame.
        rig->setLocalPosition(mRest + mOffset);
    }
    if (platform::Camera* camera = mCamera.get()) {
        // The camera rig owns the field of view the settings give; zooming narrows it.
        const PlayerCameraRig* cameraRig = mCameraRig.get();
        // Read every frame, so a field of view changed on the camera rig is followed without a
        // restart.
        const float baseFov = cameraRig != nullptr ? cameraRig->fieldOfView : defaultFov;
        float targetFov = baseFov;
        if (isZoomed && w != nullptr) {
            const MouseLook* look = mMouseLook.get();
            targetFov = look != nullptr && look->dzAiming ? w->zoomFOVDz : w->zoomFOV;
        }
        // Each step starts from the camera's present value, so a zoom broken off halfway turns
        // back from where it is.
        camera->fieldOfView = platform::lerp(camera->fieldOfView, targetFov, dt * fovSpeed);
    }
}

void AimZoom::reflect(platform::TypeBuilder<AimZoom>& t) {
    t.field("zoomMode", &AimZoom::zoomMode)
        .field("reloading", &AimZoom::reloading)
        .field("climbOffset", &AimZoom::climbOffset)
        .field("sideSway", &AimZoom::sideSway)
        .field("horizontalBobDamped", &AimZoom::horizontalBobDamped)
        .field("cameraObj", &AimZoom::cameraObj)
        .field("weaponRig", &AimZoom::weaponRig)
        .field("defaultFov", &AimZoom::defaultFov)
        .field("positionSpeed", &AimZoom::positionSpeed)
        .field("fovSpeed", &AimZoom::fovSpeed)
        .field("climbDrop", &AimZoom::climbDrop)
        .field("strafeSmoothSpeed", &AimZoom::strafeSmoothSpeed);
}

std::string AimZoom::validate() const {
    // Both limits are refused: 0 and 180 fail, 179 passes.
    if (defaultFov <= 0.0F || defaultFov >= 180.0F) {
        return fmt::format("defaultFov: expected degrees between 0 and 180, got {}", defaultFov);
    }
    if (positionSpeed < 0.0F || fovSpeed < 0.0F || strafeSmoothSpeed < 0.0F) {
        return "positionSpeed, fovSpeed, strafeSmoothSpeed: expected 0 or more per second";
    }
    return {};
}

} // namespace kit
