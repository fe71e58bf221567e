/*
 * Draws the collected gold as a score, either each frame outside free mode or on request.
 */
#include "state/GoldText.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/ScreenText.hpp"
#include "state/ProgressKeys.hpp"

#include <fmt/format.h>

namespace game {

void GoldText::update() {
    if (readKey(world().store(), keys::FreeMode) != 0) {
        return;
    }
    takeOffsets();
    showGold();
    layout();
}

// Skips takeOffsets, so the layout uses the working offsets as they stand.
void GoldText::UpdateGold() {
    showGold();
    layout();
}

void GoldText::showGold() {
    const std::int32_t gold = readKey(world().store(), keys::GoldLevel);
    // mDrawn forces the first drawing: a gold of 0 already equals the initial mShown.
    showText(gold, mShown, mDrawn,
             [gold](platform::ScreenText& text) { text.setText(fmt::format("Score: {}", gold)); });
}

void GoldText::reflect(platform::TypeBuilder<GoldText>& t) {
    reflectReadout(t);
    t.operation("UpdateGold", &GoldText::UpdateGold);
}

} // namespace game
