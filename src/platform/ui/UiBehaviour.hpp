#pragma once

#include "platform/scene/Behaviour.hpp"

#include <cstdint>

namespace platform {

class UiSystem;

/// Which UI component a UiBehaviour is; lets the layout sort an object's components in one pass.
enum class UiKind : std::uint8_t {
    canvas,
    rect,
    text,
    image,
    button,
    scrollbar,
    scrollContent,
    screenText,
    screenImage,
    textMesh,
};

/// Base of the UI components. Canvases, screen-space texts and images and 3D texts announce
/// themselves to the world's UiSystem while they are enabled; everything else is found below a
/// canvas.
class UiBehaviour : public Behaviour {
public:
    UiKind uiKind() const { return mKind; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    explicit UiBehaviour(UiKind kind) : mKind(kind) {}

private:
    friend class UiSystem;
    UiKind mKind;
    /// In the UiSystem's lists.
    bool mJoined = false;
};

} // namespace platform
