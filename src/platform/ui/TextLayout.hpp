#pragma once

#include "platform/ui/DrawList.hpp"
#include "platform/ui/RichText.hpp"
#include "platform/ui/TextMeasure.hpp"

#include <string_view>
#include <vector>

namespace platform {

struct TextStyle {
    /// Pixels.
    float fontSize = 14.0f;
    /// Multiplies the measure's line height.
    float lineSpacing = 1.0f;
    Color color = Color::white();
    bool richText = true;
    TextRef font;
    /// Its distance in pixels.
    TextEffect effect;
    /// Passed on to the draw list.
    Rect clip;
};

/// Breaks a text into lines at "\n" and into coloured runs, measures them and writes one DrawText
/// with its runs. Holds scratch memory reused from one text to the next.
class TextLayout {
public:
    /// The block placed in `bounds` by `anchor`; each line aligned by the anchor's column.
    void inRect(DrawList& out, std::string_view text, const TextStyle& style, Rect bounds, TextAnchor anchor,
                const TextMeasure& measure);
    /// The block placed with its `anchor` point on `point`; lines aligned within it by `alignment`.
    void atPoint(DrawList& out, std::string_view text, const TextStyle& style, Vec2 point, TextAnchor anchor,
                 TextAlignment alignment, const TextMeasure& measure);

    /// Width and height of the block the text makes.
    Vec2 measureBlock(std::string_view text, const TextStyle& style, const TextMeasure& measure);

private:
    struct Piece {
        std::uint32_t begin = 0;
        std::uint32_t end = 0;
        std::uint32_t line = 0;
        float width = 0.0f;
        Color color;
    };

    /// Fills mPieces and mLineWidths; returns the block size.
    Vec2 split(std::string_view text, const TextStyle& style, const TextMeasure& measure);
    void emit(DrawList& out, std::string_view text, const TextStyle& style, Rect block, float columnFraction,
              TextAnchor anchor, float lineHeight);

    std::vector<RichSpan> mSpans;
    std::vector<Piece> mPieces;
    std::vector<float> mLineWidths;
};

/// 0, 0.5 or 1: the anchor's column (left, centre, right) and row (upper, middle, lower).
float anchorColumn(TextAnchor anchor);
float anchorRow(TextAnchor anchor);

} // namespace platform
