#pragma once
// The fields and layout shared by the level's two gold read-outs (`GoldText`, the gold collected,
// and `Goldtext2`, the target with the day or wave): a screen text on the same object, placed
// and sized from the screen each time it is refreshed. Neither read-out refreshes in free mode,
// so there the text stays as the scene gave it.

#include "platform/core/Math.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"
#include "platform/ui/ScreenText.hpp"

#include <cstdint>
#include <string>

namespace game {

class GoldReadout : public platform::Behaviour {
public:
    platform::Color textColor = platform::Color::white();
    /// Position as fractions of the screen width and height, and their working copies.
    float horizontalOffset = 0.95F;
    float verticalOffset = 0.075F;
    float horizontalOffsetAmt = 0.78F;
    float verticalOffsetAmt = 0.1F;
    /// Font size as a fraction of the screen height.
    float fontScale = 0.032F;
    /// The screen text on the same object (found when the object wakes).
    platform::Handle<platform::ScreenText> guiTextComponent;
    /// Screen width at the last layout.
    float oldWidth = 0.0F;

    void awake() override;

    template <typename T>
    static void reflectReadout(platform::TypeBuilder<T>& t) {
        t.field("textColor", &GoldReadout::textColor)
            .field("horizontalOffset", &GoldReadout::horizontalOffset)
            .field("verticalOffset", &GoldReadout::verticalOffset)
            .field("horizontalOffsetAmt", &GoldReadout::horizontalOffsetAmt)
            .field("verticalOffsetAmt", &GoldReadout::verticalOffsetAmt)
            .field("fontScale", &GoldReadout::fontScale)
            .field("guiTextComponent", &GoldReadout::guiTextComponent)
            .field("oldWidth", &GoldReadout::oldWidth);
    }

protected:
    GoldReadout() = default;
    /// Copies the offsets into the working copies (the per-frame refresh does this first).
    void takeOffsets();
    /// Applies colour, offset and font size, and records the screen width.
    void layout();
    /// Sets the text when `shown` differs from what was drawn last (so a refresh each frame
    /// builds no text while nothing changed). `build` writes the new text.
    template <typename Key, typename Build>
    void showText(const Key& shown, Key& last, bool& drawn, Build build);
};

template <typename Key, typename Build>
void GoldReadout::showText(const Key& shown, Key& last, bool& drawn, Build build) {
    platform::ScreenText* text = guiTextComponent.get();
    if (text == nullptr || (drawn && shown == last)) {
        return;
    }
    build(*text);
    last = shown;
    drawn = true;
}

} // namespace game
