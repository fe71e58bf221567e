#pragma once
// The player's weapons: the order list (index = weapon number), the weapon in hand, selection by
// number and by cycling, the drawing routine, giving weapons from pick-ups, and the grenade and
// off-hand throw state the weapons share. Lives on the weapon-rig object.

#include "platform/core/Math.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

#include <string>
#include <vector>

namespace platform {
template <typename T>
class TypeBuilder;
class GameObject;
class Transform;
} // namespace platform

namespace kit {

class WeaponLink;
class PlayerLink;
class InputMapper;
class AmmoReadout;

class WeaponInventory : public platform::Behaviour {
public:
    /// Weapon objects by weapon number; entry 0 may be empty. Every look-up is checked.
    std::vector<platform::Handle<platform::GameObject>> weaponOrder;
    /// The player object (its PlayerLink and InputMapper); found above the rig when not set.
    platform::Handle<platform::GameObject> playerObj;
    /// The weapon number drawn at start (the first owned one when that is not owned).
    int firstWeapon = 1;
    /// Weapon number of the weapon in hand (0: none).
    int currentWeaponNumber = 0;
    /// A weapon change is in progress (from the selection until the new weapon is drawn).
    bool switching = false;
    /// Seconds the old weapon takes to be put away.
    float switchTime = 0.25F;
    /// How many counting weapons the player may carry, and how many are carried now.
    int maxWeapons = 10;
    int totalWeapons = 0;
    /// Weapon number of the hand grenade (0: none).
    int grenadeWeapon = 0;
    /// The grenade button pulls the grenade's pin; the weapon clears it when the button is let go.
    bool pullGrenadeState = false;
    /// Set by the grenade weapon when an off-hand grenade has left the hand.
    bool grenadeThrown = false;
    /// An off-hand throw is running: the grenade is drawn over the weapon in hand and thrown.
    bool offhandThrowActive = false;
    /// The grenade is being brought up for an off-hand throw (no pulls until it is up).
    bool displayingGrenade = false;
    /// Seconds an off-hand throw waits for the grenade to leave the hand before giving up.
    float offhandThrowTimeout = 5.0F;
    /// Time of the last sprint-pose change (written by the weapons).
    float sprintSwitchTime = 0.0F;
    /// Template of the ammunition read-out, made at start; the made object is kept below.
    platform::TemplateRef ammoReadoutTemplate;
    platform::Handle<platform::GameObject> ammoReadoutObj;
    platform::Color shadeColor{0.0F, 0.0F, 0.0F, 0.0F};
    platform::Handle<platform::Transform> sunLightObj;
    platform::Color waterMuzzleFlashColor{0.4F, 0.6F, 1.0F, 1.0F};
    /// Template of the pick-up left when a weapon is swapped out of a full inventory.
    platform::TemplateRef dropTemplate;
    /// Metres in front of the rig where a swapped-out weapon is dropped.
    float dropDistance = 1.0F;

    void start() override;
    void update() override;

    /// The weapon in hand, or null.
    WeaponLink* currentWeapon() const;
    /// The weapon with this number, or null (out of range, empty entry, no weapon component).
    WeaponLink* weapon(int number) const;
    platform::GameObject* weaponObject(int number) const;
    /// Counting weapons owned now.
    int countWeapons() const;
    bool inventoryFull() const { return totalWeapons >= maxWeapons; }
    /// Draws the weapon with this number when it is owned and not already in hand (or coming).
    bool selectWeapon(int number);
    /// The slot holding OBJECT, or -1 when it is in none.
    int slotOf(const platform::GameObject& object) const;
    /// selectWeapon for scripts (`call WeaponInventory.SelectWeapon 7`).
    void SelectWeapon(int number) { selectWeapon(number); }
    /// Draws the next (+1) or previous (-1) owned weapon taking part in cycling.
    bool cycleWeapon(int direction);
    /// The weapon number cycling would draw from `from` (0: none).
    int nextCycleWeapon(int from, int direction) const;
    /// Gives the weapon (a pick-up): marks it owned and draws it. With a full inventory the
    /// weapon in hand is swapped out (dropped as a pick-up when droppable). False when the number
    /// names no weapon, it is owned already, or nothing can be swapped out.
    bool give(int number);
    /// Abandons a pull in progress: the grenade pull and the weapon in hand's own.
    void CancelWeaponPull();
    /// The AmmoReadout of the read-out instance, or null.
    AmmoReadout* ammoReadout() const;
    PlayerLink* player() const;

    static void reflect(platform::TypeBuilder<WeaponInventory>& t);
    std::string validate() const;

private:
    struct Slot {
        platform::Handle<platform::GameObject> object;
        platform::Handle<WeaponLink> weapon;
    };
    void cacheSlots();
    void cacheLinks();
    platform::Routine drawWeapon(int number);
    platform::Routine offhandThrow();
    void dropAsPickup(int number);

    std::vector<Slot> mSlots;
    platform::Handle<platform::GameObject> mPlayer;
    platform::Handle<PlayerLink> mPlayerLink;
    platform::Handle<InputMapper> mInput;
    /// The number being drawn (the weapon in hand when no change runs).
    int mTargetWeapon = 0;
    bool mLastGrenadeHold = false;
    bool mCached = false;
};

} // namespace kit
