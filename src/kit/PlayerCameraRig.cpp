/*
 * Holds the player's camera at a first- or third-person distance behind its parent, the pivot, and
 * adds animation, shake and kick on top. place() does this after the frame's updates: it casts a
 * sphere along the third-person offset, shortens the distance where something blocks it, and
 * writes the local position and rotation. The distance is kept as two numbers, zoomDistance for
 * the view's goal and currentDistance for the deviation from it, and their sum is where the camera
 * stands. Kicks are stored apart from the placed rotation, so they fade without disturbing it.
 * References must be found before settings or body visibility are applied, which start() takes
 * care of.
 */
#include "kit/PlayerCameraRig.hpp"

#include "kit/PlayerLink.hpp"
#include "kit/PlayerMotor.hpp"
#include "platform/anim/Animation.hpp"
#include "platform/app/AppServices.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Renderers.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/World.hpp"

#include <algorithm>
#include <cmath>

namespace kit {

using platform::Vec3;

namespace {

// A view switch eases the camera over about this long; "rotating" lasts until it has settled.
constexpr float kSwitchSmoothTime = 0.18f;
constexpr float kSettled = 0.02f;
// The camera stays this much in front of what it was pulled in by.
constexpr float kWallGap = 0.05f;

} // namespace

PlayerLink* PlayerCameraRig::playerLink() const {
    return mPlayerLink.get();
}

platform::Camera* PlayerCameraRig::camera() const {
    return mCamera.get();
}

// Objects that are already assigned are kept. For the player, the parents are searched before the
// world, so a rig takes the player it hangs under when several are tagged.
void PlayerCameraRig::findReferences() {
    if (!playerObj) {
        for (platform::Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
            if (t->gameObject().compareTag("Player")) {
                playerObj = &t->gameObject();
                break;
            }
        }
        if (!playerObj) {
            playerObj = world().findWithTag("Player");
        }
    }
    if (!weaponObj) {
        if (platform::Transform* rig = transform().findChild("WeaponRig")) {
            weaponObj = &rig->gameObject();
        }
    }
    const platform::GameObject* player = playerObj.get();
    mPlayerLink = player != nullptr ? player->get<PlayerLink>() : nullptr;
    mCamera = gameObject().get<platform::Camera>();
    mClips = gameObject().get<platform::Animation>();
    // Lets setThirdPerson() skip repeated requests from here on.
    mFound = true;
}

// Keeps the present field of view when the setting is missing, not finite or outside 20 to 120
// degrees, then writes the result to the camera. A bad setting therefore cannot spoil the picture.
void PlayerCameraRig::ReloadSettings() {
    if (const auto* app = world().system<platform::AppServices>()) {
        const float fov = app->settingFloat("/video/fieldOfView", fieldOfView);
        if (std::isfinite(fov) && fov >= 20.0f && fov <= 120.0f) {
            fieldOfView = fov;
        }
    }
    if (platform::Camera* cam = mCamera.get()) {
        cam->fieldOfView = fieldOfView;
    }
}

void PlayerCameraRig::start() {
    mHits.reserve(8);
    // Goes first: the settings need the camera, and showBody() needs the player.
    findReferences();
    ReloadSettings();
    zoomDistance = thirdPerson ? thirdPersonDistance : 0.0f;
    currentDistance = 0.0f;
    showBody();
    // A step of zero time skips the smoothing, so the camera is in position before the first frame
    // moves it.
    place(0.0f);
}

void PlayerCameraRig::ToggleView() {
    setThirdPerson(!thirdPerson);
}

// Splits the present distance anew around the new goal, so the switch itself moves nothing. Going
// to a third-person distance of 3 from the eyes, the sum stays 0: zoomDistance becomes 3 and
// currentDistance -3, which place() then eases towards 0.
void PlayerCameraRig::setThirdPerson(bool on) {
    if (on == thirdPerson && mFound) {
        return;
    }
    // Keep the camera where it is and let the distance ease to the new view.
    const float actual = zoomDistance + currentDistance;
    thirdPerson = on;
    zoomDistance = on ? thirdPersonDistance : 0.0f;
    currentDistance = actual - zoomDistance;
    mDistanceVelocity = 0.0f;
    camModeSwitchedTime = world().clock().time();
    rotating = true;
    showBody();
}

void PlayerCameraRig::showBody() {
    // The simple body shows in third person; in first person it only casts its shadow.
    const platform::GameObject* player = playerObj.get();
    const PlayerMotor* motor = player != nullptr ? player->get<PlayerMotor>() : nullptr;
    const platform::GameObject* body = motor != nullptr ? motor->visibleBody.get() : nullptr;
    // With manageBodyRenderers off, the shadow modes are left to whoever else sets them.
    if (body == nullptr || !manageBodyRenderers) {
        return;
    }
    for (platform::MeshRenderer* r : body->getAllInChildren<platform::MeshRenderer>(true)) {
        r->setShadowMode(thirdPerson ? platform::ShadowMode::on : platform::ShadowMode::shadowsOnly);
    }
}

// Leaves the camera alone while time stands still. The first running frame afterwards reads the
// settings again, so a field of view changed during the pause takes effect.
void PlayerCameraRig::lateUpdate() {
    const platform::Clock& clock = world().clock();
    if (clock.timeScale() <= 0.0f) {
        mWasPaused = true;
        return;
    }
    if (mWasPaused) {
        mWasPaused = false;
        ReloadSettings();
    }
    place(clock.deltaTime());
}

void PlayerCameraRig::place(float dt) {
    platform::Transform* pivot = transform().parent();
    if (pivot == nullptr) {
        return;
    }
    // The third-person offset: behind, above and over the shoulder of the eyes.
    const float reach = std::max(thirdPersonDistance, 0.01f);
    const Vec3 full{shoulderOffset, thirdPersonHeight, -reach};
    const float fullLength = platform::magnitude(full);

    float allowed = zoomDistance;
    if (const auto* physics = platform::PhysicsSystem::of(world()); physics != nullptr && zoomDistance > 0.0f) {
        const Vec3 dir = pivot->transformDirection(full / fullLength);
        // zoomDistance counts along the backward axis, while the cast runs along the slanted
        // offset. For an offset of 3 up and 4 back, whose length is 5, a zoomDistance of 4 gives a
        // cast of 5.
        const float length = fullLength * zoomDistance / reach;
        const platform::GameObject* player = playerObj.get();
        const platform::Rigidbody* body = player != nullptr ? player->get<platform::Rigidbody>() : nullptr;
        physics->sphereCastAll(pivot->position(), cameraRadius, dir, length, obstacleMask,
                               platform::QueryTriggers::ignore, mHits);
        for (const platform::RaycastHit& hit : mHits) {
            // The cast starts inside the player, whose own body must not count as a wall.
            if (body != nullptr && hit.rigidbody == body) {
                continue;
            }
            // Converts back to the backward axis after taking off the gap. In the example above a
            // hit at 2.55 leaves 2.5 along the slant, so allowed is 2. The break relies on the
            // hits being ordered nearest first.
            allowed = std::max(0.0f, hit.distance - kWallGap) * reach / fullLength;
            break;
        }
    }
    // Zero when the way is clear, negative when something blocks it.
    const float wanted = allowed - zoomDistance;
    if (wanted < currentDistance) {
        currentDistance = wanted; // a wall pulls the camera in at once
        mDistanceVelocity = 0.0f;
    } else if (dt > 0.0f) {
        const float smooth = clockSince(camModeSwitchedTime) < 0.5f ? kSwitchSmoothTime : distanceSmoothTime;
        currentDistance =
            platform::smoothDamp(currentDistance, wanted, mDistanceVelocity, smooth, platform::kInfinity, dt);
    }
    // Ends when the distance has settled, or after one second at the latest, so a wall that keeps
    // moving the goal cannot hold it on.
    rotating = std::abs(currentDistance - wanted) > kSettled && clockSince(camModeSwitchedTime) < 1.0f;

    // Scaling the whole offset by one factor keeps the camera on the line that was cast, so height
    // and shoulder shrink along with the distance.
    const float distance = std::max(0.0f, zoomDistance + currentDistance);
    Vec3 position = full * (distance / reach);
    platform::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    if (const platform::Animation* clips = mClips.get()) {
        const platform::Animation::Pose pose = clips->pose();
        if (pose.hasPosition) {
            // The clip's position is added to the offset, while its rotation replaces the neutral
            // one.
            position += pose.position;
        }
        if (pose.hasRotation) {
            rotation = pose.rotation;
        }
    }
    if (mShakeLeft > 0.0f) {
        mShakeLeft = std::max(0.0f, mShakeLeft - dt);
        // A quick wobble from the clock, not the world's generator: shaking leaves every draw of the
        // game as it was.
        const float amount = shaking();
        const float t = world().clock().time();
        // The three rates differ so that the axes do not swing together, which would look like a
        // slide along one line.
        position += Vec3{std::sin(t * 61.0f), std::sin(t * 47.0f + 1.3f), 0.5f * std::sin(t * 53.0f + 2.1f)} * amount;
    }
    if (dt > 0.0f && kickRecovery > 0.0f) {
        // The exponential makes the fade independent of the frame rate: with a kickRecovery of 10,
        // one step of 0.1 s and two of 0.05 s both remove about 63 percent.
        mKick = platform::slerp(mKick, platform::Quat{1.0f, 0.0f, 0.0f, 0.0f}, 1.0f - std::exp(-kickRecovery * dt));
    }
    // Stored without the kick, so kickView() can combine it with a new one between placements.
    mPlaced = rotation;
    transform().setLocalPosition(position);
    transform().setLocalRotation(rotation * mKick);
}

// Adds a turn to the kick and shows it at once. Values that are not finite are refused because the
// kick builds on itself and would never recover; normalising stops rounding errors from piling up.
void PlayerCameraRig::kickView(const platform::Quat& turn) {
    if (!std::isfinite(turn.w) || !std::isfinite(turn.x) || !std::isfinite(turn.y) || !std::isfinite(turn.z)) {
        return;
    }
    mKick = glm::normalize(mKick * turn);
    transform().setLocalRotation(mPlaced * mKick);
}

float PlayerCameraRig::kickDegrees() const {
    const float degrees = glm::degrees(glm::angle(mKick));
    // A rotation can also be written the long way round, so 350 degrees is reported as 10.
    return std::min(degrees, 360.0f - degrees);
}

// Turns the camera the fraction t of the way to the target.
void kickViewToward(platform::Transform& camera, PlayerCameraRig* rig, const platform::Quat& target, float t) {
    const platform::Quat current = camera.localRotation();
    const platform::Quat kicked = platform::slerp(current, target, t);
    if (rig != nullptr && &rig->transform() == &camera) {
        // On the rig's own camera the step is passed on as a kick, measured from the current
        // rotation. Written straight to the transform, it would be lost at the next place().
        rig->kickView(glm::inverse(current) * kicked);
    } else {
        camera.setLocalRotation(kicked);
    }
}

// The negated tests also turn away values that are not numbers. A shake weaker than what remains
// of the present one is ignored: strength 1 over 2 s has faded to 0.5 after 1 s, so 0.4 is dropped
// and 0.6 takes over.
void PlayerCameraRig::shake(float strength, float seconds) {
    if (!(strength > 0.0f) || !(seconds > 0.0f) || strength < shaking()) {
        return;
    }
    mShakeStrength = strength;
    mShakeTime = seconds;
    mShakeLeft = seconds;
}

// Fades in a straight line from full strength to zero. The test avoids dividing by zero before the
// first shake.
float PlayerCameraRig::shaking() const {
    return mShakeTime > 0.0f ? mShakeStrength * mShakeLeft / mShakeTime : 0.0f;
}

float PlayerCameraRig::clockSince(float time) const {
    return world().clock().time() - time;
}

void PlayerCameraRig::reflect(platform::TypeBuilder<PlayerCameraRig>& t) {
    t.field("playerObj", &PlayerCameraRig::playerObj)
        .field("weaponObj", &PlayerCameraRig::weaponObj)
        .field("thirdPerson", &PlayerCameraRig::thirdPerson)
        .field("thirdPersonDistance", &PlayerCameraRig::thirdPersonDistance)
        .field("thirdPersonHeight", &PlayerCameraRig::thirdPersonHeight)
        .field("shoulderOffset", &PlayerCameraRig::shoulderOffset)
        .field("cameraRadius", &PlayerCameraRig::cameraRadius)
        .field("obstacleMask", &PlayerCameraRig::obstacleMask)
        .field("distanceSmoothTime", &PlayerCameraRig::distanceSmoothTime)
        .field("followSmoothTime", &PlayerCameraRig::followSmoothTime)
        .field("fieldOfView", &PlayerCameraRig::fieldOfView)
        .field("kickRecovery", &PlayerCameraRig::kickRecovery)
        .field("zoomDistance", &PlayerCameraRig::zoomDistance)
        .field("currentDistance", &PlayerCameraRig::currentDistance)
        .field("rotating", &PlayerCameraRig::rotating)
        .field("camModeSwitchedTime", &PlayerCameraRig::camModeSwitchedTime)
        .field("manageBodyRenderers", &PlayerCameraRig::manageBodyRenderers);
    t.operation("ToggleView", &PlayerCameraRig::ToggleView);
    t.operation("ReloadSettings", &PlayerCameraRig::ReloadSettings);
}

} // namespace kit
