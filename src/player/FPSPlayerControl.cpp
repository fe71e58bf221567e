// The player's start routine, per-frame step and late step.

#include "player/FPSPlayer.hpp"

#include "player/VisibleBody.hpp"
#include "state/ProgressKeys.hpp"

#include "kit/AimZoom.hpp"
#include "kit/AmmoCrate.hpp"
#include "kit/FactionRoster.hpp"
#include "kit/HealthPickup.hpp"
#include "kit/HealthReadout.hpp"
#include "kit/HungerReadout.hpp"
#include "kit/ImpactEffects.hpp"
#include "kit/InGameMenu.hpp"
#include "kit/InputMapper.hpp"
#include "kit/MouseLook.hpp"
#include "kit/NpcLink.hpp"
#include "kit/NumberReadout.hpp"
#include "kit/OriginShifter.hpp"
#include "kit/PainOverlay.hpp"
#include "kit/PlayerCameraRig.hpp"
#include "kit/PlayerMotor.hpp"
#include "kit/ThirstReadout.hpp"
#include "kit/WeaponInventory.hpp"
#include "kit/WeaponLink.hpp"
#include "kit/WeaponMount.hpp"
#include "kit/WeaponPickupItem.hpp"

#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/ScreenImage.hpp"
#include "platform/ui/ScreenText.hpp"
#include "platform/ui/TextAccess.hpp"
#include "platform/ui/UiImage.hpp"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <optional>

