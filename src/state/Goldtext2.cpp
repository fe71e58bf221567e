/*
 * Gathers five stored keys into one Shown value each frame outside free mode, and rebuilds the
 * text only when that value differs from the last one drawn.
 */
#include "state/Goldtext2.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/ScreenText.hpp"
#include "state/LevelText.hpp"
#include "state/ProgressKeys.hpp"

#include <fmt/format.h>

namespace game {

void Goldtext2::update() {
    const platform::KeyStore& store = world().store();
    if (readKey(store, keys::FreeMode) != 0) {
        return;
    }
    takeOffsets();
    const Shown shown{readKey(store, keys::Gold), readKey(store, keys::SurvivalMode), readKey(store, keys::NonStopMode),
                      readKey(store, keys::Level), readKey(store, keys::Map)};
    showText(shown, mShown, mDrawn, [&shown](platform::ScreenText& text) { text.setText(targetText(shown)); });
    layout();
}

// The order of the tests decides: survival wins over non-stop, and both win over the level number.
std::string Goldtext2::targetText(const Shown& k) {
    if (k.survival == 1) {
        return fmt::format("Target Score: {}\n WAVE {}", k.gold, k.level);
    }
    if (k.nonStop != 0) {
        return fmt::format("Target Score: {}\n DAY {} NON STOP", k.gold, k.level);
    }
    if (k.level > 60) {
        return fmt::format("Target Score: {}\n DAY {}", k.gold, k.level);
    }
    // Level 25 on map 2 gives day 25 - 20 = 5, so the second line reads " DAY 5 GRANDMA". The word
    // brings its own space.
    return fmt::format("Target Score: {}\n DAY {}{}", k.gold, dayOfMap(k.level, k.map), mapWord(k.map));
}

void Goldtext2::reflect(platform::TypeBuilder<Goldtext2>& t) {
    reflectReadout(t);
}

} // namespace game
