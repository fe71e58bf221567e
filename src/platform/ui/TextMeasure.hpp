#pragma once

#include <memory>
#include <string_view>

namespace platform {

/// Measures text for layout. The desktop backend plugs in one that reads the real font's glyph
/// advances; without one the UI uses ApproximateTextMeasure, so headless layout needs no font.
/// Implementations must be deterministic and must not allocate per call (layout runs every frame).
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    /// Width in pixels of one line of UTF-8 text (no line breaks) at `fontSize` pixels.
    virtual float width(std::string_view line, float fontSize) const = 0;
    /// Distance from one line's top to the next at `fontSize` pixels.
    virtual float lineHeight(float fontSize) const = 0;
};

/// Every character is half an em wide and lines are 1.2 em apart: close to DejaVu Sans on average
/// text, exact enough to place and hit-test labels without a font.
class ApproximateTextMeasure final : public TextMeasure {
public:
    static constexpr float kAdvance = 0.5f;
    static constexpr float kLineHeight = 1.2f;

    float width(std::string_view line, float fontSize) const override;
    float lineHeight(float fontSize) const override { return kLineHeight * fontSize; }
};

/// Code points in UTF-8 text (continuation bytes are not counted).
int codePointCount(std::string_view utf8);

} // namespace platform
