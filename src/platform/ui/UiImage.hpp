#pragma once

#include "platform/data/ReflectFwd.hpp"
#include "platform/ui/DrawList.hpp"
#include "platform/ui/UiBehaviour.hpp"

namespace platform {

/// A sprite (or a plain rectangle without one) filling its object's UiRect, tinted by colour as it
/// is. A fill amount below 1 shows part of it (health and life bars).
class UiImage final : public UiBehaviour {
public:
    UiImage() : UiBehaviour(UiKind::image) {}

    Color color = Color::white();
    /// "sprite:name"; empty for a plain rectangle.
    AssetRef sprite;
    FillMethod fillMethod = FillMethod::none;
    /// 0 fills from the left or bottom, 1 from the right or top.
    int fillOrigin = 0;
    /// Clamped to [0, 1].
    float fillAmount = 1.0f;
    /// Catches clicks (for a button it belongs to) and blocks those aimed at what lies below.
    bool raycastTarget = true;

    void setColor(Color c) { color = c; }
    void setSprite(AssetRef s) { sprite = std::move(s); }
    void setFillAmount(float amount) { fillAmount = clamp01(amount); }

    static void reflect(TypeBuilder<UiImage>& t);
};

} // namespace platform
