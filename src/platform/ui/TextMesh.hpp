#pragma once

#include "platform/data/ReflectFwd.hpp"
#include "platform/ui/DrawList.hpp"
#include "platform/ui/UiBehaviour.hpp"

#include <string>

namespace platform {

/// Text in the 3D world at its object's transform (pop-up scores, titles). A model for the
/// renderer: one line per "\n", glyphs scaled by characterSize, the block placed on the object by
/// its anchor and its lines lined up by alignment. Fading texts set the material colour "_Color"
/// of their renderer; `color` is the text's own tint.
class TextMesh final : public UiBehaviour {
public:
    TextMesh() : UiBehaviour(UiKind::textMesh) {}

    std::string text;
    AssetRef font;
    float characterSize = 1.0f;
    /// 0 for the font's own size (13).
    int fontSize = 0;
    float lineSpacing = 1.0f;
    TextAnchor anchor = TextAnchor::upperLeft;
    TextAlignment alignment = TextAlignment::left;
    Color color = Color::white();

    void setText(std::string t) { text = std::move(t); }
    void setColor(Color c) { color = c; }

    static void reflect(TypeBuilder<TextMesh>& t);
};

} // namespace platform
