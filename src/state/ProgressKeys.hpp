#pragma once
// The persistent progress keys: every key the game stores, by its literal, and the four ways the
// game touches them. Scenes pass information to each other only through these keys; no component
// keeps a copy of one across scenes. A key that was never stored reads 0.

#include "platform/store/KeyStore.hpp"

#include <cstdint>
#include <string_view>

namespace game::keys {

// Level hand-off and modes.
inline constexpr std::string_view Map = "Map";           // 0..5: park, housefirst, house1, super, gym, mansion
inline constexpr std::string_view Level = "Level";       // 1..60 in story mode, counts on past 60
inline constexpr std::string_view FreeMode = "FREEMODE"; // flag: a free-mode level (10, 20, ..., 60) runs
inline constexpr std::string_view NonStopMode = "NonStopMode";
inline constexpr std::string_view SurvivalMode = "SurvivalMode";
inline constexpr std::string_view EndLevel = "EndLevel"; // 1 once the running level has ended
inline constexpr std::string_view ExitMenu = "ExitMenu"; // 1: the loading screen returns to the menu

// Gold.
inline constexpr std::string_view Gold = "Gold";           // shop balance; during a level its target
inline constexpr std::string_view GoldLevel = "GoldLevel"; // gold collected in the running level

// Progress.
inline constexpr std::string_view LevelUnlock = "LevelUnlock"; // highest open story level, 1..61
inline constexpr std::string_view FirstRun = "FirstRun";

// Enemy options and their survival overrides.
inline constexpr std::string_view Easy = "Easy";
inline constexpr std::string_view Robot = "Robot";
inline constexpr std::string_view Vorna = "Vorna";
inline constexpr std::string_view Easy1 = "Easy1";
inline constexpr std::string_view Robot1 = "Robot1";
inline constexpr std::string_view Vorna1 = "Vorna1";
inline constexpr std::string_view Vornanumber = "Vornanumber";
inline constexpr std::string_view Vornainitwave = "Vornainitwave";

// Loadout.
inline constexpr std::string_view Weapon = "Weapon";   // primary: 0 none, 2..7
inline constexpr std::string_view Weapon2 = "Weapon2"; // secondary: 1, 8, 9, 10, 13

// Purchases (1 once bought).
inline constexpr std::string_view Shotgun = "Shotgun";
inline constexpr std::string_view MP5 = "MP5";
inline constexpr std::string_view AK47 = "AK47";
inline constexpr std::string_view M4 = "M4";
inline constexpr std::string_view Sniper = "Sniper";
inline constexpr std::string_view Bow = "Bow";
inline constexpr std::string_view Katana = "Katana";
inline constexpr std::string_view Grenade = "Grenade";
inline constexpr std::string_view Shield = "Shield";
inline constexpr std::string_view Soldier = "Soldier";

// Upgrades: bonuses added to a weapon's configured ammunition or damage.
inline constexpr std::string_view M1911Ammo = "M1911Ammo";
inline constexpr std::string_view M1911Damage = "M1911Damage";
inline constexpr std::string_view ShotgunAmmo = "ShotgunAmmo";
inline constexpr std::string_view ShotgunDamage = "ShotgunDamage";
inline constexpr std::string_view MP5Ammo = "MP5Ammo";
inline constexpr std::string_view MP5Damage = "MP5Damage";
inline constexpr std::string_view AK47Ammo = "AK47Ammo";
inline constexpr std::string_view AK47Damage = "AK47Damage";
inline constexpr std::string_view M4Ammo = "M4Ammo";
inline constexpr std::string_view M4Damage = "M4Damage";
inline constexpr std::string_view SniperAmmo = "SniperAmmo";
inline constexpr std::string_view SniperDamage = "SniperDamage";
inline constexpr std::string_view KnifeDamage = "KnifeDamage";
inline constexpr std::string_view BowAmmo = "BowAmmo";
inline constexpr std::string_view BowDamage = "BowDamage";
inline constexpr std::string_view KatanaDamage = "KatanaDamage";
inline constexpr std::string_view GrenadeAmmo = "GrenadeAmmo";
inline constexpr std::string_view GrenadeDamage = "GrenadeDamage";
inline constexpr std::string_view ShieldDamage = "ShieldDamage";

// Everything else.
inline constexpr std::string_view Touch = "touch";       // 1 once the rate button was pressed
inline constexpr std::string_view Touchses = "touchses"; // menu starts since the last rate prompt, 1..26
inline constexpr std::string_view Tocar = "tocar";       // map choices, 0..10
inline constexpr std::string_view Kid = "Kid";
inline constexpr std::string_view Page = "Page";
inline constexpr std::string_view Vexlin = "Vexlin";
inline constexpr std::string_view MusicTrack = "MusicTrack"; // 0..3
inline constexpr std::string_view PupkinMode = "PupkinMode";

} // namespace game::keys

namespace game {

inline std::int32_t readKey(const platform::KeyStore& store, std::string_view key) {
    return store.getInt(key);
}
inline void storeKey(platform::KeyStore& store, std::string_view key, std::int32_t value) {
    store.setInt(key, value);
}
/// A flag is on only when it holds 1: toggling stores 1 unless the key held 1, then 0.
void toggleKey(platform::KeyStore& store, std::string_view key);
/// Stores key + amount, clamped to the int32 range (stored keys are outside input).
void addToKey(platform::KeyStore& store, std::string_view key, std::int32_t amount);
inline bool flagOn(const platform::KeyStore& store, std::string_view key) {
    return store.getInt(key) == 1;
}

} // namespace game
