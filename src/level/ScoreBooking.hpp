#pragma once
// What a score pop-up does each time it becomes active: it turns to the main camera, shows its
// text, gives its amount as ammunition to the primary weapon (capped at 999), adds it to the gold
// collected and to the target, and refreshes the score read-out. The primary weapon is the entry of
// the player's weapon order list that "Weapon" names; an index outside the list or an empty slot
// skips the ammunition and nothing else.

#include <cstdint>
#include <string>

namespace platform {
class Behaviour;
}

namespace game {

/// Books `score` for `popup`, showing `text`; `weapon` receives the stored "Weapon".
void bookPopup(platform::Behaviour& popup, std::int32_t score, std::int32_t& weapon, std::string text);

/// Ammunition at most 999 once a pop-up has added to it.
inline constexpr std::int32_t kPopupAmmoCap = 999;

} // namespace game
