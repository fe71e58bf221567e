/*
 * Lets the player's body collect a bottle, a knife or cash from a stand. Entering the trigger
 * checks what is offered; a weapon goes through handOver, which brings it out, hides the other
 * weapon and the stand's first child, and starts delayappear. That routine then either removes the
 * stand or, for a bottle, makes it ready again after a wait. Cash skips the routine and destroys
 * the stand directly.
 */
#include "level/selectweap.hpp"

#include "kit/WeaponInventory.hpp"
#include "level/CashPickup.hpp"
#include "level/DinosaurCount.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/scene/World.hpp"
#include "player/FPSPlayer.hpp"
#include "weapons/WeaponBehavior.hpp"

namespace game {

namespace {
constexpr float kTakeTime = 2.0F;
constexpr float kBottleReturn = 180.0F;

// Tests the whole parent chain, so a weapon under an inactive parent counts as put away. An empty
// handle counts as not active.
bool activeInScene(const platform::Handle<platform::GameObject>& object) {
    const platform::GameObject* o = object.get();
    return o != nullptr && o->activeInHierarchy();
}
} // namespace

void selectweap::start() {
    findPupkinWeapons();
}

// Follows the chain from the player to its dinocount object to the DinosaurCount there. If a link
// is missing, the handles keep their values and the next trigger entry can try again.
void selectweap::findPupkinWeapons() {
    FPSPlayer* player = mPlayer.get(world());
    const platform::GameObject* holder = player != nullptr ? player->dinocount.get() : nullptr;
    if (const DinosaurCount* level = holder != nullptr ? holder->get<DinosaurCount>() : nullptr) {
        bottleobj = level->pupkinweapon;
        knifeobj = level->pupkinweapon2;
    }
}

bool selectweap::freeHands() const {
    return !activeInScene(bottleobj) && !activeInScene(knifeobj);
}

void selectweap::handOver(platform::Handle<platform::GameObject>& taken,
                          platform::Handle<platform::GameObject>& other) {
    if (platform::GameObject* weapon = taken.get()) {
        auto* behaviour = weapon->get<WeaponBehavior>();
        if (behaviour != nullptr) {
            behaviour->throwobj = false;
        }
        // Drawn through the player's weapons when they hold it, so the weapon in hand is put away
        // rather than left out beside it; otherwise it simply appears.
        FPSPlayer* player = mPlayer.get(world());
        kit::WeaponInventory* weapons = player != nullptr ? player->PlayerWeaponsComponent.get() : nullptr;
        const int slot = weapons != nullptr ? weapons->slotOf(*weapon) : -1;
        // Slot 0 and -1, the value used when there is no inventory, both take the plain path that
        // just activates the object.
        if (slot > 0 && behaviour != nullptr) {
            // Set before the selection, so the inventory already sees the weapon as owned when
            // asked to switch to it. If it refuses, the weapon is activated directly.
            behaviour->haveWeapon = true;
            if (!weapons->selectWeapon(slot)) {
                weapon->setActive(true);
            }
        } else {
            weapon->setActive(true);
        }
    }
    if (platform::GameObject* o = other.get()) {
        o->setActive(false);
    }
    const auto& children = transform().children();
    // The first child is what a bottle stand shows again when it returns, so the order of the
    // stand's children matters.
    if (!children.empty()) {
        children.front()->gameObject().setActive(false);
    }
    startRoutine("delayappear", delayappear());
}

void selectweap::onTriggerEnter(platform::Collider& other) {
    if (!other.gameObject().compareTag("Player1")) {
        return;
    }
    // A stand that starts before the player's rig has named its hub finds the weapons now.
    if (!bottleobj && !knifeobj) {
        findPupkinWeapons();
    }
    if (bottle && freeHands()) {
        handOver(bottleobj, knifeobj);
    }
    // The hands are tested afresh, so on a stand offering both, a bottle brought out just above
    // keeps the knife from being handed over too.
    if (knife && freeHands()) {
        handOver(knifeobj, bottleobj);
    }
    // The stand has a solid pedestal beside its trigger: the player's body (a trigger itself) enters
    // both in one step, and the stand, gone only at the end of the frame, pays once.
    if (money && !mPaid) {
        mPaid = true;
        platform::World& w = world();
        payCash(w, mPlayer.get(w), cashOfMap(w));
        w.destroy(gameObject());
    }
}

// The sound source and the trigger sphere are switched in opposition: the source is on while the
// stand is away, and the sphere is on only when it can be taken.
void selectweap::setStandReady(bool ready) {
    if (auto* source = gameObject().get<platform::AudioSource>()) {
        source->setEnabled(!ready);
    }
    if (auto* sphere = gameObject().get<platform::SphereCollider>()) {
        sphere->setEnabled(ready);
    }
}

platform::Routine selectweap::delayappear() {
    FPSPlayer* player = mPlayer.get(world());
    if (bottle && player != nullptr) {
        player->peecola = true;
    }
    // Turns the sphere off before the first wait, so walking in again cannot start a second
    // handover meanwhile.
    setStandReady(false);
    co_await platform::seconds(kTakeTime);
    if (!bottle) {
        world().destroy(gameObject());
        co_return;
    }
    // Looked up again rather than reusing the pointer from before the wait, as the player may have
    // gone in those two seconds.
    if (FPSPlayer* p = mPlayer.get(world())) {
        p->peecola = false;
    }
    // Counted from the end of the first wait, so the stand is back after 2 + 180 = 182 seconds.
    co_await platform::seconds(kBottleReturn);
    setStandReady(true);
    const auto& children = transform().children();
    if (!children.empty()) {
        children.front()->gameObject().setActive(true);
    }
}

void selectweap::reflect(platform::TypeBuilder<selectweap>& t) {
    t.field("bottleobj", &selectweap::bottleobj)
        .field("knifeobj", &selectweap::knifeobj)
        .field("bottle", &selectweap::bottle)
        .field("knife", &selectweap::knife)
        .field("money", &selectweap::money);
}

} // namespace game
