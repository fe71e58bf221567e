#pragma once
// Draws the UI's draw list over the 3D view through Dear ImGui's draw lists, with DejaVu Sans at
// the sizes the layout asked for, and measures text the same way so layout and drawing agree.
// The font is rasterised at a few sizes; each text is drawn from the nearest one at or above its
// size, so small and large texts alike stay crisp.

#include "platform/backend/desktop/GlyphSource.hpp"
#include "platform/ui/TextMeasure.hpp"

#include <array>
#include <functional>
#include <memory>
#include <string>

struct ImGuiContext;
struct ImFont;

namespace platform {

class DrawList;

/// Also the glyph source of the 3D texts, so they share the UI's font.
class UiRenderer final : public GlyphSource {
public:
    /// Needs a current GL context; false with `error` when the font or the GL objects fail.
    bool init(std::string& error);
    ~UiRenderer() override;

    /// Text widths from the same font the renderer draws with.
    std::unique_ptr<TextMeasure> makeTextMeasure() const;
    /// `texture` turns a sprite name into a GL texture (0: a plain rectangle).
    void draw(const DrawList& list, int width, int height, const std::function<unsigned(std::string_view)>& texture);

    unsigned atlasTexture() const override;
    float layoutLine(std::string_view line, float fontSize, std::vector<GlyphQuad>& out) const override;
    float lineHeight(float fontSize) const override;

    /// The width of one line as drawn.
    float lineWidth(std::string_view line, float fontSize) const;
    /// The rasterised size a text of `fontSize` pixels is drawn from.
    static float sourceSize(float fontSize);

private:
    static constexpr std::array<float, 4> kSizes{18.0f, 36.0f, 72.0f, 144.0f};

    /// Which of kSizes a text of `fontSize` pixels is drawn from.
    static std::size_t sizeIndex(float fontSize);
    ImFont* fontFor(float fontSize) const;

    ImGuiContext* mContext = nullptr;
    std::array<ImFont*, kSizes.size()> mFonts{};
};

} // namespace platform
