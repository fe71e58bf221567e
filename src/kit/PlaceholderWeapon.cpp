/*
 * Builds a weapon's look from primitives and runs its draw, fire and reload cycle against the
 * world clock. Drawing the weapon sets a ready time; once that has passed, update() turns the
 * trigger into Fire(), which spends a round, casts rays from the camera and hands a blow to what
 * they strike. Rounds sit in bulletsLeft (the magazine) and ammo (the reserve), and a timed
 * routine moves them from the reserve to the magazine. These steps need the links to inventory,
 * player, camera and audio, so start(), InitializeWeapon() and update() look them up. Off-hand
 * grenades take a path of their own, steered by flags shared with the inventory.
 */
#include "kit/PlaceholderWeapon.hpp"

#include "kit/AimZoom.hpp"
#include "kit/AmmoReadout.hpp"
#include "kit/Damageable.hpp"
#include "kit/ImpactEffects.hpp"
#include "kit/InputMapper.hpp"
#include "kit/PlayerMotor.hpp"
#include "kit/WeaponInventory.hpp"
#include "kit/WeaponLinkFields.hpp"

#include "platform/audio/AudioSource.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Renderers.hpp"
#include "platform/scene/World.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <span>

namespace kit {

using platform::Color;
using platform::Vec3;

namespace {

/// One primitive of a model, in the weapon object's frame. `tint` 0 takes the weapon's colour.
struct Part {
    const char* mesh;
    Vec3 position;
    Vec3 scale;
    Vec3 euler;
    Color tint;
};

// Marks a part without a colour of its own. buildModel() tests for exact equality, so fully clear
// black cannot serve as a real tint.
constexpr Color kOwn{0, 0, 0, 0};
constexpr Color kSteel{0.7F, 0.72F, 0.75F, 1};
constexpr Color kWood{0.45F, 0.28F, 0.14F, 1};
constexpr Color kSkin{0.86F, 0.67F, 0.52F, 1};
constexpr Color kOlive{0.3F, 0.38F, 0.2F, 1};
constexpr Color kGlass{0.35F, 0.6F, 0.35F, 1};
constexpr Vec3 kFlat{0, 0, 0};
// Lays a cylinder's upright axis along z, the way the weapon points. For barrels and scopes the y
// of the scale is therefore the length.
constexpr Vec3 kAlongZ{90, 0, 0};

// Naming Part in the entries lets std::array work out its type and length, so a part can be added
// with no count to change.
constexpr std::array kPistol{Part{"cube", {0, 0, 0.06F}, {0.035F, 0.045F, 0.17F}, kFlat, kOwn},
                             Part{"cube", {0, -0.06F, 0}, {0.032F, 0.09F, 0.045F}, {-12, 0, 0}, kOwn}};
constexpr std::array kSmg{Part{"cube", {0, 0, 0.08F}, {0.045F, 0.065F, 0.3F}, kFlat, kOwn},
                          Part{"cube", {0, -0.09F, 0.12F}, {0.03F, 0.13F, 0.04F}, kFlat, kOwn},
                          Part{"cube", {0, -0.06F, -0.02F}, {0.032F, 0.08F, 0.04F}, kFlat, kOwn}};
constexpr std::array kRifle{Part{"cube", {0, 0, 0.1F}, {0.05F, 0.07F, 0.45F}, kFlat, kOwn},
                            Part{"cylinder", {0, 0.01F, 0.42F}, {0.02F, 0.1F, 0.02F}, kAlongZ, kSteel},
                            Part{"cube", {0, -0.1F, 0.14F}, {0.035F, 0.14F, 0.05F}, {10, 0, 0}, kOwn},
                            Part{"cube", {0, -0.02F, -0.2F}, {0.045F, 0.09F, 0.18F}, kFlat, kWood}};
constexpr std::array kShotgun{Part{"cube", {0, 0, 0.05F}, {0.05F, 0.07F, 0.3F}, kFlat, kOwn},
                              Part{"cylinder", {0, 0.01F, 0.38F}, {0.03F, 0.2F, 0.03F}, kAlongZ, kSteel},
                              Part{"cube", {0, -0.03F, 0.3F}, {0.04F, 0.035F, 0.2F}, kFlat, kWood},
                              Part{"cube", {0, -0.03F, -0.22F}, {0.045F, 0.09F, 0.2F}, kFlat, kWood}};
constexpr std::array kSniper{Part{"cube", {0, 0, 0.1F}, {0.05F, 0.07F, 0.55F}, kFlat, kOwn},
                             Part{"cylinder", {0, 0.01F, 0.55F}, {0.018F, 0.16F, 0.018F}, kAlongZ, kSteel},
                             Part{"cylinder", {0, 0.07F, 0.08F}, {0.04F, 0.11F, 0.04F}, kAlongZ, kSteel},
                             Part{"cube", {0, -0.02F, -0.25F}, {0.045F, 0.1F, 0.22F}, kFlat, kWood}};
constexpr std::array kKnife{Part{"cube", {0, 0, 0.13F}, {0.008F, 0.03F, 0.18F}, kFlat, kSteel},
                            Part{"cube", {0, 0, 0}, {0.025F, 0.035F, 0.1F}, kFlat, kOwn}};
constexpr std::array kKatana{Part{"cube", {0, 0.02F, 0.5F}, {0.008F, 0.035F, 0.8F}, {-8, 0, 0}, kSteel},
                             Part{"cube", {0, 0, 0.08F}, {0.08F, 0.015F, 0.02F}, kFlat, kOwn},
                             Part{"cube", {0, -0.01F, -0.05F}, {0.03F, 0.035F, 0.22F}, kFlat, kOwn}};
constexpr std::array kBow{Part{"cube", {0, 0, 0.25F}, {0.025F, 0.7F, 0.03F}, kFlat, kWood},
                          Part{"cube", {0, 0, 0.22F}, {0.004F, 0.66F, 0.004F}, kFlat, Color::white()}};
constexpr std::array kGrenade{Part{"sphere", {0, 0, 0.08F}, {0.07F, 0.085F, 0.07F}, kFlat, kOlive},
                              Part{"cube", {0, 0.05F, 0.08F}, {0.02F, 0.03F, 0.02F}, kFlat, kSteel}};
constexpr std::array kShield{Part{"cube", {-0.12F, 0.02F, 0.3F}, {0.45F, 0.6F, 0.035F}, kFlat, kOwn},
                             Part{"cube", {-0.12F, 0.02F, 0.32F}, {0.08F, 0.5F, 0.01F}, kFlat, kSteel}};
constexpr std::array kBottle{Part{"cylinder", {0, 0, 0.1F}, {0.06F, 0.09F, 0.06F}, kFlat, kGlass},
                             Part{"cylinder", {0, 0.12F, 0.1F}, {0.025F, 0.04F, 0.025F}, kFlat, kGlass}};
constexpr std::array kFists{Part{"sphere", {0, 0, 0.1F}, {0.09F, 0.08F, 0.1F}, kFlat, kSkin},
                            Part{"sphere", {-0.32F, 0, 0.1F}, {0.09F, 0.08F, 0.1F}, kFlat, kSkin}};

// The span points into the constant tables above, which live as long as the program, so callers
// may keep it. An unknown name and "none" both give an empty span; knownModel() tells the two
// apart.
std::span<const Part> partsOf(std::string_view model) {
    if (model == "pistol") {
        return kPistol;
    }
    if (model == "smg") {
        return kSmg;
    }
    if (model == "rifle") {
        return kRifle;
    }
    if (model == "shotgun") {
        return kShotgun;
    }
    if (model == "sniper") {
        return kSniper;
    }
    if (model == "knife") {
        return kKnife;
    }
    if (model == "katana") {
        return kKatana;
    }
    if (model == "bow") {
        return kBow;
    }
    if (model == "grenade") {
        return kGrenade;
    }
    if (model == "shield") {
        return kShield;
    }
    if (model == "bottle") {
        return kBottle;
    }
    if (model == "fists") {
        return kFists;
    }
    return {};
}

// "none" needs its own test: it is a valid choice with no parts, and by the empty span alone it
// would look like a misspelt name.
bool knownModel(std::string_view model) {
    return model == "none" || !partsOf(model).empty();
}

} // namespace

void PlaceholderWeapon::awake() {
    buildModel();
}

// Does nothing when a child called "Model" is already there, so a second call adds no duplicate
// and a model placed by hand is kept.
void PlaceholderWeapon::buildModel() {
    const std::span<const Part> parts = partsOf(model);
    if (parts.empty() || transform().findChild("Model") != nullptr) {
        return;
    }
    // The name is what the check above looks for; change both together. The root keeps its default
    // local placement, which leaves the parts' numbers in the weapon's own frame.
    platform::GameObject& root = world().createObject("Model", &transform());
    for (const Part& p : parts) {
        platform::GameObject& piece = world().createObject(p.mesh, &root.transform());
        piece.transform().setLocalPosition(p.position);
        piece.transform().setLocalEulerAngles(p.euler);
        piece.transform().setLocalScale(p.scale);
        auto& renderer = piece.add<platform::MeshRenderer>();
        renderer.mesh = p.mesh;
        renderer.setShadowMode(platform::ShadowMode::off);
        renderer.material().setColor("_Color", p.tint == kOwn ? modelColor : p.tint);
    }
}

void PlaceholderWeapon::start() {
    findLinks();
    // The configured ammunition, within its bounds.
    ammo = std::clamp(ammo, 0, maxAmmo);
    // A melee weapon never spends its magazine, so it starts full and the reload checks find
    // nothing to do. Others keep the configured count within bounds: 45 rounds in a clip of 30
    // become 30.
    bulletsLeft = meleeSwingDelay > 0.0F ? bulletsPerClip : std::clamp(bulletsLeft, 0, bulletsPerClip);
    recoveryTimeAmt = PistolSprintAnim ? 0.2F : 0.4F;
    // Far enough back that update() does not take the first moments for a shot: at time 0 the
    // difference is 1 s, above its 0.2 s limit.
    shootStartTime = -1.0F;
}

// Finds the inventory above the weapon first and takes the player's components from it. What is
// still unset is searched for in the whole world, so a weapon outside an inventory works too. The
// flag is set at once, so update() does not repeat the search every frame when something is not
// found.
void PlaceholderWeapon::findLinks() {
    mLinked = true;
    auto* inventory = gameObject().getInParent<WeaponInventory>();
    mInventory = inventory;
    if (inventory != nullptr) {
        auto sources = inventory->gameObject().getAll<platform::AudioSource>();
        // The order of the audio sources on the inventory object matters: the first plays shots,
        // the second plays ready, reload and empty sounds. With a single source those other sounds
        // stay silent.
        mFireSource = sources.empty() ? nullptr : sources[0];
        mOtherSource = sources.size() > 1 ? sources[1] : nullptr;
        mEffects = inventory->gameObject().get<ImpactEffects>();
        if (platform::GameObject* player = inventory->playerObj.get()) {
            mPlayer = player;
            mInput = player->get<InputMapper>();
            mAimZoom = player->get<AimZoom>();
            mMotor = player->get<PlayerMotor>();
        }
    }
    if (!mInput) {
        mInput = world().findObjectOfType<InputMapper>();
    }
    if (!mAimZoom) {
        mAimZoom = world().findObjectOfType<AimZoom>();
    }
    if (!mMotor) {
        mMotor = world().findObjectOfType<PlayerMotor>();
    }
    // Shots start at the nearest camera above the weapon, or at the weapon itself when there is
    // none.
    mCamera = &transform();
    for (platform::Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
        if (t->gameObject().get<platform::Camera>() != nullptr) {
            mCamera = t;
            break;
        }
    }
}

// Two conditions: the draw time has run out and the inventory is not in the middle of a switch.
// Drawn at 10 s with a ready time of 0.6 s, the weapon may act after 10.6 s. Without an inventory
// the time alone decides.
bool PlaceholderWeapon::ready() const {
    const WeaponInventory* inventory = mInventory.get();
    return world().clock().time() > startTime + readyTimeAmt && (inventory == nullptr || !inventory->switching);
}

// Called when the weapon comes to hand, possibly before start(), hence the link check. It clears
// what an earlier use left behind, then picks one of three draws: immediate, shortened for an
// off-hand throw, or full with the ready sound.
void PlaceholderWeapon::InitializeWeapon() {
    if (!mLinked) {
        findLinks();
    }
    CancelWeaponPull();
    reloading = false;
    if (AimZoom* aim = mAimZoom.get()) {
        aim->reloading = false;
    }
    const WeaponInventory* inventory = mInventory.get();
    // A weapon handed out as the level begins is ready at once.
    if (world().clock().timeSinceLoad() <= 2.0F || inventory == nullptr || !inventory->switching) {
        // Zero for both makes ready() true as soon as the clock is past 0.
        startTime = 0.0F;
        readyTimeAmt = 0.0F;
        isOffhandThrow = false;
        return;
    }
    startTime = world().clock().time();
    if (isOffhandThrow) {
        // The flag counts for one draw, so it is cleared as it is used. The draw takes 0.4 of the
        // usual time, 0.24 s for a readyTime of 0.6 s, and plays no ready sound.
        isOffhandThrow = false;
        readyTimeAmt = readyTime * 0.4F;
        return;
    }
    readyTimeAmt = readyTime;
    if (platform::AudioSource* source = mOtherSource.get(); source != nullptr && !readySnd.empty()) {
        source->playOneShot(readySnd);
    }
}

void PlaceholderWeapon::CancelWeaponPull() {
    fireHoldMult = 0.0F;
}

// Repeats the tests of startReload(), which returns nothing, so that the caller learns whether a
// reload began. It also refuses for an unarmed weapon. Keep the two sets of tests in step.
bool PlaceholderWeapon::CheckForReload() {
    if (!doReload || reloading || bulletsLeft >= bulletsPerClip || ammo <= 0 || unarmed) {
        return false;
    }
    startReload();
    return true;
}

// update() and Fire() call this without checking first, so the conditions live here: a weapon that
// reloads, no reload under way, room in the magazine and rounds in reserve.
void PlaceholderWeapon::startReload() {
    if (!doReload || reloading || bulletsLeft >= bulletsPerClip || ammo <= 0) {
        return;
    }
    startRoutine("reload", reload());
}

// Sets the flags and plays the sound, then moves the rounds once the wait is over. A reload cut
// short therefore leaves both counts as they were.
platform::Routine PlaceholderWeapon::reload() {
    reloading = true;
    if (AimZoom* aim = mAimZoom.get()) {
        aim->reloading = true;
    }
    if (platform::AudioSource* source = mOtherSource.get(); source != nullptr && !reloadSnd.empty()) {
        source->playOneShot(reloadSnd);
    }
    co_await platform::seconds(reloadTime);
    // Takes what the magazine lacks or what the reserve holds, whichever is less. With a clip of
    // 30, 12 loaded and 10 in reserve, min(18, 10) moves 10, leaving 22 and 0. The counts are read
    // after the wait, so changes made during it are included, and a negative result moves nothing.
    const int moved = std::min(bulletsPerClip - bulletsLeft, ammo);
    bulletsLeft += std::max(moved, 0);
    ammo -= std::max(moved, 0);
    reloading = false;
    if (AimZoom* aim = mAimZoom.get()) {
        aim->reloading = false;
    }
}

void PlaceholderWeapon::onDisable() {
    // Put away mid-reload: the reload is lost, the shared flag must not stay set.
    if (reloading) {
        // The AimZoom flag is touched only by a weapon that was itself reloading; one put away
        // idle leaves it as it is.
        reloading = false;
        if (AimZoom* aim = mAimZoom.get()) {
            aim->reloading = false;
        }
    }
}

void PlaceholderWeapon::updateReadout() {
    const WeaponInventory* inventory = mInventory.get();
    AmmoReadout* readout = inventory != nullptr ? inventory->ammoReadout() : nullptr;
    // Just the weapon in hand may write to the shared read-out; otherwise another one that is
    // still updating would overwrite its numbers.
    if (readout == nullptr || inventory->currentWeapon() != this) {
        return;
    }
    readout->shownMagazine = bulletsLeft;
    readout->shownReserve = ammo;
    if (meleeSwingDelay == 0.0F && !unarmed) {
        readout->horizontalOffset = readout->configuredHorizontalOffset;
        readout->verticalOffset = readout->configuredVerticalOffset;
        // A weapon that does not reload fires straight from the reserve, so its magazine count
        // would mean nothing.
        readout->showMagazine = doReload;
    } else {
        readout->horizontalOffset = 5.0F;
        readout->verticalOffset = 5.0F;
    }
}

// One frame of the weapon. The timed flags and the read-out come first; then each return rules out
// a reason not to act, and what is left is the trigger. The off-hand throw is tested before
// ready() because it keeps its own conditions.
void PlaceholderWeapon::update() {
    if (!mLinked) {
        findLinks();
    }
    InputMapper* input = mInput.get();
    if (input != nullptr) {
        input->refresh();
    }
    const float now = world().clock().time();
    // Worked out ahead of the returns below, so the flash and the shooting state also run out on a
    // weapon that can no longer act.
    muzzleFlash = now < mFlashEnd;
    shooting = now - shootStartTime <= 0.2F;
    updateReadout();
    if (unarmed || input == nullptr || world().clock().timeScale() <= 0.0F) {
        return;
    }
    if (const WeaponInventory* inventory = mInventory.get();
        inventory != nullptr && inventory->offhandThrowActive && inventory->grenadeWeapon == weaponNumber) {
        // Returning after this keeps the fire button from also firing the grenade weapon in the
        // ordinary way.
        throwOffhand();
        return;
    }
    const PlayerMotor* motor = mMotor.get();
    if (!ready() || (motor != nullptr && motor->hideWeapon)) {
        return;
    }
    if (input->reloadPress) {
        startReload();
    }
    const bool melee = meleeSwingDelay > 0.0F;
    // A semi-automatic needs a new press for each shot; an automatic keeps firing while the button
    // is held, spaced by mNextFire.
    const bool trigger = semiAuto ? input->firePress : input->fireHold;
    if (!trigger || reloading || now < mNextFire) {
        return;
    }
    // Melee needs no rounds, a reloading weapon looks at its magazine, and the rest look at the
    // reserve. An empty magazine with 60 in reserve is thus not loaded, and the press below starts
    // a reload.
    const bool loaded = melee || (doReload ? bulletsLeft > 0 : ammo > 0);
    if (loaded) {
        Fire();
    } else if (input->firePress) {
        // Tied to the press even for automatics, so holding the button on an empty weapon does not
        // repeat the click every frame.
        if (platform::AudioSource* source = mOtherSource.get(); source != nullptr && !noammoSnd.empty()) {
            source->playOneShot(noammoSnd);
        }
        startReload();
    }
}

// Called each frame while the throw is active. It waits for the switch to finish and the grenade
// to be shown, then for the button to be released if the pin pull is in progress, and acts once:
// grenadeThrown blocks the following frames.
void PlaceholderWeapon::throwOffhand() {
    WeaponInventory* inventory = mInventory.get();
    const InputMapper* input = mInput.get();
    if (inventory == nullptr || inventory->switching || inventory->displayingGrenade || inventory->grenadeThrown) {
        return;
    }
    if (input != nullptr && input->grenadeHold && inventory->pullGrenadeState) {
        return;
    }
    if (ammo > 0) {
        --ammo;
        shootStartTime = world().clock().time();
        ++shotsFired;
        if (platform::AudioSource* source = mFireSource.get(); source != nullptr && !fireSnd.empty()) {
            source->playOneShot(fireSnd);
        }
    }
    // Set even when no grenade was left, so an empty throw ends as well and this method stops
    // acting on it.
    inventory->pullGrenadeState = false;
    inventory->grenadeThrown = true;
}

// Leaves readiness, fire rate and ammunition to the caller. update() checks them, but Fire is also
// registered as an operation, so the counts are held at 0 here.
void PlaceholderWeapon::Fire() {
    const float now = world().clock().time();
    shootStartTime = now;
    // With a fireRate of 0.1, a shot at 5.0 s allows the next one from 5.1 s.
    mNextFire = now + fireRate;
    mFlashEnd = now + 0.05F;
    // update() worked out both flags before the trigger, so they are set here to be right within
    // the same frame.
    muzzleFlash = true;
    shooting = true;
    ++shotsFired;
    if (meleeSwingDelay == 0.0F) {
        if (doReload) {
            bulletsLeft = std::max(bulletsLeft - 1, 0);
        } else {
            ammo = std::max(ammo - 1, 0);
        }
    }
    if (platform::AudioSource* source = mFireSource.get(); source != nullptr && !fireSnd.empty()) {
        source->playOneShot(fireSnd);
    }
    if (const platform::Transform* from = mCamera.get()) {
        castShot(*from);
    }
    // The last round starts the reload by itself, without waiting for another press.
    if (doReload && bulletsLeft <= 0 && ammo > 0) {
        startReload();
    }
}

// Casts one ray per projectile, and each hit gives the full damage: 8 projectiles at 10 damage
// deal up to 80 to one target. A hit pushes the body, delivers the blow and shows the impact, in
// that order.
void PlaceholderWeapon::castShot(const platform::Transform& from) {
    const platform::PhysicsSystem* physics = platform::PhysicsSystem::of(world());
    if (physics == nullptr) {
        return;
    }
    // Cleared once per shot, not per ray. With several rays the fields keep the latest one that
    // struck, and stay empty when every ray missed.
    lastHitPoint = Vec3{0.0F};
    lastHitObject = nullptr;
    const int rays = std::max(projectileCount, 1);
    for (int i = 0; i < rays; ++i) {
        platform::Random& random = world().random();
        // Pitch and yaw are drawn separately, so the spread is square rather than round: at 0.5
        // degrees a corner lies about 0.7 degrees off. Each ray takes two draws from the world's
        // generator; changing that shifts the later draws too.
        const platform::Quat spread = platform::fromEuler(random.rangeClosed(-shotSpread, shotSpread),
                                                          random.rangeClosed(-shotSpread, shotSpread), 0);
        // The spread turns the forward axis first and the camera's rotation follows, which keeps
        // the spread centred on the line of sight.
        const Vec3 direction = from.rotation() * (spread * platform::kWorldForward);
        const auto hit =
            physics->raycast(from.position(), direction, range, bulletMask, platform::QueryTriggers::ignore);
        if (!hit) {
            continue;
        }
        lastHitPoint = hit->point;
        if (hit->transform != nullptr) {
            platform::GameObject& struck = hit->transform->gameObject();
            lastHitObject = &struck;
            if (hit->rigidbody != nullptr) {
                // The push is scaled down, so a force of 200 gives an impulse of 2 per ray. The
                // blow below carries the unscaled force.
                hit->rigidbody->addForceAtPosition(direction * (force * 0.01F), hit->point,
                                                   platform::ForceMode::impulse);
            }
            Hit blow;
            blow.amount = damage;
            blow.attacker = mPlayer;
            blow.point = hit->point;
            blow.direction = direction;
            blow.origin = from.position();
            blow.kind = meleeSwingDelay > 0.0F ? HitKind::Melee : HitKind::Bullet;
            blow.fromPlayer = true;
            blow.body = &struck;
            blow.force = force;
            deliverHit(struck, blow);
        }
        // Tested apart from the transform above: a hit with a collider still shows its impact when
        // there was no object to damage.
        if (ImpactEffects* effects = mEffects.get(); effects != nullptr && hit->collider != nullptr) {
            const bool melee = meleeSwingDelay > 0.0F;
            effects->showImpact(*hit->collider, hit->point, false, melee, hit->normal);
            effects->placeBulletMark(*hit, melee);
        }
    }
}

void PlaceholderWeapon::reflect(platform::TypeBuilder<PlaceholderWeapon>& t) {
    reflectWeaponLinkFields(t);
    t.field("damage", &PlaceholderWeapon::damage)
        .field("range", &PlaceholderWeapon::range)
        .field("force", &PlaceholderWeapon::force)
        .field("shotSpread", &PlaceholderWeapon::shotSpread)
        .field("reloadTime", &PlaceholderWeapon::reloadTime)
        .field("readyTime", &PlaceholderWeapon::readyTime)
        .field("bulletMask", &PlaceholderWeapon::bulletMask)
        .field("muzzleFlash", &PlaceholderWeapon::muzzleFlash)
        .field("fireSnd", &PlaceholderWeapon::fireSnd)
        .field("reloadSnd", &PlaceholderWeapon::reloadSnd)
        .field("noammoSnd", &PlaceholderWeapon::noammoSnd)
        .field("readySnd", &PlaceholderWeapon::readySnd)
        .field("model", &PlaceholderWeapon::model)
        .field("modelColor", &PlaceholderWeapon::modelColor)
        .field("reloading", &PlaceholderWeapon::reloading)
        .field("startTime", &PlaceholderWeapon::startTime)
        .field("readyTimeAmt", &PlaceholderWeapon::readyTimeAmt)
        .field("shotsFired", &PlaceholderWeapon::shotsFired)
        .field("lastHitPoint", &PlaceholderWeapon::lastHitPoint)
        .field("lastHitObject", &PlaceholderWeapon::lastHitObject);
    // Lets Fire be called by name, past the checks in update().
    t.operation("Fire", &PlaceholderWeapon::Fire);
}

// Reports the first problem found, or an empty string when the values are usable. A new model
// needs its table, a branch in partsOf() and a place in the message here.
std::string PlaceholderWeapon::validate() const {
    if (!knownModel(model)) {
        return fmt::format("model: expected pistol, shotgun, smg, rifle, sniper, knife, bow, katana, grenade, shield, "
                           "bottle, fists or none, got \"{}\"",
                           model);
    }
    if (bulletsPerClip < 0 || fireRate < 0.0F || reloadTime < 0.0F || readyTime < 0.0F || range <= 0.0F) {
        return "bulletsPerClip, fireRate, reloadTime, readyTime: expected 0 or more; range: above 0";
    }
    return {};
}

} // namespace kit
