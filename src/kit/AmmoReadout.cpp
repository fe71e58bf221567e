/*
 * Draws ammunition counts through a ScreenText that awake finds or creates. Other code writes the
 * public fields, and update compares them with the values last drawn, so the string and the
 * placement are redone only after a change. The two comparisons are separate: a new count does not
 * move the text, and a new offset does not format it again.
 */
#include "kit/AmmoReadout.hpp"

#include "kit/NumberReadout.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/ScreenText.hpp"

#include <fmt/format.h>

namespace kit {

void AmmoReadout::awake() {
    auto* text = gameObject().get<platform::ScreenText>();
    if (text == nullptr) {
        // Anchor and alignment are set only on a text created here, so one already on the object
        // keeps its own. The colour is applied to both.
        text = &gameObject().add<platform::ScreenText>();
        text->anchor = platform::TextAnchor::lowerRight;
        text->alignment = platform::TextAlignment::right;
    }
    text->setColor(textColor);
    mText = text;
}

platform::ScreenText* AmmoReadout::screenText() const {
    return mText.get();
}

void AmmoReadout::update() {
    platform::ScreenText* text = mText.get();
    if (text == nullptr) {
        return;
    }
    // A hidden text still goes through the steps below, so it has the current counts and place
    // when it is shown again.
    if (text->enabled() != textEnabled) {
        text->setEnabled(textEnabled);
    }
    // The remembered counts start at 0, so mDrawn is what makes a first readout of 0 / 0 get
    // written.
    if (!mDrawn || shownMagazine != mDrawnMagazine || shownReserve != mDrawnReserve ||
        showMagazine != mDrawnShowMagazine) {
        text->setText(showMagazine ? fmt::format("{} / {}", shownMagazine, shownReserve)
                                   : fmt::format("{}", shownReserve));
        mDrawnMagazine = shownMagazine;
        mDrawnReserve = shownReserve;
        mDrawnShowMagazine = showMagazine;
        mDrawn = true;
    }
    const platform::Screen screen = currentScreen(world());
    const platform::Vec3 layout{horizontalOffset, verticalOffset, fontScale};
    // The screen is compared too, so a resized window places the text again even when the offsets
    // stay the same.
    if (screen != mDrawnScreen || layout != mDrawnLayout) {
        placeScreenText(*text, fontScale, {horizontalOffset, verticalOffset}, screen);
        mDrawnScreen = screen;
        mDrawnLayout = layout;
    }
}

void AmmoReadout::reflect(platform::TypeBuilder<AmmoReadout>& t) {
    t.field("shownMagazine", &AmmoReadout::shownMagazine)
        .field("shownReserve", &AmmoReadout::shownReserve)
        .field("showMagazine", &AmmoReadout::showMagazine)
        .field("textEnabled", &AmmoReadout::textEnabled)
        .field("horizontalOffset", &AmmoReadout::horizontalOffset)
        .field("verticalOffset", &AmmoReadout::verticalOffset)
        .field("configuredHorizontalOffset", &AmmoReadout::configuredHorizontalOffset)
        .field("configuredVerticalOffset", &AmmoReadout::configuredVerticalOffset)
        .field("fontScale", &AmmoReadout::fontScale)
        .field("textColor", &AmmoReadout::textColor);
}

std::string AmmoReadout::validate() const {
    // A font scale of 0 is refused, while exactly 1 is allowed.
    if (fontScale <= 0.0F || fontScale > 1.0F) {
        return fmt::format("fontScale: expected a fraction of the screen height above 0 and at most 1, got {}",
                           fontScale);
    }
    return {};
}

} // namespace kit
