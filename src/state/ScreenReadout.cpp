/*
 * Turns screen fractions into a text's pixel offset and font size, and seconds into a clock
 * string; a read-out fetches its screen through readoutScreen() and hands it to layoutReadout().
 */
#include "state/ScreenReadout.hpp"

#include "platform/scene/World.hpp"
#include "platform/ui/ScreenText.hpp"
#include "platform/ui/UiSystem.hpp"

#include <fmt/format.h>

#include <cmath>

namespace game {

void layoutReadout(platform::ScreenText& text, platform::Color color, float horizontalOffsetAmt,
                   float verticalOffsetAmt, float fontScale, const platform::Screen& screen) {
    text.setColor(color);
    text.setPixelOffset(platform::pixelOffsetFor({horizontalOffsetAmt, verticalOffsetAmt}, screen));
    text.setFontSize(platform::fontSizeFor(fontScale, screen));
}

platform::Screen readoutScreen(const platform::World& world) {
    const platform::UiSystem* ui = world.system<platform::UiSystem>();
    return ui != nullptr ? ui->screen() : platform::Screen{};
}

void formatClock(float seconds, char (&out)[24]) {
    // A NaN fails this comparison too, so it shows as 00:00 like a negative time.
    const float t = seconds > 0.0F ? seconds : 0.0F;
    const float minutes = std::floor(t / 60.0F);
    const float rest = std::floor(t - minutes * 60.0F);
    const auto m = static_cast<long long>(minutes);
    const auto s = static_cast<long long>(rest);
    // One byte is held back for the terminator: format_to_n writes none, and r.out points just
    // past the last character kept.
    const auto r = fmt::format_to_n(out, sizeof(out) - 1, "{:02}:{:02}", m, s);
    *r.out = '\0';
}

} // namespace game
