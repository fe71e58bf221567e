#pragma once
// What the UI hands the renderer each frame: rectangles and text runs in screen pixels (origin at
// the top left, y down), in the order they are to be drawn (later ones on top). Strings live in one
// character buffer and are referred to by offset and length, so a frame's list reuses the memory of
// the last one.

#include "platform/core/Math.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// Where a block of text sits in its rectangle (or, for screen texts, around its point).
enum class TextAnchor : std::uint8_t {
    upperLeft,
    upperCenter,
    upperRight,
    middleLeft,
    middleCenter,
    middleRight,
    lowerLeft,
    lowerCenter,
    lowerRight,
};

/// How the lines of a block line up with each other.
enum class TextAlignment : std::uint8_t { left, center, right };

/// How an image shows a fill amount below 1.
enum class FillMethod : std::uint8_t {
    /// The whole image, whatever the amount.
    none,
    /// Cut from the fill origin: left (origin 0) or right (origin 1).
    horizontal,
    /// Cut from the bottom (origin 0) or the top (origin 1).
    vertical,
    /// A pie slice clockwise from the top; the renderer masks it by the amount.
    radial,
};

/// A dark copy behind a text that keeps it readable over a bright or busy background.
enum class TextEffectKind : std::uint8_t {
    none,
    /// One copy moved down and to the right.
    shadow,
    /// Copies all round the glyphs.
    outline,
};

struct TextEffect {
    TextEffectKind kind = TextEffectKind::none;
    /// Multiplied by each run's alpha, so the effect fades with its text.
    Color color{0.0f, 0.0f, 0.0f, 0.75f};
    /// How far the shadow falls or the outline reaches: canvas units on a component, pixels on a
    /// draw text.
    float distance = 1.5f;
};

/// A piece of the character buffer.
struct TextRef {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;

    bool empty() const { return length == 0; }
};

struct DrawRect {
    /// The part of the image to show, in pixels (already cut by a horizontal or vertical fill).
    Rect rect;
    /// Nothing outside this is drawn (a scroll view's viewport); the whole screen otherwise.
    Rect clip;
    /// The matching part of the sprite, 0..1 from its top left.
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    /// Multiplies the sprite (or is the colour of an untextured rectangle), as it is to be drawn.
    Color color = Color::white();
    /// Sprite or texture name; empty for a plain rectangle.
    TextRef sprite;
    float fillAmount = 1.0f;
    FillMethod fillMethod = FillMethod::none;
};

/// A stretch of one line in one colour.
struct DrawTextRun {
    /// Top left of the run's first glyph cell, in pixels.
    Vec2 position{0.0f};
    /// As the layout measured it.
    float width = 0.0f;
    TextRef text;
    Color color = Color::white();
};

struct DrawText {
    /// The block of lines, in pixels.
    Rect bounds;
    /// Nothing outside this is drawn (a scroll view's viewport); the whole screen otherwise.
    Rect clip;
    float fontSize = 0.0f;
    float lineHeight = 0.0f;
    TextAnchor anchor = TextAnchor::upperLeft;
    TextRef font;
    TextEffect effect;
    /// Runs [firstRun, firstRun + runCount) of the list.
    std::uint32_t firstRun = 0;
    std::uint32_t runCount = 0;
};

struct DrawCommand {
    enum class Kind : std::uint8_t { rect, text };
    Kind kind = Kind::rect;
    /// Into rects() or texts().
    std::uint32_t index = 0;
};

class DrawList {
public:
    /// Empties the list and keeps its memory.
    void clear();

    void addRect(const DrawRect& rect);
    /// Starts a text; runs added next belong to it until the next addText or addRect.
    void addText(const DrawText& text);
    void addRun(const DrawTextRun& run);
    /// Copies a string into the character buffer.
    TextRef store(std::string_view text);

    const std::vector<DrawCommand>& commands() const { return mCommands; }
    const std::vector<DrawRect>& rects() const { return mRects; }
    const std::vector<DrawText>& texts() const { return mTexts; }
    const std::vector<DrawTextRun>& runs() const { return mRuns; }
    std::string_view str(TextRef ref) const { return std::string_view(mChars).substr(ref.offset, ref.length); }

    /// The runs of one text.
    const DrawTextRun* runsOf(const DrawText& text) const { return mRuns.data() + text.firstRun; }
    /// The whole text of a draw text, runs joined with a line break between lines (tests, tools).
    std::string joinedText(const DrawText& text) const;

private:
    std::vector<DrawCommand> mCommands;
    std::vector<DrawRect> mRects;
    std::vector<DrawText> mTexts;
    std::vector<DrawTextRun> mRuns;
    std::string mChars;
};

/// The overlap of two rectangles (empty, at a's corner, when they do not overlap).
Rect intersect(Rect a, Rect b);

} // namespace platform
