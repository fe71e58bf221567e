/*
 * Differs from the plain pop-up in its label: booking 100 through bookPopup shows "HEADSHOT" with
 * "+100" on the line below.
 */
#include "level/Scoreheadshot.hpp"

#include "level/ScoreBooking.hpp"
#include "platform/data/Reflect.hpp"

#include <fmt/format.h>

namespace game {

void Scoreheadshot::onEnable() {
    bookPopup(*this, score, weapon, fmt::format("HEADSHOT \n +{}", score));
}

void Scoreheadshot::reflect(platform::TypeBuilder<Scoreheadshot>& t) {
    t.field("score", &Scoreheadshot::score).field("weapon", &Scoreheadshot::weapon);
}

} // namespace game
