/*
 * Keeps the table of weapons and moves the player from one to another. Requests from input,
 * pick-ups and scripts pass through selectWeapon(), which starts the "draw" routine; that routine
 * puts the old object away, enables the new one and tells the player's hub. The off-hand grenade
 * throw is a second routine that runs the same draw twice, out and back. Two numbers carry the
 * state: currentWeaponNumber is the weapon in hand, mTargetWeapon the one being drawn, and they
 * differ while the old weapon is being put away. start() must fill the slot and player caches
 * before update() can act on input.
 */
#include "kit/WeaponInventory.hpp"

#include "kit/AmmoReadout.hpp"
#include "kit/InputMapper.hpp"
#include "kit/PlayerLink.hpp"
#include "kit/WeaponLink.hpp"
#include "kit/WeaponPickupItem.hpp"

#include "platform/core/Log.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"

#include <fmt/format.h>

namespace kit {

using platform::GameObject;

// The caches come first because every look-up below reads them. All weapon objects are then
// switched off, so that the draw at the end enables only the chosen one.
void WeaponInventory::start() {
    cacheSlots();
    cacheLinks();
    if (GameObject* prototype = ammoReadoutTemplate.get(); prototype != nullptr && !ammoReadoutObj) {
        ammoReadoutObj = &world().instantiate(*prototype);
    }
    // Every weapon waits, put away, until it is drawn.
    for (const Slot& slot : mSlots) {
        if (GameObject* o = slot.object.get()) {
            o->setActive(false);
        }
    }
    currentWeaponNumber = 0;
    mTargetWeapon = 0;
    totalWeapons = countWeapons();
    const WeaponLink* first = weapon(firstWeapon);
    // An unowned firstWeapon falls back to the lowest owned number: with firstWeapon 3 not owned,
    // and 2 and 5 owned, weapon 2 is drawn.
    int initial = first != nullptr && first->haveWeapon ? firstWeapon : 0;
    if (initial == 0) {
        for (int n = 0; n < static_cast<int>(mSlots.size()); ++n) {
            if (const WeaponLink* w = weapon(n); w != nullptr && w->haveWeapon) {
                initial = n;
                break;
            }
        }
    }
    if (weapon(initial) != nullptr && weapon(initial)->haveWeapon) {
        selectWeapon(initial);
    }
}

// Empty entries get a slot too, so that the index stays equal to the weapon number. Once mCached
// is set, look-ups use mSlots, and later changes to weaponOrder have no effect on them until this
// runs again.
void WeaponInventory::cacheSlots() {
    mSlots.clear();
    mSlots.reserve(weaponOrder.size());
    for (const auto& h : weaponOrder) {
        Slot s;
        s.object = h;
        if (GameObject* o = h.get()) {
            s.weapon = o->get<WeaponLink>();
            if (!s.weapon) {
                platform::log::warning("WeaponInventory on {}: weapon entry {} ({}) has no weapon component",
                                       gameObject().name(), mSlots.size(), o->name());
            }
        }
        mSlots.push_back(s);
    }
    mCached = true;
}

// A playerObj that is set wins, even when it carries no PlayerLink. Otherwise the link is looked
// for in the rig's parents, then in the whole world, and its object becomes the player.
void WeaponInventory::cacheLinks() {
    GameObject* playerObject = playerObj.get();
    PlayerLink* link = playerObject != nullptr ? playerObject->get<PlayerLink>() : nullptr;
    if (playerObject == nullptr) {
        link = gameObject().getInParent<PlayerLink>();
        if (link == nullptr) {
            link = world().findObjectOfType<PlayerLink>();
        }
        playerObject = link != nullptr ? &link->gameObject() : nullptr;
    }
    mPlayer = playerObject;
    mPlayerLink = link;
    mInput = playerObject != nullptr ? playerObject->get<InputMapper>() : nullptr;
}

void WeaponInventory::update() {
    totalWeapons = countWeapons();
    InputMapper* input = mInput.get();
    if (input == nullptr) {
        return;
    }
    input->refresh();
    // Only the change from released to held counts as a press. The last state is stored before the
    // early return below, so a button kept down through a whole throw does not start another one
    // when it ends.
    const bool grenadePressed = input->grenadeHold && !mLastGrenadeHold;
    mLastGrenadeHold = input->grenadeHold;
    if (offhandThrowActive) {
        return;
    }
    if (input->selectWeapon > 0) {
        selectWeapon(input->selectWeapon);
    } else if (input->nextWeaponPress) {
        cycleWeapon(1);
    } else if (input->previousWeaponPress) {
        cycleWeapon(-1);
    }
    // A throw needs a grenade that is owned, has ammo in reserve and is not already the target,
    // and it waits for a running weapon change to finish.
    if (grenadePressed && grenadeWeapon > 0 && !switching && mTargetWeapon != grenadeWeapon) {
        if (const WeaponLink* g = weapon(grenadeWeapon); g != nullptr && g->haveWeapon && g->ammo > 0) {
            startRoutine("offhandThrow", offhandThrow());
        }
    }
}

// Before start() has filled the slots, the number is looked up in weaponOrder directly, so callers
// get an answer at any time.
GameObject* WeaponInventory::weaponObject(int number) const {
    if (!mCached) {
        if (number < 0 || number >= static_cast<int>(weaponOrder.size())) {
            return nullptr;
        }
        return weaponOrder[static_cast<std::size_t>(number)].get();
    }
    if (number < 0 || number >= static_cast<int>(mSlots.size())) {
        return nullptr;
    }
    return mSlots[static_cast<std::size_t>(number)].object.get();
}

WeaponLink* WeaponInventory::weapon(int number) const {
    GameObject* o = weaponObject(number);
    if (o == nullptr) {
        return nullptr;
    }
    // weaponObject() has already refused numbers out of range, so the index is valid here.
    return mCached ? mSlots[static_cast<std::size_t>(number)].weapon.get() : o->get<WeaponLink>();
}

WeaponLink* WeaponInventory::currentWeapon() const {
    return weapon(currentWeaponNumber);
}

int WeaponInventory::countWeapons() const {
    int count = 0;
    const int n = mCached ? static_cast<int>(mSlots.size()) : static_cast<int>(weaponOrder.size());
    for (int i = 0; i < n; ++i) {
        if (const WeaponLink* w = weapon(i); w != nullptr && w->haveWeapon && w->addsToTotalWeaps) {
            ++count;
        }
    }
    return count;
}

// Compares with the target rather than the weapon in hand, so repeated presses do not restart the
// wait. Changing from 1 to 2, another request for 2 is refused, while a request for 1 replaces the
// draw and keeps weapon 1 up. True means that the draw has started, not that it is finished.
bool WeaponInventory::selectWeapon(int number) {
    const WeaponLink* w = weapon(number);
    if (w == nullptr || !w->haveWeapon || number == mTargetWeapon) {
        return false;
    }
    stopRoutine("draw");
    startRoutine("draw", drawWeapon(number));
    return true;
}

int WeaponInventory::slotOf(const GameObject& object) const {
    const int n = mCached ? static_cast<int>(mSlots.size()) : static_cast<int>(weaponOrder.size());
    for (int i = 0; i < n; ++i) {
        if (weaponObject(i) == &object) {
            return i;
        }
    }
    return -1;
}

int WeaponInventory::nextCycleWeapon(int from, int direction) const {
    const int n = mCached ? static_cast<int>(mSlots.size()) : static_cast<int>(weaponOrder.size());
    if (n == 0 || direction == 0) {
        return 0;
    }
    const int step = direction > 0 ? 1 : -1;
    for (int i = 1; i < n; ++i) {
        // The remainder of a negative number is negative in C++, hence the added n: from 0 with
        // step -1 and four slots, -1 becomes 3. The loop stops short of n steps, so the starting
        // weapon is not offered again.
        const int candidate = (((from + step * i) % n) + n) % n;
        if (const WeaponLink* w = weapon(candidate); w != nullptr && w->haveWeapon && w->cycleSelect) {
            return candidate;
        }
    }
    return 0;
}

bool WeaponInventory::cycleWeapon(int direction) {
    const int next = nextCycleWeapon(mTargetWeapon, direction);
    return next != 0 && selectWeapon(next);
}

// Runs under the name "draw", so that a newer selection can stop it during the wait. Until that
// wait ends currentWeaponNumber still names the old weapon, which lets the replacing routine put
// the right object away.
platform::Routine WeaponInventory::drawWeapon(int number) {
    switching = true;
    mTargetWeapon = number;
    if (GameObject* old = weaponObject(currentWeaponNumber); old != nullptr && currentWeaponNumber != number) {
        // An old weapon that is already switched off needs no time to be put away.
        if (old->activeSelf()) {
            co_await platform::seconds(switchTime);
        }
        // The wait may have outlived the old weapon: look it up again.
        if (GameObject* stillThere = weaponObject(currentWeaponNumber)) {
            stillThere->setActive(false);
        }
    }
    GameObject* next = weaponObject(number);
    WeaponLink* w = weapon(number);
    // The new weapon may have gone during the wait too. The inventory then falls back to number 0
    // and the hub is told that no weapon is in hand.
    if (next == nullptr || w == nullptr) {
        currentWeaponNumber = 0;
        mTargetWeapon = 0;
        if (PlayerLink* p = player()) {
            p->setCurrentWeapon(nullptr);
        }
        switching = false;
        co_return;
    }
    currentWeaponNumber = number;
    next->setActive(true);
    if (PlayerLink* p = player()) {
        p->setCurrentWeapon(w);
    }
    // Comes after the object is enabled and the hub knows the weapon; switching stays set until
    // this returns.
    w->InitializeWeapon();
    switching = false;
}

// Remembers the weapon to go back to, draws the grenade, waits for the throw and draws the old
// weapon again. offhandThrowActive stays set throughout, which keeps update() from selecting or
// cycling weapons in the meantime.
platform::Routine WeaponInventory::offhandThrow() {
    const int back = mTargetWeapon;
    offhandThrowActive = true;
    grenadeThrown = false;
    pullGrenadeState = true;
    displayingGrenade = true;
    stopRoutine("draw");
    co_await startRoutine("draw", drawWeapon(grenadeWeapon));
    displayingGrenade = false;
    const float started = world().clock().time();
    // Ends when the grenade has left the hand, when the throw is called off, when another weapon
    // is in hand, or on timeout: started at 12 s with the default 5 s, it gives up at 17 s.
    while (!grenadeThrown && offhandThrowActive && currentWeaponNumber == grenadeWeapon &&
           world().clock().time() < started + offhandThrowTimeout) {
        co_await platform::nextFrame();
    }
    pullGrenadeState = false;
    if (WeaponLink* previous = weapon(back); previous != nullptr && previous->haveWeapon && back != grenadeWeapon) {
        // Set before the draw, so that the weapon can already see it in InitializeWeapon().
        previous->isOffhandThrow = true;
        co_await startRoutine("draw", drawWeapon(back));
    }
    grenadeThrown = false;
    offhandThrowActive = false;
}

bool WeaponInventory::give(int number) {
    WeaponLink* w = weapon(number);
    if (w == nullptr || w->haveWeapon) {
        return false;
    }
    // Counted afresh, because ownership may have changed since update() last did so and
    // inventoryFull() reads the stored total.
    totalWeapons = countWeapons();
    // With maxWeapons 2 and two counting weapons owned, a third takes the place of the one in
    // hand. A weapon that does not count skips the swap, and one in hand that does not count
    // cannot make room, so the gift is refused.
    if (w->addsToTotalWeaps && inventoryFull()) {
        // Swap: the weapon in hand makes room (and is left on the ground when it can be).
        WeaponLink* held = currentWeapon();
        const int heldNumber = currentWeaponNumber;
        if (held == nullptr || !held->addsToTotalWeaps || heldNumber == number) {
            return false;
        }
        held->haveWeapon = false;
        if (held->droppable && !held->dropWillDupe) {
            dropAsPickup(heldNumber);
        }
    }
    w->haveWeapon = true;
    totalWeapons = countWeapons();
    selectWeapon(number);
    return true;
}

// Without a template nothing is put on the ground. The pick-up gets the weapon's number, so that
// it stands for the weapon just given up.
void WeaponInventory::dropAsPickup(int number) {
    GameObject* prototype = dropTemplate.get();
    if (prototype == nullptr) {
        return;
    }
    const platform::Transform& rig = transform();
    const platform::Vec3 at = rig.position() + rig.forward() * dropDistance;
    GameObject& drop = world().instantiate(*prototype, at, rig.rotation());
    if (auto* item = drop.getInChildren<WeaponPickupItem>(true)) {
        item->weaponNumber = number;
    }
}

void WeaponInventory::CancelWeaponPull() {
    pullGrenadeState = false;
    if (WeaponLink* w = currentWeapon()) {
        w->CancelWeaponPull();
    }
}

AmmoReadout* WeaponInventory::ammoReadout() const {
    GameObject* o = ammoReadoutObj.get();
    return o != nullptr ? o->get<AmmoReadout>() : nullptr;
}

PlayerLink* WeaponInventory::player() const {
    return mPlayerLink.get();
}

void WeaponInventory::reflect(platform::TypeBuilder<WeaponInventory>& t) {
    t.field("weaponOrder", &WeaponInventory::weaponOrder)
        .field("playerObj", &WeaponInventory::playerObj)
        .field("firstWeapon", &WeaponInventory::firstWeapon)
        .field("currentWeaponNumber", &WeaponInventory::currentWeaponNumber)
        .field("switching", &WeaponInventory::switching)
        .field("switchTime", &WeaponInventory::switchTime)
        .field("maxWeapons", &WeaponInventory::maxWeapons)
        .field("totalWeapons", &WeaponInventory::totalWeapons)
        .field("grenadeWeapon", &WeaponInventory::grenadeWeapon)
        .field("pullGrenadeState", &WeaponInventory::pullGrenadeState)
        .field("grenadeThrown", &WeaponInventory::grenadeThrown)
        .field("offhandThrowActive", &WeaponInventory::offhandThrowActive)
        .field("displayingGrenade", &WeaponInventory::displayingGrenade)
        .field("offhandThrowTimeout", &WeaponInventory::offhandThrowTimeout)
        .field("sprintSwitchTime", &WeaponInventory::sprintSwitchTime)
        .field("ammoReadoutTemplate", &WeaponInventory::ammoReadoutTemplate)
        .field("ammoReadoutObj", &WeaponInventory::ammoReadoutObj)
        .field("shadeColor", &WeaponInventory::shadeColor)
        .field("sunLightObj", &WeaponInventory::sunLightObj)
        .field("waterMuzzleFlashColor", &WeaponInventory::waterMuzzleFlashColor)
        .field("dropTemplate", &WeaponInventory::dropTemplate)
        .field("dropDistance", &WeaponInventory::dropDistance);
    t.operation("CancelWeaponPull", &WeaponInventory::CancelWeaponPull);
    t.operation("SelectWeapon", &WeaponInventory::SelectWeapon);
}

std::string WeaponInventory::validate() const {
    if (maxWeapons < 1) {
        return fmt::format("maxWeapons: expected at least 1, got {}", maxWeapons);
    }
    if (switchTime < 0.0F) {
        return fmt::format("switchTime: expected 0 or more seconds, got {}", switchTime);
    }
    if (grenadeWeapon < 0) {
        return fmt::format("grenadeWeapon: expected 0 (none) or a weapon number, got {}", grenadeWeapon);
    }
    return {};
}

} // namespace kit
