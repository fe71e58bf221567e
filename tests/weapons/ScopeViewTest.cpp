// The sniper rifle's scope on the shipped rig: held zoom brings the eyepiece over the screen and
// hides the rifle once it has reached the eye; letting go, third person or putting the rifle away
// lifts it and shows the rifle again; the lens stays round on any screen.

#include "WeaponRigFixture.hpp"

#include "weapons/ScopeView.hpp"

#include "kit/PlayerCameraRig.hpp"
#include "kit/PlayerLink.hpp"

#include "platform/render/Renderers.hpp"
#include "platform/ui/ScreenImage.hpp"

namespace game::test {
namespace {

// Sets the zoom and camera flags directly, steps the world, and reads the result from the
// overlay's active state, the rifle's mesh renderers and the pixel rectangles of the overlay's
// images. The fixture loads the rig with the sniper rifle and keeps its ScopeView for the tests.
// The number of renderers drawn is counted before the first zoom, so later checks compare with the
// rifle's own figure and not a fixed one.
constexpr int kSniper = 7;

class Scope : public WeaponRig {
protected:
    void SetUp() override {
        load(kSniper);
        scope = weapon->gameObject().get<ScopeView>();
        ASSERT_NE(scope, nullptr);
        ASSERT_TRUE(scope->overlay);
    }
    // Writes the player's flag instead of pressing a button; the third-person test relies on it
    // staying set while the camera changes.
    void zoom(bool on) { weapon->FPSPlayerComponent->zoomed = on; }
    bool overlayShown() { return scope->overlay->activeInHierarchy(); }
    /// How many of the rifle model's renderers draw now, the flash aside.
    int modelRenderersOn() {
        // Looks at each renderer's own enabled switch, and leaves out the muzzle flash by
        // comparing transforms.
        int on = 0;
        for (platform::MeshRenderer* r : weapon->weaponMesh->getAllInChildren<platform::MeshRenderer>()) {
            if (r->enabled() && &r->transform() != weapon->muzzleFlash.get()) {
                ++on;
            }
        }
        return on;
    }
    platform::Rect rectOf(const char* name) {
        platform::Transform* t = scope->overlay->transform().find(name);
        EXPECT_NE(t, nullptr) << name;
        // ASSERT needs a function that returns void, so a missing child is reported above and an
        // empty rectangle handed back.
        return t != nullptr ? t->gameObject().get<platform::ScreenImage>()->pixelInset : platform::Rect{};
    }

    ScopeView* scope = nullptr;
};

TEST_F(Scope, comes_up_once_the_rifle_reaches_the_eye_and_hides_the_rifle_until_the_zoom_is_let_go) {
    const int drawn = modelRenderersOn();
    ASSERT_GT(drawn, 0);
    EXPECT_FALSE(overlayShown());
    zoom(true);
    // Brackets the delay by a frame on either side: a delay of 10 steps is checked after 9 and
    // again after 11.
    steps(static_cast<int>(scope->showDelay / kDt) - 1);
    EXPECT_FALSE(overlayShown()) << "the rifle is still on its way to the eye";
    steps(2);
    EXPECT_TRUE(overlayShown());
    EXPECT_EQ(modelRenderersOn(), 0);
    zoom(false);
    steps(1);
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(modelRenderersOn(), drawn);
}

TEST_F(Scope, third_person_and_putting_the_rifle_away_lift_it) {
    const int drawn = modelRenderersOn();
    auto* rig = world.findObjectOfType<kit::PlayerCameraRig>();
    zoom(true);
    seconds(0.5F);
    ASSERT_TRUE(overlayShown());
    rig->thirdPerson = true;
    steps(1);
    EXPECT_FALSE(overlayShown());
    EXPECT_EQ(modelRenderersOn(), drawn);
    rig->thirdPerson = false;
    // The zoom is still held, so the scope must return by itself once its delay has run again.
    seconds(0.5F);
    ASSERT_TRUE(overlayShown());
    inventory->weapon(2)->haveWeapon = true;
    inventory->selectWeapon(2);
    seconds(0.5F);
    EXPECT_FALSE(overlayShown());
    // The zoom is let go before the rifle returns, or the scope would hide the renderers being
    // counted.
    zoom(false);
    inventory->selectWeapon(kSniper);
    seconds(0.8F);
    EXPECT_EQ(modelRenderersOn(), drawn) << "the rifle comes back whole";
}

TEST_F(Scope, the_lens_is_a_square_as_tall_as_the_screen_between_two_black_bars) {
    struct ScreenCase {
        int width, height;
    };
    for (const ScreenCase c : {ScreenCase{1280, 720}, ScreenCase{2400, 1080}, ScreenCase{1024, 768}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        platform::Screen screen;
        screen.width = c.width;
        screen.height = c.height;
        ui.setScreen(screen);
        zoom(true);
        seconds(0.3F);
        const auto h = static_cast<float>(c.height);
        const platform::Rect lens = rectOf("Lens");
        EXPECT_FLOAT_EQ(lens.width, h);
        EXPECT_FLOAT_EQ(lens.height, h);
        // The offset runs from the middle of the screen, so half the height to the left centres
        // the lens: -360 for 720.
        EXPECT_FLOAT_EQ(lens.x, -0.5F * h);
        // Each bar fills one side and laps a pixel over the lens so no gap shows: at 1280x720 that
        // is 0.5 * 560 + 1 = 281.
        const float bar = 0.5F * (static_cast<float>(c.width) - h) + 1.0F;
        EXPECT_FLOAT_EQ(rectOf("Left").width, bar);
        EXPECT_FLOAT_EQ(rectOf("Right").width, bar);
        EXPECT_FLOAT_EQ(rectOf("Right").x, -bar);
        // Lowered after each size, so the next one brings the scope up afresh.
        zoom(false);
        steps(1);
    }
}

} // namespace
} // namespace game::test
