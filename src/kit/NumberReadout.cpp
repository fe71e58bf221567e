/*
 * Draws a rounded number on the screen and supplies the placement and colour rules its users
 * share. awake() finds or adds the screen text, and update() then compares number, screen and
 * layout with what was last drawn, so an unchanged read-out neither formats a string nor moves the
 * text. The colour functions are not called by update(); whoever writes the number applies them.
 */
#include "kit/NumberReadout.hpp"

#include "platform/scene/World.hpp"
#include "platform/ui/ScreenText.hpp"
#include "platform/ui/UiSystem.hpp"

#include <fmt/format.h>

namespace kit {

platform::Screen currentScreen(const platform::World& world) {
    const auto* ui = world.system<platform::UiSystem>();
    return ui != nullptr ? ui->screen() : platform::Screen{};
}

void placeScreenText(platform::ScreenText& text, float fontScale, platform::Vec2 offset,
                     const platform::Screen& screen) {
    text.fontSizeFraction = 0.0F;
    text.setFontSize(platform::fontSizeFor(fontScale, screen));
    text.setPixelOffset(platform::pixelOffsetFor(offset, screen));
}

// The limits include their own value and test the unrounded points: 25 is red, while 25.4 is
// yellow although it is drawn as 25.
platform::Color healthTextColor(float hitPoints, platform::Color own) {
    if (hitPoints <= 25.0F) {
        return platform::Color::red();
    }
    if (hitPoints <= 40.0F) {
        return platform::Color::yellow();
    }
    return own;
}

platform::Color vitalTextColor(float points, platform::Color own) {
    if (points <= 65.0F) {
        return own;
    }
    if (points <= 85.0F) {
        return platform::Color::yellow();
    }
    return platform::Color::red();
}

NumberReadout::NumberReadout(std::string defaultPrefix, float defaultVerticalOffset)
    : prefix(std::move(defaultPrefix)), verticalOffset(defaultVerticalOffset) {}

void NumberReadout::awake() {
    auto* text = gameObject().get<platform::ScreenText>();
    if (text == nullptr) {
        text = &gameObject().add<platform::ScreenText>();
        text->anchor = platform::TextAnchor::lowerLeft;
    }
    text->setColor(textColor);
    mText = text;
}

platform::ScreenText* NumberReadout::screenText() const {
    return mText.get();
}

int NumberReadout::shownValue() const {
    return platform::roundHalfEven(shownNumber);
}

void NumberReadout::update() {
    platform::ScreenText* text = mText.get();
    if (text == nullptr) {
        return;
    }
    const int value = shownValue();
    // mDrawn forces the first draw; without it a number that starts at 0 would equal the initial
    // mDrawnValue and never appear.
    if (!mDrawn || value != mDrawnValue) {
        text->setText(fmt::format("{}{}", prefix, value));
        mDrawnValue = value;
        mDrawn = true;
    }
    const platform::Screen screen = currentScreen(world());
    const platform::Vec3 layout{horizontalOffset, verticalOffset, fontScale};
    // The remembered layout starts at -1, which the default offsets do not match, so the first
    // update places the text.
    if (screen != mDrawnScreen || layout != mDrawnLayout) {
        placeScreenText(*text, fontScale, {horizontalOffset, verticalOffset}, screen);
        mDrawnScreen = screen;
        mDrawnLayout = layout;
    }
}

std::string NumberReadout::validate() const {
    if (fontScale <= 0.0F || fontScale > 1.0F) {
        return fmt::format("fontScale: expected a fraction of the screen height above 0 and at most 1, got {}",
                           fontScale);
    }
    return {};
}

} // namespace kit
