#pragma once
// A number shown on the screen (health, hunger, thirst): a screen text on the same object that
// sizes and places itself from the screen, showing the number rounded to the nearest integer
// (halves to the even neighbour). The hub writes the number; it may recolour the text, and the
// read-out's own colour is the one it falls back to.

#include "platform/core/Math.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"
#include "platform/ui/Screen.hpp"

#include <string>

namespace platform {
template <typename T>
class TypeBuilder;
class ScreenText;
class World;
} // namespace platform

namespace kit {

/// The screen the UI lays out on (the default screen without a UiSystem).
platform::Screen currentScreen(const platform::World& world);
/// Places a screen text: font size = fontScale × screen height, pixel offset = the offsets as
/// fractions of the screen width and height.
void placeScreenText(platform::ScreenText& text, float fontScale, platform::Vec2 offset,
                     const platform::Screen& screen);

/// The health text's colour: red at 25 or less, yellow at 40 or less, else the own colour.
platform::Color healthTextColor(float hitPoints, platform::Color own);
/// The hunger and thirst texts' colour: the own colour up to 65, yellow up to 85, red above.
platform::Color vitalTextColor(float points, platform::Color own);

class NumberReadout : public platform::Behaviour {
public:
    /// The number shown (rounded when drawn).
    float shownNumber = 0.0F;
    /// Shown before the number.
    std::string prefix;
    platform::Color textColor = platform::Color::white();
    /// Fractions of the screen width and height from the bottom left, and of its height.
    float horizontalOffset = 0.02F;
    float verticalOffset = 0.08F;
    float fontScale = 0.045F;

    void awake() override;
    void update() override;

    /// The screen text drawing the number (on this object).
    platform::ScreenText* screenText() const;
    /// The integer shown for `shownNumber`.
    int shownValue() const;

    static void reflectFields(auto& t) {
        t.field("shownNumber", &NumberReadout::shownNumber)
            .field("prefix", &NumberReadout::prefix)
            .field("textColor", &NumberReadout::textColor)
            .field("horizontalOffset", &NumberReadout::horizontalOffset)
            .field("verticalOffset", &NumberReadout::verticalOffset)
            .field("fontScale", &NumberReadout::fontScale);
    }
    std::string validate() const;

protected:
    explicit NumberReadout(std::string defaultPrefix, float defaultVerticalOffset);

private:
    platform::Handle<platform::ScreenText> mText;
    int mDrawnValue = 0;
    bool mDrawn = false;
    platform::Screen mDrawnScreen{0, 0, 0.0F};
    platform::Vec3 mDrawnLayout{-1.0F};
};

} // namespace kit
