/*
 * Books its amount at each activation through the shared bookPopup, labelled from the same number:
 * 50 shows "+50".
 */
#include "level/Score.hpp"

#include "level/ScoreBooking.hpp"
#include "platform/data/Reflect.hpp"

#include <fmt/format.h>

namespace game {

void Score::onEnable() {
    bookPopup(*this, score, weapon, fmt::format("+{}", score));
}

void Score::reflect(platform::TypeBuilder<Score>& t) {
    t.field("score", &Score::score).field("weapon", &Score::weapon);
}

} // namespace game
