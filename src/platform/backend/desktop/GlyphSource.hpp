#pragma once
// Glyphs for text drawn in the 3D world, from the same font atlas the UI draws with.

#include "platform/core/Math.hpp"

#include <string_view>
#include <vector>

namespace platform {

/// One glyph's quad: corners in font pixels from the line's start (x right, y down from the top of
/// the line) and its part of the atlas.
struct GlyphQuad {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    Vec2 uvMin{0.0f};
    Vec2 uvMax{0.0f};
};

class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    /// The GL texture of the atlas (alpha in every channel's coverage); 0 when there is none yet.
    virtual unsigned atlasTexture() const = 0;
    /// Appends the quads of one line of UTF-8 text at `fontSize` pixels; returns its advance width.
    virtual float layoutLine(std::string_view line, float fontSize, std::vector<GlyphQuad>& out) const = 0;
    /// Distance from one line's top to the next at `fontSize` pixels.
    virtual float lineHeight(float fontSize) const = 0;
};

} // namespace platform
