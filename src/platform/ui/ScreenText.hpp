#pragma once

#include "platform/data/ReflectFwd.hpp"
#include "platform/ui/DrawList.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/UiBehaviour.hpp"

#include <string>

namespace platform {

/// Text placed straight on the screen: its object's position gives the point in fractions of the
/// screen (x and y from 0 to 1, origin at the bottom left), pixelOffset moves it in pixels (y up),
/// and the anchor says which point of the text block sits there. Drawn in order of the object's z.
class ScreenText final : public UiBehaviour {
public:
    ScreenText() : UiBehaviour(UiKind::screenText) {}

    std::string text;
    AssetRef font;
    /// Pixels; 0 for the default size (16).
    int fontSize = 0;
    /// When above 0, the font size follows the screen: fontSizeFor(fraction, screen) at each layout.
    float fontSizeFraction = 0.0f;
    Color color = Color::white();
    TextAnchor anchor = TextAnchor::upperLeft;
    TextAlignment alignment = TextAlignment::left;
    Vec2 pixelOffset{0.0f};
    /// A further move in pixels of a screen referenceHeight pixels high (y up): it grows and
    /// shrinks with the screen's height, as a font sized from the height does, so a read-out
    /// placed at a screen corner keeps its place on the plate beside it at any size.
    Vec2 referenceOffset{0.0f};
    float referenceHeight = 720.0f;
    bool richText = true;
    float lineSpacing = 1.0f;
    /// A shadow or an outline behind the text, its colour and its distance in pixels.
    TextEffectKind effect = TextEffectKind::none;
    Color effectColor = TextEffect{}.color;
    float effectDistance = TextEffect{}.distance;

    TextEffect textEffect() const { return {effect, effectColor, effectDistance}; }
    /// Where the text's point moves from its object's position on this screen, in pixels.
    Vec2 offsetOn(const Screen& screen) const {
        const float k = referenceHeight > 0.0f ? static_cast<float>(screen.height) / referenceHeight : 0.0f;
        return pixelOffset + referenceOffset * k;
    }

    static constexpr int kDefaultFontSize = 16;

    void setText(std::string t) { text = std::move(t); }
    void setFontSize(int px) { fontSize = px; }
    void setPixelOffset(Vec2 px) { pixelOffset = px; }
    void setColor(Color c) { color = c; }
    Color getColor() const { return color; }

    static void reflect(TypeBuilder<ScreenText>& t);
};

} // namespace platform
