/*
 * Runs a level from the weapon hand-out to its end, keeping its state in integer keys of the
 * world's store. awake() turns the chosen weapon keys into flags, ammunition and damage on the
 * weapon objects; start() resets the level's keys and derives the target and clock from the level
 * number. update() then counts down, compares GoldLevel with Gold and writes EndLevel when the
 * level is lost or won. It reads that key again after steps that may have written it, so their
 * order matters, and mEnded remembers an end after the key is cleared.
 */
#include "level/DinosaurCount.hpp"

#include "kit/WeaponInventory.hpp"
#include "kit/WeaponLink.hpp"
#include "menus/MenuFlow.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/TextAccess.hpp"
#include "player/FPSPlayer.hpp"
#include "state/LevelText.hpp"
#include "state/ProgressKeys.hpp"
#include "state/ScreenReadout.hpp"
#include "weapons/WeaponBehavior.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

namespace game {

namespace {

// Narrows a 64-bit result by holding it at the limits of 32 bits instead of wrapping: 2147483647
// plus 10 stays 2147483647. Callers must widen an operand before they add or multiply, or the
// overflow happens before this is reached.
std::int32_t saturate(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

/// Adds a bought bonus to a weapon's configured damage.
void addDamage(platform::GameObject& weapon, std::int32_t bonus) {
    if (auto* w = weapon.get<WeaponBehavior>()) {
        // The bonus goes on top of the value already there, so running the hand-out twice on the
        // same object would add it twice.
        w->damage = saturate(static_cast<std::int64_t>(w->damage) + bonus);
    }
}

/// Hands out a weapon: `haveWeapon`, plus the bought ammunition and damage (a missing object or
/// one without a weapon component is skipped).
void give(const platform::KeyStore& store, const platform::Handle<platform::GameObject>& object,
          std::optional<std::string_view> ammoKey, std::string_view damageKey) {
    platform::GameObject* o = object.get();
    kit::WeaponLink* weapon = o != nullptr ? o->get<kit::WeaponLink>() : nullptr;
    if (weapon == nullptr) {
        return;
    }
    weapon->haveWeapon = true;
    // Knife, katana and shield pass no key here, which leaves their ammunition as it was
    // configured.
    if (ammoKey) {
        weapon->ammo = saturate(static_cast<std::int64_t>(weapon->ammo) + readKey(store, *ammoKey));
    }
    addDamage(*o, readKey(store, damageKey));
}

/// The chosen gun is the one in hand when the level starts: its inventory draws it first (the rig
/// otherwise draws its own first weapon, the pistol, and without it the bare fists).
void drawFirst(const platform::Handle<platform::GameObject>& object) {
    const platform::GameObject* o = object.get();
    auto* inventory = o != nullptr ? o->getInParent<kit::WeaponInventory>() : nullptr;
    if (inventory == nullptr) {
        return;
    }
    // A slot of zero or below leaves the inventory's own first weapon in place.
    if (const int slot = inventory->slotOf(*o); slot > 0) {
        inventory->firstWeapon = slot;
    }
}

// Sets only the flag: unlike give(), it adds no bought ammunition or damage. A dead handle or an
// object without a WeaponLink is passed over.
void haveWeapon(const platform::Handle<platform::GameObject>& object) {
    platform::GameObject* o = object.get();
    if (kit::WeaponLink* weapon = o != nullptr ? o->get<kit::WeaponLink>() : nullptr) {
        weapon->haveWeapon = true;
    }
}

} // namespace

void DinosaurCount::awake() {
    giveWeapons();
}

// Two keys are handled one after the other: Weapon picks the main gun and Weapon2 the second item.
// Only the main gun is passed to drawFirst(), so a bow or katana is handed out but never made the
// first weapon here.
void DinosaurCount::giveWeapons() {
    const platform::KeyStore& store = world().store();
    // Points at one of this object's own handles, so nothing is copied; it stays null when the key
    // names no gun in the list.
    const platform::Handle<platform::GameObject>* gun = nullptr;
    switch (readKey(store, keys::Weapon)) {
    case 2:
        give(store, M1911, keys::M1911Ammo, keys::M1911Damage);
        gun = &M1911;
        break;
    case 3:
        give(store, Shotgun, keys::ShotgunAmmo, keys::ShotgunDamage);
        gun = &Shotgun;
        break;
    case 4:
        give(store, MP5, keys::MP5Ammo, keys::MP5Damage);
        gun = &MP5;
        break;
    case 5:
        give(store, AK47, keys::AK47Ammo, keys::AK47Damage);
        gun = &AK47;
        break;
    case 6:
        give(store, MP4, keys::M4Ammo, keys::M4Damage);
        gun = &MP4;
        break;
    case 7:
        give(store, Sniper, keys::SniperAmmo, keys::SniperDamage);
        gun = &Sniper;
        break;
    default:
        break;
    }
    if (gun != nullptr) {
        drawFirst(*gun);
    }
    switch (readKey(store, keys::Weapon2)) {
    case 1:
        give(store, Knife, std::nullopt, keys::KnifeDamage);
        break;
    case 8:
        give(store, Bow, keys::BowAmmo, keys::BowDamage);
        break;
    case 9:
        give(store, Katana, std::nullopt, keys::KatanaDamage);
        break;
    case 10:
        give(store, FragGrenade, keys::GrenadeAmmo, keys::GrenadeDamage);
        break;
    case 13:
        give(store, Shield, std::nullopt, keys::ShieldDamage);
        break;
    default:
        // The two fallback weapons need both conditions: Weapon2 matches no case above and Weapon
        // is 0. With Weapon 0 and Weapon2 8 the player gets the bow alone.
        if (readKey(store, keys::Weapon) == 0) {
            haveWeapon(pupkinweapon);
            haveWeapon(pupkinweapon2);
        }
        break;
    }
}

// The checks run in order of priority: survival wins over non-stop, and a level above 60 reads
// like non-stop even when that key is 0. Only the last form uses the map, for its verb, its day
// number and its closing word.
std::string DinosaurCount::missionTitle(std::int32_t survival, std::int32_t nonStop, std::int32_t level,
                                        std::int32_t map) {
    if (survival == 1) {
        return fmt::format("SMASH ZOMBIES AND ROBOTS \n \n WAVE {}", level);
    }
    if (level > 60 || nonStop == 1) {
        return fmt::format("CONTINUE THE PARTY \n \n DAY {}", level);
    }
    const std::string_view verb = map == 5 ? "TAKE" : "STEAL";
    return fmt::format("{} MONEY AND ESCAPE \n \n DAY {}{}", verb, dayOfMap(level, map), mapWord(map));
}

void DinosaurCount::start() {
    platform::World& w = world();
    platform::KeyStore& store = w.store();
    // These keys live in the store and can still hold the last level's values. Left alone, an old
    // EndLevel of 1 would end this level in its first update, and old gold would count towards the
    // new target.
    storeKey(store, keys::ExitMenu, 0);
    storeKey(store, keys::GoldLevel, 0);
    storeKey(store, keys::EndLevel, 0);
    const std::int32_t level = readKey(store, keys::Level);
    // Level 1 asks for 700 gold in 305 seconds, level 60 for 12500 gold in 600 seconds. The
    // product is taken in 64 bits so that a huge level number is held at the limit.
    storeKey(store, keys::Gold, saturate(static_cast<std::int64_t>(level) * 200 + 500));
    DinoCount = static_cast<float>(level) * 5.0F + 300.0F;
    Map = readKey(store, keys::Map);
    Level = level;
    Weapon = readKey(store, keys::Weapon);
    Weapon2 = readKey(store, keys::Weapon2);
    horizontalOffsetAmt = horizontalOffset;
    verticalOffsetAmt = verticalOffset;
    // A read-out set beforehand is kept; otherwise the one on this object is used.
    if (!guiTextComponent) {
        guiTextComponent = platform::Handle<platform::ScreenText>(gameObject().get<platform::ScreenText>());
    }
    const platform::Screen screen = readoutScreen(w);
    if (platform::ScreenText* text = guiTextComponent.get()) {
        text->setFontSize(platform::fontSizeFor(fontScale, screen));
    }
    oldWidth = static_cast<float>(screen.width);

    if (readKey(store, keys::EndLevel) == 0) {
        const std::int32_t freeMode = readKey(store, keys::FreeMode);
        // A FreeMode value other than 0 or 1 shows no title and leaves the panel untouched.
        if (freeMode == 0) {
            showTitle(missionTitle(readKey(store, keys::SurvivalMode), readKey(store, keys::NonStopMode), level,
                                   readKey(store, keys::Map)));
        } else if (freeMode == 1) {
            showTitle("FREE MODE");
        }
    }
}

// The panel is switched on before its children are looked up, so a panel without the expected text
// child still appears, with its text unchanged.
void DinosaurCount::showTitle(const std::string& title) {
    platform::GameObject* panel = begin.get();
    if (panel == nullptr) {
        return;
    }
    panel->setActive(true);
    const auto& first = panel->transform().children();
    if (first.empty()) {
        return;
    }
    const auto& second = first.front()->children();
    if (!second.empty()) {
        platform::setText(second.front()->gameObject(), title);
    }
}

// The screen is read on each call, so a resized window moves the read-out on the next frame.
void DinosaurCount::layout(platform::Color color) {
    const platform::Screen screen = readoutScreen(world());
    if (platform::ScreenText* text = guiTextComponent.get()) {
        layoutReadout(*text, color, horizontalOffsetAmt, verticalOffsetAmt, fontScale, screen);
    }
    oldWidth = static_cast<float>(screen.width);
}

void DinosaurCount::showClock() {
    // At 125.7 seconds left this gives 2 minutes and 5 seconds, and shown becomes 125. The text is
    // then left alone until the whole second changes.
    const float minutes = std::floor(DinoCount / 60.0F);
    const float seconds = std::floor(DinoCount - minutes * 60.0F);
    const auto shown = static_cast<std::int64_t>(minutes) * 60 + static_cast<std::int64_t>(seconds);
    platform::ScreenText* text = guiTextComponent.get();
    if (text == nullptr || shown == mShownClock) {
        return;
    }
    char clock[24];
    formatClock(DinoCount, clock);
    text->setText(fmt::format("TIME: {}", clock));
    // The starting value -1 and the blanked value -2 are both below zero, so the plate comes on
    // together with the first text written after either.
    if (mShownClock < 0) {
        setShown(clockPlate, true);
    }
    mShownClock = shown;
}

void DinosaurCount::blankClock() {
    // The value -2 marks a clock already blanked, so the text and plate are cleared once while the
    // layout below still runs on each call. It differs from the starting -1, so a clock that has
    // not yet been written is blanked too.
    if (platform::ScreenText* text = guiTextComponent.get(); text != nullptr && mShownClock != -2) {
        text->setText({});
        setShown(clockPlate, false);
        mShownClock = -2;
    }
    layout(textColor);
}

// A missing player counts as alive here but as not at the exit in playerAtExit(). A survival level
// can therefore be won without a player found, while an exit win needs one.
bool DinosaurCount::playerAlive() {
    const FPSPlayer* player = mPlayer.get(world());
    return player == nullptr || player->alive();
}

bool DinosaurCount::playerAtExit() {
    const FPSPlayer* player = mPlayer.get(world());
    return player != nullptr && player->exitbool;
}

// Does not test whether the level may be won; callers check EndLevel and playerAlive() first.
void DinosaurCount::declareWin() {
    platform::KeyStore& store = world().store();
    storeKey(store, keys::EndLevel, 1);
    setShown(win, true);
}

void DinosaurCount::update() {
    platform::KeyStore& store = world().store();
    const float dt = world().clock().deltaTime();
    Timepositive += dt;

    const std::int32_t freeMode = readKey(store, keys::FreeMode);
    const std::int32_t survival = readKey(store, keys::SurvivalMode);
    // Latches the end: once the key has been seen at 1, clearing it later does not start the
    // countdown again.
    mEnded = mEnded || readKey(store, keys::EndLevel) == 1;
    if (!mEnded && readKey(store, keys::EndLevel) == 0 && freeMode == 0 && survival == 0) {
        DinoCount -= dt;
        showClock();
        layout(DinoCount < 30.0F ? platform::Color::red() : textColor);
        // Writing the key here makes the EndLevel test in the exit check below fail, which is how
        // a time-out beats an exit reached in the same frame.
        if (DinoCount <= 0.0F) {
            DinoCount = 0.0F;
            storeKey(store, keys::EndLevel, 1);
            setShown(lose, true);
        }
        if (readKey(store, keys::GoldLevel) >= readKey(store, keys::Gold)) {
            setShown(exitobj, true);
            setShown(exittext, true);
            if (playerAtExit() && readKey(store, keys::EndLevel) == 0 && playerAlive()) {
                const std::int32_t unlocked = readKey(store, keys::LevelUnlock);
                // Only a win on the furthest unlocked level moves progress on. With 5 unlocked,
                // winning level 5 passes (5 < 6), while replaying level 3 does not (5 < 4 is
                // false). The sum is done in 64 bits so that Level + 1 cannot overflow.
                if (static_cast<std::int64_t>(unlocked) < static_cast<std::int64_t>(Level) + 1 && unlocked <= 60 &&
                    readKey(store, keys::NonStopMode) == 0) {
                    addToKey(store, keys::LevelUnlock, 1);
                    const std::int32_t now = readKey(store, keys::LevelUnlock);
                    // Multiples of ten up to 60 are stepped over: 9 goes to 10 and at once to 11,
                    // and 59 ends at 61. From 61 on, the limit of 60 in the test above stops
                    // further unlocking.
                    if (now % 10 == 0 && now >= 10 && now <= 60) {
                        addToKey(store, keys::LevelUnlock, 1);
                    }
                }
                declareWin();
            }
        }
    }
    // Read afresh because the block above may just have ended the level; the value from the top of
    // the frame would leave the clock up for one more frame.
    const std::int32_t endLevel = readKey(store, keys::EndLevel);
    mEnded = mEnded || endLevel == 1;
    if (endLevel == 0 && (freeMode == 1 || survival == 1)) {
        blankClock();
    }
    if (endLevel == 1 || mEnded) {
        blankClock();
    }
    // Survival skips the countdown block, so endLevel is still current here. The win needs no
    // exit, only the target reached.
    if (survival == 1 && !mEnded && endLevel == 0 && readKey(store, keys::GoldLevel) >= readKey(store, keys::Gold) &&
        playerAlive()) {
        declareWin();
    }
}

// Lists the public fields by name, including Timepositive from the base class. The private run
// state (mPlayer, mShownClock, mEnded) is left out.
void DinosaurCount::reflect(platform::TypeBuilder<DinosaurCount>& t) {
    t.field("DinoCount", &DinosaurCount::DinoCount)
        .field("Timepositive", &DinosaurCount::Timepositive)
        .field("Map", &DinosaurCount::Map)
        .field("Level", &DinosaurCount::Level)
        .field("Weapon", &DinosaurCount::Weapon)
        .field("Weapon2", &DinosaurCount::Weapon2)
        .field("qualitylevel", &DinosaurCount::qualitylevel)
        .field("lose", &DinosaurCount::lose)
        .field("win", &DinosaurCount::win)
        .field("begin", &DinosaurCount::begin)
        .field("freemode", &DinosaurCount::freemode)
        .field("Unarmed", &DinosaurCount::Unarmed)
        .field("Flashlight", &DinosaurCount::Flashlight)
        .field("Knife", &DinosaurCount::Knife)
        .field("M1911", &DinosaurCount::M1911)
        .field("Shotgun", &DinosaurCount::Shotgun)
        .field("MP5", &DinosaurCount::MP5)
        .field("AK47", &DinosaurCount::AK47)
        .field("MP4", &DinosaurCount::MP4)
        .field("Sniper", &DinosaurCount::Sniper)
        .field("Katana", &DinosaurCount::Katana)
        .field("Bow", &DinosaurCount::Bow)
        .field("Shield", &DinosaurCount::Shield)
        .field("FragGrenade", &DinosaurCount::FragGrenade)
        .field("FragGrenade2", &DinosaurCount::FragGrenade2)
        .field("FragGrenade3", &DinosaurCount::FragGrenade3)
        .field("Baseball", &DinosaurCount::Baseball)
        .field("Minigun", &DinosaurCount::Minigun)
        .field("Rpg", &DinosaurCount::Rpg)
        .field("pupkinweapon", &DinosaurCount::pupkinweapon)
        .field("pupkinweapon2", &DinosaurCount::pupkinweapon2)
        .field("exitobj", &DinosaurCount::exitobj)
        .field("exittext", &DinosaurCount::exittext)
        .field("clockPlate", &DinosaurCount::clockPlate)
        .field("textColor", &DinosaurCount::textColor)
        .field("horizontalOffset", &DinosaurCount::horizontalOffset)
        .field("verticalOffset", &DinosaurCount::verticalOffset)
        .field("horizontalOffsetAmt", &DinosaurCount::horizontalOffsetAmt)
        .field("verticalOffsetAmt", &DinosaurCount::verticalOffsetAmt)
        .field("fontScale", &DinosaurCount::fontScale)
        .field("guiTextComponent", &DinosaurCount::guiTextComponent)
        .field("oldWidth", &DinosaurCount::oldWidth);
}

} // namespace game
