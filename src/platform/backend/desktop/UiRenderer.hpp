#pragma once
// Draws the UI's draw list over the 3D view through Dear ImGui's draw lists, with DejaVu Sans at
// the sizes the layout asked for, and measures text the same way so layout and drawing agree.

#include "platform/backend/desktop/GlyphSource.hpp"
#include "platform/ui/TextMeasure.hpp"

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

private:
    ImGuiContext* mContext = nullptr;
    ImFont* mFont = nullptr;
};

} // namespace platform
