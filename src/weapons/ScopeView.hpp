#pragma once
// The sniper rifle's scope. Once the player has held the zoom with the rifle in hand for
// `showDelay` seconds (the time the rifle takes to reach the eye), in first person, the eyepiece
// covers the screen and the rifle's model is hidden: the player looks through the lens, at the
// weapon's own zoomed field of view. Letting go of the zoom, turning to third person or putting
// the rifle away lifts the scope at once. The eyepiece is a square (`Lens`) as tall as the screen
// between two black bars (`Left`, `Right`), laid out again whenever the screen changes size.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

#include <vector>

namespace platform {
template <typename T>
class TypeBuilder;
class GameObject;
class MeshRenderer;
class ScreenImage;
} // namespace platform

namespace game {

class WeaponBehavior;

class ScopeView final : public platform::Behaviour {
public:
    /// The overlay's template ("@scopeOverlay"), made once at start at the scene's root.
    platform::TemplateRef overlayTemplate;
    /// The overlay made from it (switched off while the scope is down).
    platform::Handle<platform::GameObject> overlay;
    /// Seconds of zoom before the scope comes up.
    float showDelay = 0.15F;
    /// The scope is up.
    bool scoped = false;
    /// Seconds the zoom has been held with this weapon in hand.
    float zoomedTime = 0.0F;

    void start() override;
    void lateUpdate() override;
    void onDisable() override;
    void onDestroy() override;

    static void reflect(platform::TypeBuilder<ScopeView>& t);

private:
    void setScoped(bool on);
    void layout(int width, int height);
    bool wantsScope() const;

    platform::Handle<WeaponBehavior> mWeapon;
    platform::Handle<platform::ScreenImage> mLens;
    platform::Handle<platform::ScreenImage> mLeft;
    platform::Handle<platform::ScreenImage> mRight;
    /// The model's renderers the scope switched off, switched on again when it goes down.
    std::vector<platform::Handle<platform::MeshRenderer>> mHidden;
    int mWidth = 0;
    int mHeight = 0;
};

} // namespace game
