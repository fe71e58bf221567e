#pragma once

#include "platform/data/ReflectFwd.hpp"
#include "platform/ui/DrawList.hpp"
#include "platform/ui/UiBehaviour.hpp"

#include <string>

namespace platform {

/// Text in its object's UiRect. The font size is in canvas units (pixels at a scale of 1); the
/// colour is used as it is. With richText, <color=...> tags colour parts of it.
class UiText final : public UiBehaviour {
public:
    UiText() : UiBehaviour(UiKind::text) {}

    std::string text;
    /// "font:name"; empty for the default font.
    AssetRef font;
    int fontSize = 14;
    Color color{0.196f, 0.196f, 0.196f, 1.0f};
    TextAnchor alignment = TextAnchor::upperLeft;
    bool richText = true;
    float lineSpacing = 1.0f;
    /// A shadow or an outline behind the text, its colour and its distance in canvas units.
    TextEffectKind effect = TextEffectKind::none;
    Color effectColor = TextEffect{}.color;
    float effectDistance = TextEffect{}.distance;

    TextEffect textEffect() const { return {effect, effectColor, effectDistance}; }
    /// Catches clicks (for a button it belongs to) and blocks those aimed at what lies below.
    bool raycastTarget = true;

    void setText(std::string t) { text = std::move(t); }
    void setColor(Color c) { color = c; }

    static void reflect(TypeBuilder<UiText>& t);
};

} // namespace platform