namespace game {

namespace {

// Pairs a world's serial number with the physics step read from that world's clock. start()
// compares the serials to tell whether the step has already been noted for the world it runs in.
struct BaseFixedStep {
    std::uint32_t world = 0;
    float step = 0.0F;
};
/// The physics step of a normal-speed run: noted at the first player start in a world and given
/// back at every later one, so a level left in slow motion never hands its short step on.
BaseFixedStep sBaseFixedStep;

// An empty handle is ignored, so callers can pass optional scene objects unchecked. The object's
// own flag is compared first, which keeps repeated calls with the same value from reaching
// setActive().
void setActive(const platform::Handle<platform::GameObject>& object, bool active) {
    if (platform::GameObject* o = object.get(); o != nullptr && o->activeSelf() != active) {
        o->setActive(active);
    }
}

// stepPee() calls this each frame for both emitters, so the current state is compared first and
// the emitter is touched just on a change. A null object or one without an emitter is skipped.
void setEmitting(platform::GameObject* object, bool on) {
    if (object == nullptr) {
        return;
    }
    if (auto* emitter = object->get<platform::ParticleEmitter>(); emitter != nullptr && emitter->emitting() != on) {
        emitter->setEmitting(on);
    }
}

// Takes and returns null freely, so lookups can be chained, as in childObject(peebar.get(), 0),
// with a single check at the end.
platform::GameObject* childObject(const platform::GameObject* object, int index) {
    if (object == nullptr) {
        return nullptr;
    }
    platform::Transform* child = object->transform().child(index);
    return child != nullptr ? &child->gameObject() : nullptr;
}

// The result outlives the frame in hit and hit2, so the raw collider pointer of the ray hit is
// turned into a handle before it is stored.
PlayerRayHit keep(const platform::RaycastHit& h) {
    return PlayerRayHit{platform::Handle<platform::Collider>(h.collider), h.point, h.normal, h.distance};
}

/// The NPC a collider belongs to: on its object or above it (body parts sit below the NPC).
kit::NpcLink* npcOf(platform::GameObject& object) {
    return object.getInParent<kit::NpcLink>();
}

// Gives back an empty handle when the template is not set. Callers must test the result before
// reaching into the new object.
platform::Handle<platform::GameObject> make(platform::World& world, const platform::TemplateRef& prototype,
                                            platform::Vec3 position, platform::Quat rotation) {
    platform::GameObject* source = prototype.get();
    if (source == nullptr) {
        return nullptr;
    }
    return &world.instantiate(*source, position, rotation);
}

} // namespace

// ---- start ----------------------------------------------------------------------------------

void FPSPlayer::start() {
    platform::World& w = world();
    platform::Clock& clock = w.clock();
    if (removeTemplateRoot) {
        // A player placed without a template root has nothing to detach.
        if (platform::Transform* root = transform().parent()) {
            platform::GameObject& rootObject = root->gameObject();
            // The child list is copied because setParent(nullptr) changes the root's children
            // while the loop runs. The player is one of these children, so the detaching has to be
            // finished before the root is destroyed, or he would go with it.
            const std::vector<platform::Transform*> kids = root->children();
            for (platform::Transform* child : kids) {
                child->setParent(nullptr);
            }
            w.destroy(rootObject);
        }
    }
    peenumber = 1.0F;
    lowlife = false;
    // The wet spot lies in the scene where the stream last fell, not on the player who carries it
    // in: it stays behind when he walks on.
    if (platform::GameObject* spot = peedown.get(); spot != nullptr && spot->transform().isChildOf(transform())) {
        spot->transform().setParent(nullptr);
    }
    findComponents();
    takeAudioSources();

    clock.setTimeScale(1.0F);
    // The step is read from the clock just once per world serial, before anything is written back.
    // For example, with 0.02 noted at the first start and the clock later left at 0.005, the next
    // start in the same world finds a matching serial, skips the read and restores 0.02.
    if (sBaseFixedStep.world != w.serial()) {
        sBaseFixedStep = {w.serial(), clock.fixedDeltaTime()};
    }
    initialFixedTime = sBaseFixedStep.step;
    clock.setFixedDeltaTime(initialFixedTime);
    usePressTime = 0.0F;
    // With the press at 0 and the release at -8, the difference is 8, far above the 0.4 seconds
    // stepUseRay() accepts, so no pick-up can be triggered by the starting values.
    useReleaseTime = -8.0F;

    if (platform::PhysicsSystem* physics = platform::PhysicsSystem::of(w)) {
        constexpr std::array<std::pair<int, int>, 7> kIgnored{
            {{11, 12}, {12, 12}, {8, 2}, {8, 13}, {8, 12}, {8, 11}, {8, 10}}};
        for (const auto& [a, b] : kIgnored) {
            physics->ignoreLayerCollision(a, b);
        }
    }
    fade(false, 3.5F);
    makeDisplay();
    setActive(lifeplayerbar, true);
    invulnerable = false;
    placeVornas();
    if (readKey(w.store(), keys::Touch) == 1) {
        setActive(reloadbut, false);
    }
}

// Looks up the components the per-frame steps work with. The order matters: the camera leads to
// its parent, which holds the mouse look and the menu, and to the rig, which names the weapon
// object, which in turn holds the weapon components. A link missing along the way leaves the later
// handles empty, and the steps here test for that.
void FPSPlayer::findComponents() {
    platform::World& w = world();
    platform::GameObject& self = gameObject();
    IronsightsComponent = self.get<kit::AimZoom>();
    InputComponent = self.get<kit::InputMapper>();
    FPSWalkerComponent = self.get<kit::PlayerMotor>();
    WorldRecenterComponent = self.get<kit::OriginShifter>();
    platform::GameObject* camera = w.findWithTag("MainCamera");
    mainCamTransform = camera != nullptr ? &camera->transform() : nullptr;
    platform::Transform* cameraParent = camera != nullptr ? camera->transform().parent() : nullptr;
    MouseLookComponent = cameraParent != nullptr ? cameraParent->gameObject().get<kit::MouseLook>() : nullptr;
    MainMenuComponent = cameraParent != nullptr ? cameraParent->gameObject().get<kit::InGameMenu>() : nullptr;
    CameraControlComponent = camera != nullptr ? camera->get<kit::PlayerCameraRig>() : nullptr;
    // Without a camera rig, weaponObj keeps the value it already had, and the weapon components
    // are then looked up on that object.
    if (const kit::PlayerCameraRig* rig = CameraControlComponent.get()) {
        weaponObj = rig->weaponObj;
    }
    if (platform::GameObject* weapons = weaponObj.get()) {
        WeaponEffectsComponent = weapons->get<kit::ImpactEffects>();
        PlayerWeaponsComponent = weapons->get<kit::WeaponInventory>();
        WeaponPivotComponent = weapons->get<kit::WeaponMount>();
    }
    menuDisplayed = false;
    platform::GameObject* manager = w.find("NPC Manager");
    NPCMgrObj = manager;
    NPCRegistryComponent = manager != nullptr ? manager->get<kit::FactionRoster>() : nullptr;
}

void FPSPlayer::takeAudioSources() {
    aSources.clear();
    for (platform::AudioSource* source : gameObject().getAll<platform::AudioSource>()) {
        source->spatialBlend = 0.0F;
        aSources.emplace_back(source);
    }
    // The four effects are told apart purely by the order in which the player's audio sources are
    // listed, so reordering those components swaps the sounds. With fewer than four sources, the
    // entries past the end become empty handles instead of reading outside the list.
    auto entry = [this](std::size_t i) {
        return i < aSources.size() ? aSources[i] : platform::Handle<platform::AudioSource>();
    };
    otherfx = entry(0);
    hitmarkfx = entry(1);
    otherfx2 = entry(2);
    otherfx3 = entry(3);
}

// Creates the on-screen objects from their templates and caches the parts that are updated later.
// The help, hunger and thirst objects are made just when their switches are on, so their handles
// may stay empty for the whole run.
void FPSPlayer::makeDisplay() {
    platform::World& w = world();
    const platform::Quat rotation = transform().rotation();
    healthGuiObjInstance = make(w, healthGuiObj, platform::Vec3{0.0F}, rotation);
    if (showHelpText) {
        helpGuiObjInstance = make(w, helpGuiObj, platform::Vec3{0.0F}, rotation);
    }
    // Positions of the reticle objects are fractions of the screen, so 0.5 and 0.5 is the middle.
    // placeReticle() uses the same units for its target.
    const platform::Vec3 centre{0.5F, 0.5F, 0.0F};
    CrosshairGuiObjInstance = make(w, CrosshairGuiObj, centre, rotation);
    hitmarkerGuiObjInstance = make(w, hitmarkerGuiObj, centre, rotation);
    if (platform::GameObject* pain = painOverlayObj.get()) {
        // Where the template puts it: over the view, under the menus.
        painOverlay = w.instantiate(*pain).getInChildren<kit::PainOverlay>(true);
    }
    CrosshairGuiTexture =
        CrosshairGuiObjInstance ? CrosshairGuiObjInstance->getInChildren<platform::ScreenImage>(true) : nullptr;
    hitmarkerGuiTexture =
        hitmarkerGuiObjInstance ? hitmarkerGuiObjInstance->getInChildren<platform::ScreenImage>(true) : nullptr;
    if (platform::ScreenImage* image = CrosshairGuiTexture.get()) {
        image->setTexture(aimingReticle);
    }
    if (platform::ScreenImage* image = hitmarkerGuiTexture.get()) {
        image->setTexture(hitmarkerReticle);
        image->setEnabled(false);
    }
    pickupReticleColor.a = 0.5F;
    // A disabled crosshair is made transparent through its alpha and its image is still created.
    // stepReticleAlpha() follows the same rule and keeps the alpha at 0 on later frames.
    if (crosshairEnabled) {
        reticleColor.a = 0.25F;
        if (platform::ScreenImage* image = hitmarkerGuiTexture.get()) {
            image->setColor(hitmarkerColor);
        }
    } else {
        reticleColor.a = 0.0F;
        for (platform::ScreenImage* image : {CrosshairGuiTexture.get(), hitmarkerGuiTexture.get()}) {
            if (image != nullptr) {
                image->setColor(reticleColor);
            }
        }
    }
    if (platform::ScreenImage* image = CrosshairGuiTexture.get()) {
        image->setColor(reticleColor);
    }

    if (platform::GameObject* health = healthGuiObjInstance.get()) {
        HealthText = health->getInChildren<kit::HealthReadout>(true);
        // The list is emptied before it is refilled, so running this again does not leave readouts
        // of an earlier display in it.
        HealthText2.clear();
        for (kit::HealthReadout* r : health->getAllInChildren<kit::HealthReadout>(true)) {
            HealthText2.emplace_back(r);
        }
        healthGuiText = HealthText ? HealthText->screenText() : nullptr;
        refreshHealthText();
        // Hiding comes last: the readout object exists and its handles are filled even when
        // showHealth is off.
        if (!showHealth) {
            health->setActive(false);
        }
    }
    if (usePlayerHunger) {
        hungerGuiObjInstance = make(w, hungerGuiObj, platform::Vec3{0.0F}, rotation);
        if (platform::GameObject* hunger = hungerGuiObjInstance.get()) {
            HungerText = hunger->getInChildren<kit::HungerReadout>(true);
            HungerText2.clear();
            for (kit::HungerReadout* r : hunger->getAllInChildren<kit::HungerReadout>(true)) {
                HungerText2.emplace_back(r);
            }
            HungerScreenText = HungerText ? HungerText->screenText() : nullptr;
            refreshHungerText();
        }
    }
    if (usePlayerThirst) {
        thirstGuiObjInstance = make(w, thirstGuiObj, platform::Vec3{0.0F}, rotation);
        if (platform::GameObject* thirst = thirstGuiObjInstance.get()) {
            ThirstText = thirst->getInChildren<kit::ThirstReadout>(true);
            ThirstText2.clear();
            for (kit::ThirstReadout* r : thirst->getAllInChildren<kit::ThirstReadout>(true)) {
                ThirstText2.emplace_back(r);
            }
            ThirstScreenText = ThirstText ? ThirstText->screenText() : nullptr;
            refreshThirstText();
        }
    }
}

// Sets up the Vorna objects from the stored progress. A mode value of 0 can show Vorna0 on the
// strength of two saved flags, a value of 1 shows a run of them chosen by the stored wave count,
// and other values show none from here.
void FPSPlayer::placeVornas() {
    platform::KeyStore& store = world().store();
    storeKey(store, keys::Vornanumber, 0);
    const bool survival = readKey(store, keys::SurvivalMode) == 1;
    if (readKey(store, keys::SurvivalMode) == 0 && (flagOn(store, keys::Vorna1) || flagOn(store, keys::Vorna))) {
        setActive(Vorna0, true);
    }
    if (!survival) {
        return;
    }
    setActive(vornas, true);
    // Vornanumber was set to 0 at the top of this method, so the label starts from that count and
    // not from one left by an earlier run.
    if (platform::GameObject* first = childObject(vornas.get(), 0)) {
        platform::setText(*first, fmt::format("x{}", readKey(store, keys::Vornanumber)));
    }
    // Level 1 overwrites the stored count with 5 before it is read below, so that level starts
    // with all five objects shown.
    if (readKey(store, keys::Level) == 1) {
        storeKey(store, keys::Vornainitwave, 5);
    }
    const int count = readKey(store, keys::Vornainitwave);
    // The count is used as an index limit into a five-entry array, so values outside 1 to 5 leave
    // the method here. A count of 3 goes on to show Vorna0, Vorna1 and Vorna2.
    if (count < 1 || count > 5) {
        return;
    }
    const std::array<const platform::Handle<platform::GameObject>*, 5> all{&Vorna0, &Vorna1, &Vorna2, &Vorna3, &Vorna4};
    for (int i = 0; i < count; ++i) {
        setActive(*all[static_cast<std::size_t>(i)], true);
    }
}

// ---- per frame --------------------------------------------------------------------------------

void FPSPlayer::update() {
    if (kit::InputMapper* input = InputComponent.get()) {
        input->refresh();
    }
    if (const kit::MouseLook* look = MouseLookComponent.get()) {
        dzAiming = look->dzAiming;
    }
    stepMenu();
    stepHitFreeze();
    stepPunch();
    stepPee();
    stepPause();
    stepBulletTime();
    stepZoomDelay();
    stepPeeRefill();
    stepVitals();
    stepZoom();
    layoutReticle();
    UpdateHitmarker();
    stepReticleVisibility();
    stepReticleAlpha();
    stepUseEdges();
    stepUseRay();
}

void FPSPlayer::stepMenu() {
    kit::InGameMenu* menu = MainMenuComponent.get();
    // The menu can be switched off without passing through this method, so the flag is brought
    // back in line here. Otherwise stepPause() would go on refusing the pause button.
    if (menu != nullptr && menuDisplayed && !menu->enabled()) {
        menuDisplayed = false; // closed by its own resume button
    }
    const kit::InputMapper* input = InputComponent.get();
    if (input == nullptr || !input->menuPress || menu == nullptr) {
        return;
    }
    if (!menu->enabled()) {
        menu->setEnabled(true);
        menuDisplayed = true;
    } else {
        menu->setEnabled(false);
        paused = false;
        menuDisplayed = false;
    }
    platform::Clock& clock = world().clock();
    // Opening the menu stores the running time scale and stops the clock; closing it finds the
    // clock at 0 and gives the stored value back. Opened at a scale of 0.3, the game resumes at
    // 0.3 and not at 1. If the game was already paused when the menu opens, the clock is at 0 and
    // stays there.
    if (clock.timeScale() > 0.0F) {
        if (!paused) {
            menuTime = clock.timeScale();
        }
        clock.setTimeScale(0.0F);
    } else {
        clock.setTimeScale(paused ? 0.0F : menuTime);
    }
}

// Holds the player still while gethitbool is set or after death by overwriting the motor's values.
// It has to be repeated each frame for as long as the hold lasts.
void FPSPlayer::stepHitFreeze() {
    // A dead player stays where it fell: the motor reads its inputs again every frame.
    if (!gethitbool && !mDied) {
        return;
    }
    if (kit::PlayerMotor* motor = FPSWalkerComponent.get()) {
        motor->inputX = 0.0F;
        motor->inputY = 0.0F;
        motor->cancelSprint = true;
        motor->speedMult = 0.0F;
    }
}

// Starts a punch if no earlier one blocks it: a set finishsound, a hit in progress or death makes
// the press do nothing. beginAttack() comes before the animation trigger, and brawlactive picks
// between the attack1 and uppercut variants.
void FPSPlayer::stepPunch() {
    const kit::InputMapper* input = InputComponent.get();
    kit::ImpactEffects* effects = WeaponEffectsComponent.get();
    if (input == nullptr || !input->punchbutton || effects == nullptr || effects->finishsound || gethitbool || mDied) {
        return;
    }
    effects->beginAttack();
    platform::GameObject* holder = bodyAnimatorObject();
    if (brawlactive) {
        setBodyTrigger("attack1");
        // The fist objects are found by their position under the body animator's object, 3 for
        // this attack and 5 for the uppercut. Reordering those children would switch on the wrong
        // object.
        if (platform::GameObject* fist = childObject(holder, 3)) {
            fist->setActive(true);
        }
    } else {
        startRoutine("delayuppercut", delayuppercut());
        setBodyTrigger("uppercut");
        if (platform::GameObject* fist = childObject(holder, 5)) {
            fist->setActive(true);
        }
    }
}

// Runs the stream while the button is held and peenumber is above 0, and stops both emitters
// otherwise. peenumber is a fill level from 0 to 1 that the bar shows directly.
void FPSPlayer::stepPee() {
    platform::GameObject* stream = peeobj.get();
    if (stream == nullptr) {
        return;
    }
    platform::GameObject* drops = childObject(stream, 1);
    const kit::InputMapper* input = InputComponent.get();
    if (input != nullptr && input->peefire && peenumber > 0.0F) {
        setEmitting(stream, true);
        setEmitting(drops, true);
        if (platform::GameObject* down = peedown.get()) {
            if (!down->activeSelf()) {
                down->setActive(true);
            }
            // The spot follows the drops while the stream runs and is left alone afterwards, so it
            // remains at the last place they were.
            if (drops != nullptr) {
                down->transform().setPosition(drops->transform().position());
            }
        }
        // The level goes down by 0.01 per call, whatever the frame time, so a full level lasts
        // about 100 frames. It is not lowered when the Touch key holds a value other than 0.
        if (readKey(world().store(), keys::Touch) == 0) {
            peenumber = std::max(0.0F, peenumber - 0.01F);
        }
        if (platform::GameObject* bar = childObject(peebar.get(), 0)) {
            if (auto* image = bar->get<platform::UiImage>()) {
                image->setFillAmount(peenumber);
            }
        }
        timeLastPee = world().clock().time();
    } else {
        setEmitting(stream, false);
        setEmitting(drops, false);
    }
}

// Toggles the pause, with the clock itself telling which way to go: a running clock is stopped and
// its scale kept in pauseTime, a stopped one gets that scale back. It does nothing while the menu
// is displayed, because the menu then controls the time scale.
void FPSPlayer::stepPause() {
    const kit::InputMapper* input = InputComponent.get();
    if (input == nullptr || !input->pausePress || menuDisplayed) {
        return;
    }
    platform::Clock& clock = world().clock();
    if (clock.timeScale() > 0.0F) {
        paused = true;
        pauseTime = clock.timeScale();
        clock.setTimeScale(0.0F);
        setActive(pausemenu, true);
    } else {
        paused = false;
        clock.setTimeScale(pauseTime);
        setActive(pausemenu, false);
    }
}

void FPSPlayer::stepZoomDelay() {
    if (const kit::AimZoom* aim = IronsightsComponent.get()) {
        zoomDelay = kit::zoomDelayForMode(aim->zoomMode, zoomDelay);
    }
}

// While peecola is set, the level rises by 0.02 per call, so filling from empty takes about 50
// frames. The upper limit of 1 keeps the bar's fill amount in range.
void FPSPlayer::stepPeeRefill() {
    if (peenumber < 1.0F && peecola) {
        peenumber = std::min(1.0F, peenumber + 0.02F);
        if (platform::GameObject* bar = childObject(peebar.get(), 0)) {
            if (auto* image = bar->get<platform::UiImage>()) {
                image->setFillAmount(peenumber);
            }
        }
    }
}

// Turns the zoom button into the zoomed state, supporting both hold and tap. A press flips zoomed,
// and a release clears it if the button was down longer than the delay. With a delay of 0.4 at
// normal speed, a press at 5.0 zooms in; a release at 5.8 zooms out again, while one at 5.2 leaves
// the zoom on until the next press.
void FPSPlayer::stepZoom() {
    const float now = world().clock().time();
    const float scale = world().clock().timeScale();
    const kit::InputMapper* input = InputComponent.get();
    const kit::AimZoom* aim = IronsightsComponent.get();
    const kit::PlayerMotor* motor = FPSWalkerComponent.get();
    const kit::WeaponInventory* inventory = PlayerWeaponsComponent.get();
    const kit::WeaponLink* w = inventory != nullptr ? inventory->currentWeapon() : weapon();
    const bool held = input != nullptr && input->zoomHold;
    const bool proneMoving = motor != nullptr && motor->prone && motor->moving;
    // Reloading, blocking, crawling, a hidden weapon or one that cannot zoom counts as letting go
    // of the button, even while it is held.
    const bool released = !held || w == nullptr || !w->canZoom || blockState || (aim != nullptr && aim->reloading) ||
                          proneMoving || (motor != nullptr && motor->hideWeapon);
    if (released) {
        // blockState is cleared by the real button going up, not by the other reasons for a
        // release. After a block the player must therefore let go before he can zoom again.
        if (!held) {
            blockState = false;
        }
        if (!zoomEndState) {
            zoomEnd = now;
            zoomEndState = true;
            zoomStartState = false;
            // The delay is multiplied by the time scale, so the limit between a tap and a hold
            // shrinks in slow motion: 0.4 becomes 0.2 at half speed.
            if (now - zoomStart > zoomDelay * scale) {
                zoomed = false;
            }
        }
    } else if (!zoomStartState) {
        zoomStart = now;
        zoomStartState = true;
        zoomEndState = false;
        if (zoomEnd - now < zoomDelay * scale) {
            zoomed = !zoomed;
        }
    }
    // Crawling ends the zoom at once and leaves the edge flags as if the button were up. If it is
    // still held when the player stops, that counts as a new press and zooms in again.
    if (proneMoving) {
        zoomed = false;
        zoomStartState = false;
        zoomEndState = true;
        if (!zoomBtnState) {
            zoomStopTime = now;
            zoomBtnState = true;
        }
    } else if (zoomed) {
        zoomBtnState = false;
    } else if (!zoomBtnState) {
        // zoomBtnState makes this happen once per zoom-out, so zoomStopTime holds the moment the
        // zoom ended and does not move on with each frame. stepReticleVisibility() waits from that
        // moment.
        zoomStopTime = now;
        zoomBtnState = true;
    }
}

void FPSPlayer::layoutReticle() {
    const platform::Screen screen = kit::currentScreen(world());
    const float width = static_cast<float>(screen.width);
    // Recomputes the rectangle when the screen width or crosshairSize has changed. Both sides of
    // the size test come from the same product, so an exact comparison works.
    if (width == oldWidth && crossRect.width == crosshairSize * width) {
        return;
    }
    const float size = crosshairSize * width;
    // Both sides are taken from the screen width, which keeps the reticle square, and the negative
    // offsets centre it on its position. A size of 0.05 on a width of 1000 gives 50 by 50 pixels
    // starting at -25, -25.
    crossRect = platform::Rect{-size / 2.0F, -size / 2.0F, size, size};
    for (platform::ScreenImage* image : {CrosshairGuiTexture.get(), hitmarkerGuiTexture.get()}) {
        if (image != nullptr) {
            image->setPixelRect(crossRect);
        }
    }
    oldWidth = width;
}

// Shows or hides the crosshair image, using crosshairVisibleState to call setEnabled() just on a
// change. Third person always counts as allowed to show; otherwise a reload or a zoom hides it,
// unless dead-zone aiming or the weapon's showZoomedCrosshair makes an exception for the zoom.
void FPSPlayer::stepReticleVisibility() {
    platform::ScreenImage* image = CrosshairGuiTexture.get();
    if (image == nullptr) {
        return;
    }
    const float now = world().clock().time();
    const kit::AimZoom* aim = IronsightsComponent.get();
    const kit::PlayerCameraRig* rig = CameraControlComponent.get();
    const kit::WeaponLink* w = weapon();
    const bool reloading = aim != nullptr && aim->reloading;
    const bool thirdPerson = rig != nullptr && rig->thirdPerson;
    const bool mayShow =
        (!reloading && (!zoomed || (dzAiming && !weaponBlocks(w)) || (w != nullptr && w->showZoomedCrosshair))) ||
        thirdPerson;
    if (mayShow) {
        // A weapon whose bulletsToReload equals its clip size passes at once. One that loads in
        // smaller portions must wait until reloadLastTime has passed since reloadLastStartTime, so
        // the crosshair stays away during its final reload step.
        const bool clipReady =
            w == nullptr || w->bulletsPerClip == w->bulletsToReload || now > w->reloadLastStartTime + w->reloadLastTime;
        // The crosshair waits 0.2 seconds after the zoom has ended before it comes back.
        if (clipReady && now > zoomStopTime + 0.2F && !crosshairVisibleState) {
            crosshairVisibleState = true;
            image->setEnabled(true);
        }
        return;
    }
    // A weapon with a swing delay keeps its crosshair through a zoom unless it blocks, and an
    // unarmed player keeps his as well.
    const bool swingFree = w == nullptr || w->meleeSwingDelay == 0.0F || weaponBlocks(w);
    if (swingFree && (w == nullptr || !w->unarmed) && crosshairVisibleState) {
        crosshairVisibleState = false;
        image->setEnabled(false);
    }
}

// Works out the reticle's alpha afresh each frame, starting from 0 so that a disabled crosshair,
// no weapon or a weapon without an aiming crosshair ends up invisible. The normal value is 0.25;
// dead-zone looking, or a zoom in first person with dead-zone zooming, raises it to 0.5.
void FPSPlayer::stepReticleAlpha() {
    const kit::WeaponLink* w = weapon();
    const kit::WeaponMount* mount = WeaponPivotComponent.get();
    const kit::PlayerCameraRig* rig = CameraControlComponent.get();
    float alpha = 0.0F;
    if (crosshairEnabled && w != nullptr && w->showAimingCrosshair) {
        const bool dzZooming = mount != nullptr && mount->deadzoneZooming;
        if (!dzZooming) {
            alpha = mount != nullptr && mount->deadzoneLooking ? 0.5F : 0.25F;
        } else if (rig != nullptr && rig->thirdPerson) {
            alpha = 0.25F;
        } else if (zoomed) {
            alpha = 0.5F;
        } else {
            // mount needs no test here, because dzZooming can be true just when it is not null.
            alpha = mount->swayLeadingMode ? 0.25F : 0.0F;
        }
    }
    reticleColor.a = alpha;
    if (platform::ScreenImage* image = CrosshairGuiTexture.get()) {
        image->setColor(reticleColor);
    }
}

void FPSPlayer::stepUseEdges() {
    const kit::InputMapper* input = InputComponent.get();
    const bool held = input != nullptr && input->useHold;
    const float now = world().clock().time();
    if (!held && useState) {
        useReleaseTime = now;
        useState = false;
    } else if (held && !useState) {
        usePressTime = now;
        // hit still holds the previous frame's target, since stepUseRay() runs after this step.
        // The target seen at the moment of the press is remembered, so the pick-up can be refused
        // if the player has looked at something else by the time it fires.
        objToPickup = hit.collider;
        useState = true;
    }
}

// Casts the use ray and acts on what it strikes: a usable object, an NPC, or, on a miss, a far
// point to send followers to. pickUpBtnState means that the button was up at the end of the last
// frame, so together with useHeld it marks the first frame of a press.
void FPSPlayer::stepUseRay() {
    platform::World& w = world();
    const float now = w.clock().time();
    const kit::InputMapper* input = InputComponent.get();
    const bool useHeld = input != nullptr && input->useHold;
    const kit::AimZoom* aim = IronsightsComponent.get();
    kit::PlayerMotor* motor = FPSWalkerComponent.get();
    const kit::WeaponInventory* inventory = PlayerWeaponsComponent.get();
    const kit::PlayerCameraRig* rig = CameraControlComponent.get();
    const platform::Transform* cam = mainCamTransform.get();
    const platform::PhysicsSystem* physics = platform::PhysicsSystem::of(w);
    const kit::WeaponLink* weaponInHand = weapon();
    const bool thirdPerson = rig != nullptr && rig->thirdPerson;

    // Each way out of this method must run this. It rearms pickUpBtnState once the button is up
    // and disarms it while the button is held, so holding does not repeat the action.
    auto finish = [this, useHeld]() { pickUpBtnState = !useHeld; };
    auto aimingReticleBack = [this]() {
        if (crosshairTextureState) {
            UpdateReticle(true);
        }
    };

    // Using things is blocked during reloads, weapon switches, carrying and forward sprinting, and
    // for 0.4 seconds after a sprint: one that stopped at 12.0 blocks until after 12.4.
    const bool busy =
        (aim != nullptr && aim->reloading) || (weaponInHand != nullptr && weaponInHand->lastReload) ||
        (inventory != nullptr && inventory->switching) ||
        (motor != nullptr && (motor->holdingObject || (motor->canRun && motor->sprintActive && motor->inputY > 0.0F) ||
                              now <= motor->sprintStopTime + 0.4F));
    if (busy || cam == nullptr || physics == nullptr) {
        canBackstab = false;
        aimingReticleBack();
        finish();
        return;
    }

    const float reach = reachDistance + (motor != nullptr ? motor->heightModifier : 0.0F);
    const bool haveLook = weaponInHand != nullptr && glm::length(weaponInHand->weaponLookDirection) > 0.0F;
    // Moves the start of the camera ray forward by the rig's distances plus 0.5. With a
    // zoomDistance of 0 and a currentDistance of 3, the ray starts 3.5 ahead of the camera.
    const float thirdOffset = (rig != nullptr ? rig->zoomDistance + rig->currentDistance : 0.0F) + 0.5F;
    std::optional<platform::RaycastHit> found;
    // In first person the ray follows the weapon's look direction, provided that is not zero,
    // since a zero vector gives no direction to cast along. A miss falls through to the camera's
    // own forward ray below.
    if (!thirdPerson && haveLook) {
        found = physics->raycast(cam->position(), weaponInHand->weaponLookDirection, reach, rayMask);
    }
    if (!found) {
        found = physics->raycast(cam->position() + cam->forward() * thirdOffset, cam->forward(), reach, rayMask);
    }

    if (!found || found->collider == nullptr) {
        // Clearing the hit keeps a press on the next frame from remembering a target that is no
        // longer in view.
        hit = PlayerRayHit{};
        canBackstab = false;
        aimingReticleBack();
        // A new press with nothing in reach sends following NPCs to the point looked at, up to 500
        // units away and at most once in half a second. Just layers 10 and 0 are accepted as a
        // destination.
        if (now > moveCommandedTime + 0.5F && pickUpBtnState && useHeld) {
            std::optional<platform::RaycastHit> far;
            if (!thirdPerson && haveLook) {
                far = physics->raycast(cam->position(), weaponInHand->weaponLookDirection, 500.0F, rayMask);
            }
            if (!far && thirdPerson) {
                far = physics->raycast(cam->position(), cam->forward(), 500.0F, rayMask);
            }
            if (far && far->collider != nullptr) {
                hit2 = keep(*far);
                const int layer = far->collider->gameObject().layer();
                if (layer == 10 || layer == 0) {
                    if (kit::FactionRoster* roster = NPCRegistryComponent.get()) {
                        roster->MoveFolowingNpcs(far->point);
                    }
                    moveCommandedTime = now;
                    pickUpBtnState = false;
                    finish();
                    return;
                }
            }
        }
        finish();
        return;
    }

    hit = keep(*found);
    platform::Collider& collider = *found->collider;
    platform::GameObject& struck = collider.gameObject();
    // The search up the parents is made for layer 13 alone, so an NPC's collider on another layer
    // is treated as ordinary scenery here.
    kit::NpcLink* npc = struck.layer() == 13 ? npcOf(struck) : nullptr;
    AIComponent = npc;
    // All of these must hold at once: a weapon with a swing delay, a living NPC under the ray, and
    // the player behind it.
    canBackstab = weaponInHand != nullptr && weaponInHand->meleeSwingDelay > 0.0F && npc != nullptr &&
                  npc->playerIsBehind && npc->npcHitPoints() > 0.0F;

    if (struck.compareTag("Usable")) {
        // Accepts a quick tap on the object that was in view at the press. Pressed at 10.0 and
        // released at 10.2, the difference is -0.2 and the object is taken on the next frame, as
        // that is before 10.4. Held until 10.5, it is too late. A second press within 0.4 seconds
        // of the last release also passes, on its first frame.
        if (pickUpBtnState && usePressTime - useReleaseTime < 0.4F && now < usePressTime + 0.4F &&
            objToPickup == platform::Handle<platform::Collider>(&collider)) {
            // Both messages travel up the parents, so the receiver may sit above the struck
            // collider. PickUpItem carries the player's handle, ActivateObject carries nothing.
            w.sendMessageUpwards(struck, "PickUpItem", platform::Handle<platform::GameObject>(&gameObject()));
            w.sendMessageUpwards(struck, "ActivateObject");
            // Clearing this also skips the icon lookup below, which would otherwise examine an
            // object that may just have been taken.
            pickUpBtnState = false;
            if (motor != nullptr) {
                motor->cancelSprint = true;
            }
            objToPickup = nullptr;
            // A press time this far back fails the 0.4 second test, so one tap cannot trigger a
            // second pick-up.
            usePressTime = -8.0F;
        }
        if (pickUpBtnState) {
            choosePickupTexture(struck);
            UpdateReticle(false);
        }
        finish();
        return;
    }

    // Looking at something that is not usable drops the remembered target, and a new press is
    // needed to pick it up.
    objToPickup = nullptr;
    if (npc != nullptr) {
        // An enabled NPC of faction 1 that follows on use shows the pick-up reticle and takes one
        // command per press. Others get the aiming reticle.
        if (npc->factionNum == 1 && npc->followOnUse && npc->enabled()) {
            pickupTex = pickupReticle;
            UpdateReticle(false);
            if (pickUpBtnState && useHeld) {
                npc->CommandNPC();
                pickUpBtnState = false;
                if (motor != nullptr) {
                    motor->cancelSprint = true;
                }
            }
        } else {
            UpdateReticle(true);
        }
    } else {
        aimingReticleBack();
    }
    finish();
}

// Chooses the icon for the usable object in view by searching its parents for a weapon, then an
// ammo crate, then a health pick-up; the first match decides. Anything else gets the general
// pickupReticle.
void FPSPlayer::choosePickupTexture(platform::GameObject& usable) {
    const platform::AssetRef* chosen = &pickupReticle;
    if (const auto* pickup = usable.getInParent<kit::WeaponPickupItem>()) {
        const kit::WeaponInventory* inventory = PlayerWeaponsComponent.get();
        const kit::WeaponLink* offered = inventory != nullptr ? inventory->weapon(pickup->weaponNumber) : nullptr;
        const bool full = inventory != nullptr && inventory->inventoryFull();
        const bool counts = offered == nullptr || offered->addsToTotalWeaps;
        const bool isNew = offered != nullptr && !offered->haveWeapon && !offered->dropWillDupe;
        // The swap icon needs a full inventory and a new weapon that counts towards the total.
        // With room to spare, the same weapon shows its own icon. One that is already owned shows
        // noPickupReticle, unless the item is removed on use.
        if (full && counts && isNew) {
            chosen = useSwapReticle ? &swapReticle : &pickup->pickupReticle;
        } else if (!isNew && !pickup->removeOnUse) {
            chosen = &noPickupReticle;
        } else {
            chosen = &pickup->pickupReticle;
        }
    } else if (const auto* crate = usable.getInParent<kit::AmmoCrate>()) {
        chosen = &crate->pickupReticle;
    } else if (const auto* health = usable.getInParent<kit::HealthPickup>()) {
        chosen = &health->pickupReticle;
    }
    // A pick-up without an icon of its own falls back to the general one, so pickupTex is not left
    // empty by an unset field.
    pickupTex = chosen->empty() ? pickupReticle : *chosen;
}

// ---- late step --------------------------------------------------------------------------------

void FPSPlayer::lateUpdate() {
    placeReticle();
}

// Moves the crosshair towards the point the weapon aims at, or towards the screen centre when
// neither dead-zone aiming nor raycastCrosshair is on, or there is no camera or armed weapon. The
// hit marker is given the same position, so the two stay together.
void FPSPlayer::placeReticle() {
    platform::GameObject* reticle = CrosshairGuiObjInstance.get();
    if (reticle == nullptr) {
        return;
    }
    platform::World& w = world();
    const platform::Screen screen = kit::currentScreen(w);
    const platform::Vec2 size{static_cast<float>(screen.width), static_cast<float>(screen.height)};
    platform::Vec2 target{0.5F, 0.5F};
    const kit::MouseLook* look = MouseLookComponent.get();
    const kit::WeaponLink* weaponInHand = weapon();
    const platform::Transform* cam = mainCamTransform.get();
    const platform::Camera* camera = cam != nullptr ? cam->gameObject().get<platform::Camera>() : nullptr;
    if (((look != nullptr && look->dzAiming) || raycastCrosshair) && camera != nullptr && weaponInHand != nullptr &&
        !weaponInHand->unarmed) {
        const platform::PhysicsSystem* physics = platform::PhysicsSystem::of(w);
        std::optional<platform::RaycastHit> aimed;
        if (physics != nullptr) {
            aimed = physics->raycast(cam->position(), weaponInHand->weaponLookDirection, 100.0F, rayMask);
        }
        platform::Vec3 point;
        if (aimed) {
            point = camera->worldToScreen(aimed->point, size);
        } else {
            // With nothing struck within 100 units, a point 2000 units along the weapon mount's
            // first child stands in for the target. The camera's forward direction is used if
            // there is no mount or child.
            const kit::WeaponMount* mount = WeaponPivotComponent.get();
            const platform::Transform* mountTransform = mount != nullptr ? &mount->transform() : nullptr;
            const platform::Transform* child = mountTransform != nullptr ? mountTransform->child(0) : nullptr;
            const platform::Vec3 forward = child != nullptr ? child->forward() : cam->forward();
            point = camera->worldToScreen(weaponInHand->origin + forward * 2000.0F, size);
        }
        camCrosshairPos = platform::Vec2{point.x, point.y};
        // The camera gives pixels while the reticle is placed in fractions of the screen: 960 on a
        // width of 1920 becomes 0.5.
        target = camCrosshairPos / size;
    }
    crosshairPos = target;
    const platform::Vec3 current = reticle->transform().position();
    // Smooths the movement by frame time: at 0.005 seconds the factor is 0.4, so the reticle
    // covers 40 percent of the remaining way. From 0.0125 seconds on it reaches 1 and the reticle
    // jumps straight to the target; the clamp keeps it from overshooting.
    const float factor = std::clamp(80.0F * w.clock().smoothDeltaTime(), 0.0F, 1.0F);
    // Just x and y are blended; the depth the reticle object already has is kept.
    const platform::Vec3 placed =
        platform::Vec3{glm::mix(platform::Vec2{current.x, current.y}, target, factor), current.z};
    reticle->transform().setPosition(placed);
    if (platform::GameObject* marker = hitmarkerGuiObjInstance.get()) {
        marker->transform().setPosition(placed);
    }
    if (platform::ScreenImage* image = hitmarkerGuiTexture.get()) {
        // The tint is a copy, so hitmarkerColor keeps its own alpha while the image is drawn at
        // 0.2.
        platform::Color tint = hitmarkerColor;
        tint.a = 0.2F;
        image->setColor(tint);
    }
}

} // namespace game
