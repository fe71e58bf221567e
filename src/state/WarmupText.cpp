/*
 * Shows the warm-up message on the ScreenText of its own object. awake() looks that text up and
 * gives it its first colour; update() then compares the inputs with the mShown copies and rebuilds
 * message, font size and offset only on a difference. The colour is not touched after awake(),
 * which leaves WaveManager free to fade it directly on the screen text.
 */
#include "state/WarmupText.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/ScreenText.hpp"
#include "state/ScreenReadout.hpp"

#include <fmt/format.h>

#include <cmath>

namespace game {

void WarmupText::awake() {
    mText = platform::Handle<platform::ScreenText>(gameObject().get<platform::ScreenText>());
    if (platform::ScreenText* text = mText.get()) {
        text->setColor(textColor);
    }
}

void WarmupText::update() {
    platform::ScreenText* text = mText.get();
    if (text == nullptr) {
        return;
    }
    const platform::Screen screen = readoutScreen(world());
    const auto width = static_cast<float>(screen.width);
    // Rounding up keeps 1 on screen until the countdown has run out: 0.2 s shows 1, while 0 or
    // less shows 0. The result is never negative, so the initial mShownSeconds of -1 forces a
    // first draw.
    const auto seconds = static_cast<std::int32_t>(std::ceil(std::max(warmupGui, 0.0F)));
    if (seconds == mShownSeconds && waveBegins == mShownBegins && waveComplete == mShownComplete &&
        robot == mShownRobot && width == mShownWidth) {
        return;
    }
    const char* who = robot ? "ROBOTS" : "ZOMBIES";
    // waveComplete wins over waveBegins when both are set.
    if (waveComplete) {
        text->setText("WAVE COMPLETE");
    } else if (waveBegins) {
        text->setText(fmt::format("{} ARE COMING!", who));
    } else {
        text->setText(fmt::format("{} IN {}", who, seconds));
    }
    text->setFontSize(platform::fontSizeFor(fontScale, screen));
    // verticalOffsetAmt is not compared above, so changing it alone does not move the text here;
    // fadeRoutine() sets the pixel offset itself.
    text->setPixelOffset(platform::pixelOffsetFor({horizontalOffset, verticalOffsetAmt}, screen));
    mShownSeconds = seconds;
    mShownBegins = waveBegins;
    mShownComplete = waveComplete;
    mShownRobot = robot;
    mShownWidth = width;
}

void WarmupText::reflect(platform::TypeBuilder<WarmupText>& t) {
    t.field("warmupGui", &WarmupText::warmupGui)
        .field("waveBegins", &WarmupText::waveBegins)
        .field("waveComplete", &WarmupText::waveComplete)
        .field("robot", &WarmupText::robot)
        .field("textColor", &WarmupText::textColor)
        .field("horizontalOffset", &WarmupText::horizontalOffset)
        .field("verticalOffset", &WarmupText::verticalOffset)
        .field("verticalOffsetAmt", &WarmupText::verticalOffsetAmt)
        .field("fontScale", &WarmupText::fontScale);
}

} // namespace game
