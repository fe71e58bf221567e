/*
 * Runs a one-time prize draw when the player enters the trigger. onTriggerEnter latches enter,
 * picks the number of spins and starts the prize routine. The routine cycles the icons through
 * showOnly while counting i down, then calls release, which frees one prize and destroys the box.
 * The minigun and rpg objects serve as both icon and prize, so their tag and the state of their
 * pick-up component tell the two roles apart.
 */
#include "level/Ammopickupmore.hpp"

#include "kit/WeaponPickupItem.hpp"
#include "platform/anim/Animation.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/scene/World.hpp"
#include "state/ProgressKeys.hpp"

namespace game {

namespace {

constexpr float kIconTime = 0.2F;
constexpr int kVornaLimit = 4;

void setShown(const platform::Handle<platform::GameObject>& object, bool shown) {
    if (platform::GameObject* o = object.get()) {
        o->setActive(shown);
    }
}

// The prize stays in the level without its box.
void detach(const platform::Handle<platform::GameObject>& object) {
    if (platform::GameObject* o = object.get()) {
        o->transform().setParent(nullptr, true);
    }
}

// A weapon prize: shown, usable and out of the box. Its pick-up only works from now on.
void releaseWeapon(const platform::Handle<platform::GameObject>& object) {
    platform::GameObject* o = object.get();
    if (o == nullptr) {
        return;
    }
    o->setActive(true);
    o->setTag("Usable");
    // PickUpItem ignores the use action while this component is disabled.
    if (auto* pickup = o->get<kit::WeaponPickupItem>()) {
        pickup->setEnabled(true);
    }
    detach(object);
}

} // namespace

// A count of 4 still passes and 5 does not; either one of the two switches is enough.
bool Ammopickupmore::vornaMayAppear(const platform::KeyStore& store) {
    return readKey(store, keys::Vornanumber) <= kVornaLimit &&
           (readKey(store, keys::Vorna1) == 1 || readKey(store, keys::Vorna) == 1);
}

void Ammopickupmore::onTriggerEnter(platform::Collider& other) {
    if (enter || !other.gameObject().compareTag("Player")) {
        return;
    }
    enter = true;
    i = world().random().rangeInclusive(5, 9);
    if (auto* source = gameObject().get<platform::AudioSource>()) {
        source->setEnabled(true);
    }
    if (auto* animation = gameObject().get<platform::Animation>()) {
        animation->play("boxopen");
    }
    startRoutine("prize", prize());
}

void Ammopickupmore::showOnly(const platform::Handle<platform::GameObject>& shown) {
    // Icons are compared by the address of the handle, so pass the member itself: a copy of
    // minigun or rpg would also miss the untagging below. showOnly({}) matches none and hides all
    // four.
    for (const auto* icon : {&minigun, &rpg, &vornaicon, &zombieicon}) {
        if (icon != &shown) {
            setShown(*icon, false);
        }
    }
    setShown(shown, true);
    // A weapon shown as an icon is not a prize yet: its pick-up tags itself usable when it wakes.
    if (platform::GameObject* o = shown.get(); o != nullptr && (&shown == &minigun || &shown == &rpg)) {
        o->setTag("Untagged");
    }
}

platform::Routine Ammopickupmore::prize() {
    // One spin per pass; the pass that finds no spin left gives the prize.
    while (i > 0) {
        // The wait comes before each icon, so a pass lasts 0.6 s, or 0.8 s with Vorna; five passes
        // without her take 3 s.
        co_await platform::seconds(kIconTime);
        showOnly(minigun);
        co_await platform::seconds(kIconTime);
        showOnly(rpg);
        co_await platform::seconds(kIconTime);
        if (vornaMayAppear(world().store())) {
            showOnly(vornaicon);
            co_await platform::seconds(kIconTime);
        }
        showOnly(zombieicon);
        --i;
    }
    release(world().random().rangeInclusive(1, 4));
}

void Ammopickupmore::release(int draw) {
    // Asked again because the store may have changed during the spin. A refused 3 becomes 1, so
    // without Vorna the minigun holds two of the four draws.
    if (draw == 3 && !vornaMayAppear(world().store())) {
        draw = 1;
    }
    switch (draw) {
    case 1:
        // The order matters: showOnly sets the tag to Untagged, and releaseWeapon then sets it to
        // Usable.
        showOnly(minigun);
        releaseWeapon(minigun);
        break;
    case 2:
        showOnly(rpg);
        releaseWeapon(rpg);
        break;
    case 3:
        showOnly({});
        setShown(vorna, true);
        detach(vorna);
        break;
    default:
        showOnly({});
        setShown(zombie, true);
        detach(zombie);
        break;
    }
    // Comes last, once the prize has been detached from the box.
    world().destroy(gameObject());
}

void Ammopickupmore::reflect(platform::TypeBuilder<Ammopickupmore>& t) {
    t.field("enter", &Ammopickupmore::enter)
        .field("i", &Ammopickupmore::i)
        .field("vornaicon", &Ammopickupmore::vornaicon)
        .field("zombieicon", &Ammopickupmore::zombieicon)
        .field("minigun", &Ammopickupmore::minigun)
        .field("rpg", &Ammopickupmore::rpg)
        .field("vorna", &Ammopickupmore::vorna)
        .field("zombie", &Ammopickupmore::zombie);
}

} // namespace game
