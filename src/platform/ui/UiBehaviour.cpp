/*
 * Enters UI components that stand on their own in the world's UiSystem when enabled, and takes
 * them out again when disabled or destroyed.
 */
#include "platform/ui/UiBehaviour.hpp"

#include "platform/scene/World.hpp"
#include "platform/ui/UiSystem.hpp"

namespace platform {

void UiBehaviour::onEnable() {
    // The other kinds are found below a canvas, so they need no entry.
    if (mKind != UiKind::canvas && mKind != UiKind::screenText && mKind != UiKind::screenImage &&
        mKind != UiKind::textMesh) {
        return;
    }
    if (auto* ui = world().system<UiSystem>()) {
        ui->join(*this);
    }
}

void UiBehaviour::onDisable() {
    // Destruction comes through here as well, so the flag skips the call for a component that is
    // not in the lists.
    if (mJoined) {
        if (auto* ui = world().system<UiSystem>()) {
            ui->leave(*this);
        }
    }
}

void UiBehaviour::onDestroy() {
    onDisable();
}

} // namespace platform
