/*
 * Raises and lowers a full-screen eyepiece for the weapon on the same object. lateUpdate turns the
 * zoom state into a held time, and crossing showDelay calls setScoped, which switches the overlay
 * and hides the weapon's renderers. While the scope is up, layout fits the images to the screen
 * size. Disabling the component lowers the scope, so the hidden renderers come back.
 */
#include "weapons/ScopeView.hpp"

#include "weapons/WeaponBehavior.hpp"

#include "kit/PlayerCameraRig.hpp"
#include "kit/PlayerLink.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/render/Renderers.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/ScreenImage.hpp"
#include "platform/ui/UiSystem.hpp"

#include <algorithm>

namespace game {

namespace {

platform::ScreenImage* imageBelow(platform::GameObject& root, const char* name) {
    platform::Transform* t = root.transform().find(name);
    return t != nullptr ? t->gameObject().get<platform::ScreenImage>() : nullptr;
}

} // namespace

void ScopeView::start() {
    mWeapon = gameObject().get<WeaponBehavior>();
    mHidden.reserve(16);
    // An overlay that is already linked is used as it is; the template is copied only when there
    // is none.
    if (!overlay) {
        if (platform::GameObject* prototype = overlayTemplate.get()) {
            overlay = &world().instantiate(*prototype);
        }
    }
    if (platform::GameObject* o = overlay.get()) {
        mLens = imageBelow(*o, "Lens");
        mLeft = imageBelow(*o, "Left");
        mRight = imageBelow(*o, "Right");
        o->setActive(false);
    }
}

// Asks whether the zoom counts at this moment. A missing player link means no scope, while a
// missing camera rig is taken as first person.
bool ScopeView::wantsScope() const {
    const WeaponBehavior* w = mWeapon.get();
    if (w == nullptr || !w->haveWeapon || !isActiveAndEnabled()) {
        return false;
    }
    const kit::PlayerLink* player = w->FPSPlayerComponent.get();
    const kit::PlayerCameraRig* rig = w->CameraControlComponent.get();
    return player != nullptr && player->zoomed && (rig == nullptr || !rig->thirdPerson);
}

void ScopeView::lateUpdate() {
    // A single frame without the zoom sets the time back to 0, so the delay has to be served in
    // full again.
    zoomedTime = wantsScope() ? zoomedTime + world().clock().deltaTime() : 0.0F;
    // The second test matters when showDelay is 0: without it a time of 0 would already count as
    // scoped.
    const bool up = zoomedTime >= showDelay && zoomedTime > 0.0F;
    if (up != scoped) {
        setScoped(up);
    }
    if (scoped) {
        if (const auto* ui = world().system<platform::UiSystem>()) {
            if (ui->screenWidth() != mWidth || ui->screenHeight() != mHeight) {
                layout(ui->screenWidth(), ui->screenHeight());
            }
        }
    }
}

void ScopeView::onDisable() {
    zoomedTime = 0.0F;
    if (scoped) {
        setScoped(false);
    }
}

void ScopeView::onDestroy() {
    // The overlay is not a child of the weapon, so it has to be destroyed here or it would outlive
    // it.
    if (platform::GameObject* o = overlay.get()) {
        world().destroy(*o);
    }
}

void ScopeView::setScoped(bool on) {
    scoped = on;
    if (platform::GameObject* o = overlay.get()) {
        o->setActive(on);
    }
    // A remembered size of 0 differs from a real screen, which makes lateUpdate lay the overlay
    // out again each time it comes up.
    mWidth = 0;
    mHeight = 0;
    if (!on) {
        for (const platform::Handle<platform::MeshRenderer>& r : mHidden) {
            if (platform::MeshRenderer* renderer = r.get()) {
                renderer->setEnabled(true);
            }
        }
        mHidden.clear();
        return;
    }
    const WeaponBehavior* w = mWeapon.get();
    platform::GameObject* model = w != nullptr ? w->weaponMesh.get() : nullptr;
    if (model == nullptr) {
        return;
    }
    // The flash keeps its own switching: the shot is still seen through the lens.
    const platform::Transform* flash = w->muzzleFlash.get();
    for (platform::MeshRenderer* r : model->getAllInChildren<platform::MeshRenderer>()) {
        // Renderers that are already off are not recorded, so lowering the scope does not switch
        // on something that was hidden for another reason.
        if (r->enabled() && &r->transform() != flash) {
            r->setEnabled(false);
            mHidden.emplace_back(r);
        }
    }
}

// On a 1920 by 1080 screen the lens is 1080 square and each bar is 0.5 * 840 + 1 = 421 wide. On a
// screen taller than it is wide the max gives 0, which leaves bars of one pixel.
void ScopeView::layout(int width, int height) {
    mWidth = width;
    mHeight = height;
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    // One pixel of overlap so no seam shows between the lens and the bars.
    const float bar = std::max(0.0F, 0.5F * (w - h)) + 1.0F;
    if (platform::ScreenImage* lens = mLens.get()) {
        // The offset of minus half the size centres the square, given an anchor in the middle of
        // the screen.
        lens->setPixelRect({-0.5F * h, -0.5F * h, h, h});
    }
    if (platform::ScreenImage* left = mLeft.get()) {
        left->setPixelRect({0.0F, 0.0F, bar, h});
    }
    if (platform::ScreenImage* right = mRight.get()) {
        right->setPixelRect({-bar, 0.0F, bar, h});
    }
}

void ScopeView::reflect(platform::TypeBuilder<ScopeView>& t) {
    t.field("overlayTemplate", &ScopeView::overlayTemplate)
        .field("overlay", &ScopeView::overlay)
        .field("showDelay", &ScopeView::showDelay)
        .field("scoped", &ScopeView::scoped)
        .field("zoomedTime", &ScopeView::zoomedTime);
}

} // namespace game
