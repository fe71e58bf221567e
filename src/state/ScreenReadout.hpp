#pragma once
// The layout every screen read-out of a level shares (the clock, the score and the target): font
// size = fontScale × screen height rounded to the nearest pixel, pixel offset = the working
// offsets as fractions of the screen width and height, and the text colour.

#include "platform/core/Math.hpp"
#include "platform/ui/Screen.hpp"

namespace platform {
class ScreenText;
class World;
} // namespace platform

namespace game {

void layoutReadout(platform::ScreenText& text, platform::Color color, float horizontalOffsetAmt,
                   float verticalOffsetAmt, float fontScale, const platform::Screen& screen);

/// The screen the read-outs lay out on (the default screen when the world has no UI).
platform::Screen readoutScreen(const platform::World& world);

/// "{0:00}:{1:00}" of `seconds`: whole minutes and the whole seconds left over, each at least two
/// digits (75.9 s is "01:15", 100 minutes "100:00"). Negative times show as 00:00.
void formatClock(float seconds, char (&out)[24]);

} // namespace game
