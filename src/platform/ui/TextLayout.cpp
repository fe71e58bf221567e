/*
 * Lays text out in two steps: split cuts it into pieces of one line and one colour and measures
 * them, then emit turns those pieces into draw runs. The public methods differ in how they place
 * the block between the two steps. Pieces hold offsets into the text and live in members that the
 * next split overwrites, so emit must follow directly with the same text.
 */
#include "platform/ui/TextLayout.hpp"

#include <algorithm>

namespace platform {

// The anchors run row by row: upper left, upper centre, upper right, middle left...
float anchorColumn(TextAnchor anchor) {
    // Relies on three anchors to a row: value 5, the sixth anchor, gives column 2 and so 1.0,
    // while anchorRow gives row 1 and so 0.5.
    const int column = static_cast<int>(anchor) % 3;
    return 0.5f * static_cast<float>(column);
}

float anchorRow(TextAnchor anchor) {
    const int row = static_cast<int>(anchor) / 3;
    return 0.5f * static_cast<float>(row);
}

Vec2 TextLayout::split(std::string_view text, const TextStyle& style, const TextMeasure& measure) {
    mPieces.clear();
    mLineWidths.clear();
    if (style.richText) {
        parseRichText(text, style.color, mSpans);
    } else {
        mSpans.clear();
        // Without rich text one span covers the whole string, so any tags in it are measured and
        // drawn as ordinary characters.
        mSpans.push_back({0, static_cast<std::uint32_t>(text.size()), style.color});
    }
    // Counts on across spans, because a colour change in the middle of a line must not start a new
    // one.
    std::uint32_t line = 0;
    mLineWidths.push_back(0.0f);
    for (const RichSpan& span : mSpans) {
        std::uint32_t begin = span.begin;
        // The test includes span.end so that a break at the very end still gets its pass: "a\n"
        // yields a piece for "a", then an empty rest, and counts as two lines.
        while (begin <= span.end) {
            const std::size_t brk = text.substr(begin, span.end - begin).find('\n');
            const std::uint32_t end =
                brk == std::string_view::npos ? span.end : begin + static_cast<std::uint32_t>(brk);
            // Empty stretches make no piece, but their line already has its entry in mLineWidths
            // and so still adds height.
            if (end > begin) {
                const float w = measure.width(text.substr(begin, end - begin), style.fontSize);
                mPieces.push_back({begin, end, line, w, span.color});
                mLineWidths[line] += w;
            }
            if (brk == std::string_view::npos) {
                break;
            }
            ++line;
            mLineWidths.push_back(0.0f);
            begin = end + 1;
        }
    }
    // The entry pushed before the loop keeps this list from being empty; an empty text measures 0
    // wide and one line high.
    const float width = *std::max_element(mLineWidths.begin(), mLineWidths.end());
    const float lineHeight = measure.lineHeight(style.fontSize) * style.lineSpacing;
    return {width, lineHeight * static_cast<float>(mLineWidths.size())};
}

Vec2 TextLayout::measureBlock(std::string_view text, const TextStyle& style, const TextMeasure& measure) {
    return split(text, style, measure);
}

void TextLayout::emit(DrawList& out, std::string_view text, const TextStyle& style, Rect block, float columnFraction,
                      TextAnchor anchor, float lineHeight) {
    DrawText item;
    item.bounds = block;
    item.fontSize = style.fontSize;
    item.lineHeight = lineHeight;
    item.anchor = anchor;
    item.font = style.font;
    item.effect = style.effect;
    item.clip = style.clip;
    // Nothing set on a run names its text, so the item goes in first and its runs straight after
    // it.
    out.addText(item);
    // No piece has this line number, so the first piece always sets x.
    std::uint32_t line = ~0u;
    float x = 0.0f;
    for (const Piece& p : mPieces) {
        if (p.line != line) {
            line = p.line;
            // In a block 100 wide, a line of 60 with fraction 0.5 starts 20 from the left edge.
            // Later pieces of the line follow on by their measured widths, the same ones that were
            // summed into the line's width.
            x = block.x + columnFraction * (block.width - mLineWidths[line]);
        }
        DrawTextRun run;
        run.position = {x, block.y + lineHeight * static_cast<float>(line)};
        run.width = p.width;
        run.text = out.store(text.substr(p.begin, p.end - p.begin));
        run.color = p.color;
        out.addRun(run);
        x += p.width;
    }
}

void TextLayout::inRect(DrawList& out, std::string_view text, const TextStyle& style, Rect bounds, TextAnchor anchor,
                        const TextMeasure& measure) {
    const Vec2 size = split(text, style, measure);
    const float column = anchorColumn(anchor);
    const float row = anchorRow(anchor);
    // The free space is shared out by the anchor: a block 80 wide in bounds of 200 at column 0.5
    // starts 60 in. For a block larger than its bounds the difference is negative, so a centred
    // one sticks out equally on both sides.
    const Rect block{bounds.x + column * (bounds.width - size.x), bounds.y + row * (bounds.height - size.y), size.x,
                     size.y};
    emit(out, text, style, block, column, anchor, measure.lineHeight(style.fontSize) * style.lineSpacing);
}

void TextLayout::atPoint(DrawList& out, std::string_view text, const TextStyle& style, Vec2 point, TextAnchor anchor,
                         TextAlignment alignment, const TextMeasure& measure) {
    const Vec2 size = split(text, style, measure);
    const Rect block{point.x - anchorColumn(anchor) * size.x, point.y - anchorRow(anchor) * size.y, size.x, size.y};
    // Values 0, 1 and 2 become 0, 0.5 and 1. Here the lines follow the alignment, and the anchor
    // only places the block.
    const float column = static_cast<float>(static_cast<int>(alignment)) * 0.5f;
    emit(out, text, style, block, column, anchor, measure.lineHeight(style.fontSize) * style.lineSpacing);
}

} // namespace platform
