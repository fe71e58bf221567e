/*
 * Registers the fields of a screen text under their names, so that reflection reaches them through
 * member pointers; the layout itself happens elsewhere.
 */
#include "platform/ui/ScreenText.hpp"

#include "platform/data/Reflect.hpp"

namespace platform {

void ScreenText::reflect(TypeBuilder<ScreenText>& t) {
    // The list is kept by hand: a field added to the class stays unknown to reflection until it is
    // added here. Both offsets are listed because offsetOn adds them, the second scaled by the
    // screen's height.
    t.field("text", &ScreenText::text)
        .field("font", &ScreenText::font)
        .field("fontSize", &ScreenText::fontSize)
        .field("fontSizeFraction", &ScreenText::fontSizeFraction)
        .field("color", &ScreenText::color)
        .field("anchor", &ScreenText::anchor)
        .field("alignment", &ScreenText::alignment)
        .field("pixelOffset", &ScreenText::pixelOffset)
        .field("referenceOffset", &ScreenText::referenceOffset)
        .field("referenceHeight", &ScreenText::referenceHeight)
        .field("richText", &ScreenText::richText)
        .field("lineSpacing", &ScreenText::lineSpacing)
        .field("effect", &ScreenText::effect)
        .field("effectColor", &ScreenText::effectColor)
        .field("effectDistance", &ScreenText::effectDistance);
}

} // namespace platform
