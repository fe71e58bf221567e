/*
 * Shows the kill count on the ScreenText of its own object, worded by the robot and alien flags.
 * WaveManager writes the inputs, and update() compares them and the screen width with the copies
 * kept from the last draw. A difference in one of them sets text and layout again and refreshes
 * all the copies.
 */
#include "state/WaveText.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/ScreenText.hpp"
#include "state/ScreenReadout.hpp"

#include <fmt/format.h>

namespace game {

void WaveText::awake() {
    mText = platform::Handle<platform::ScreenText>(gameObject().get<platform::ScreenText>());
}

void WaveText::update() {
    platform::ScreenText* text = mText.get();
    if (text == nullptr) {
        return;
    }
    const platform::Screen screen = readoutScreen(world());
    const auto width = static_cast<float>(screen.width);
    // By default the copies start at -1 and the inputs at 0, so the first update that has a screen
    // text draws. textColor, the offsets and fontScale are not compared; a change to them shows at
    // the next redraw.
    if (waveGui == oldWaveGui && waveGui2 == oldWaveGui2 && waveGui3 == oldWaveGui3 && waveGui4 == oldWaveGui4 &&
        waveGui5 == oldWaveGui5 && robot == mOldRobot && alien == mOldAlien && width == oldWidth) {
        return;
    }
    // robot is tested first, so it decides the wording when alien is set as well.
    if (robot) {
        text->setText(fmt::format("Destroyed Robots: {}", waveGui2));
    } else if (alien) {
        text->setText(fmt::format("Kicked Aliens: {}", waveGui2));
    } else {
        text->setText(fmt::format("Killed Zombies: {}", waveGui2));
    }
    layoutReadout(*text, textColor, horizontalOffset, verticalOffset, fontScale, screen);
    // Stored only after drawing: the early return for a missing text leaves the copies alone, so a
    // later first draw is not skipped.
    oldWaveGui = waveGui;
    oldWaveGui2 = waveGui2;
    oldWaveGui3 = waveGui3;
    oldWaveGui4 = waveGui4;
    oldWaveGui5 = waveGui5;
    mOldRobot = robot;
    mOldAlien = alien;
    oldWidth = width;
}

void WaveText::reflect(platform::TypeBuilder<WaveText>& t) {
    t.field("waveGui", &WaveText::waveGui)
        .field("waveGui2", &WaveText::waveGui2)
        .field("waveGui3", &WaveText::waveGui3)
        .field("waveGui4", &WaveText::waveGui4)
        .field("waveGui5", &WaveText::waveGui5)
        .field("oldWaveGui", &WaveText::oldWaveGui)
        .field("oldWaveGui2", &WaveText::oldWaveGui2)
        .field("oldWaveGui3", &WaveText::oldWaveGui3)
        .field("oldWaveGui4", &WaveText::oldWaveGui4)
        .field("oldWaveGui5", &WaveText::oldWaveGui5)
        .field("oldWidth", &WaveText::oldWidth)
        .field("textColor", &WaveText::textColor)
        .field("horizontalOffset", &WaveText::horizontalOffset)
        .field("verticalOffset", &WaveText::verticalOffset)
        .field("fontScale", &WaveText::fontScale)
        .field("robot", &WaveText::robot)
        .field("alien", &WaveText::alien);
}

} // namespace game
