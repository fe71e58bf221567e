#pragma once
// The ammunition of the weapon in hand on the screen: "magazine / reserve" (or the reserve alone
// for weapons without a magazine), drawn by a screen text on the same object that sizes and
// places itself from the screen. The weapon in hand writes the counts and the offsets each frame.

#include "platform/core/Math.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"
#include "platform/ui/Screen.hpp"

#include <string>

namespace platform {
template <typename T>
class TypeBuilder;
class ScreenText;
} // namespace platform

namespace kit {

class AmmoReadout final : public platform::Behaviour {
public:
    /// Rounds in the magazine and in reserve.
    int shownMagazine = 0;
    int shownReserve = 0;
    /// Show the magazine count (weapons that reload); off shows the reserve alone.
    bool showMagazine = true;
    /// The text is drawn.
    bool textEnabled = true;
    /// Where the text is now, and where it belongs (fractions of the screen width and height).
    /// Weapons without ammunition move it off the screen and back.
    float horizontalOffset = 0.98F;
    float verticalOffset = 0.08F;
    float configuredHorizontalOffset = 0.98F;
    float configuredVerticalOffset = 0.08F;
    float fontScale = 0.045F;
    platform::Color textColor = platform::Color::white();

    void awake() override;
    void update() override;

    platform::ScreenText* screenText() const;

    static void reflect(platform::TypeBuilder<AmmoReadout>& t);
    std::string validate() const;

private:
    platform::Handle<platform::ScreenText> mText;
    int mDrawnMagazine = 0;
    int mDrawnReserve = 0;
    bool mDrawnShowMagazine = true;
    bool mDrawn = false;
    platform::Screen mDrawnScreen{0, 0, 0.0F};
    platform::Vec3 mDrawnLayout{-1.0F};
};

} // namespace kit
