/*
 * Finds the screen text on waking, then places and sizes it on demand; changed offsets reach
 * layout only through takeOffsets, so that runs first.
 */
#include "state/GoldReadout.hpp"

#include "platform/scene/GameObject.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/ScreenText.hpp"
#include "state/ScreenReadout.hpp"

namespace game {

void GoldReadout::awake() {
    // A text set before waking is kept; the search only fills an empty handle.
    if (!guiTextComponent) {
        guiTextComponent = platform::Handle<platform::ScreenText>(gameObject().get<platform::ScreenText>());
    }
}

void GoldReadout::takeOffsets() {
    horizontalOffsetAmt = horizontalOffset;
    verticalOffsetAmt = verticalOffset;
}

void GoldReadout::layout() {
    const platform::Screen screen = readoutScreen(world());
    if (platform::ScreenText* text = guiTextComponent.get()) {
        layoutReadout(*text, textColor, horizontalOffsetAmt, verticalOffsetAmt, fontScale, screen);
    }
    oldWidth = static_cast<float>(screen.width);
}

} // namespace game
