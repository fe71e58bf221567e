#pragma once

#include "platform/data/ReflectFwd.hpp"
#include "platform/ui/Screen.hpp"
#include "platform/ui/UiBehaviour.hpp"

namespace platform {

/// A texture placed straight on the screen (reticle, hit marker): its object's position gives the
/// point in fractions of the screen (origin at the bottom left) and pixelInset the rectangle
/// relative to that point in pixels, y up ({-w/2, -h/2, w, h} centres it).
///
/// Tint convention: the colour is doubled when drawn, so a tint of 0.5 shows the texture as it is
/// and an alpha of 0.25 draws it half transparent. UI images and texts use their colour as it is.
class ScreenImage final : public UiBehaviour {
public:
    ScreenImage() : UiBehaviour(UiKind::screenImage) {}

    /// "sprite:name" or "tex:name".
    AssetRef texture;
    Color color{0.5f, 0.5f, 0.5f, 0.5f};
    Rect pixelInset{0.0f, 0.0f, 0.0f, 0.0f};
    /// When above 0, pixelInset is given for a screen this many pixels high and grows and shrinks
    /// with the screen's height (a plate behind a text whose size follows the height); at 0 it is
    /// in pixels.
    float referenceHeight = 0.0f;

    void setTexture(AssetRef t) { texture = std::move(t); }
    void setColor(Color c) { color = c; }
    Color getColor() const { return color; }
    void setPixelRect(Rect r) { pixelInset = r; }

    /// The colour the renderer multiplies the texture by: twice the tint, alpha at most 1.
    Color drawnColor() const;
    /// The inset in pixels on this screen.
    Rect screenInset(const Screen& screen) const;

    static void reflect(TypeBuilder<ScreenImage>& t);
};

} // namespace platform
