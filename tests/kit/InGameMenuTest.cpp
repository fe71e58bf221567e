// The in-game menu: restart asks the hub and loads the running scene again; resume hides the menu
// and lets the game run again. Also the fader that covers the restart.

#include "WeaponRigFixture.hpp"

#include "kit/InGameMenu.hpp"
#include "kit/ScreenFader.hpp"

#include "platform/ui/ScreenImage.hpp"

#include <gmock/gmock.h>

namespace kit::test {
namespace {

/// A hub that counts the restarts it is asked for.
class RestartCounter : public PlayerLink {
public:
    // Points to a counter outside the hub, because each load builds a new hub and a count kept
    // inside it would start again. It must be set before RestartMap runs, which dereferences it.
    int* restarts = nullptr;
    void ApplyDamage(float, platform::GameObject*, bool) override {}
    void HealPlayer(float, bool) override {}
    void UpdateHunger(float) override {}
    void UpdateThirst(float) override {}
    void RestartMap() override { ++*restarts; }
    void UpdateHitTime() override {}
    void setCurrentWeapon(platform::Handle<WeaponLink>) override {}
};

// A world with one scene, "Range", whose loader builds the hub and the menu afresh. The loader
// captures this and the hub keeps the address of restarts, so the object must not be copied or
// moved.
struct MenuScene {
    platform::World world{platform::WorldConfig{.seed = 3, .types = &kitRegistry()}};
    int restarts = 0;
    int loads = 0;
    InGameMenu* menu = nullptr;

    MenuScene() {
        world.scenes().setBuildOrder({"Range"});
        world.scenes().setLoader([this](platform::World& w, const std::string& name,
                                        std::vector<platform::GameObject*>& roots, std::string&) {
            ++loads;
            platform::GameObject& hub = w.createDormant("Player", nullptr);
            hub.add<RestartCounter>().restarts = &restarts;
            platform::GameObject& camera = w.createDormant("CameraParent", nullptr);
            // Replaced on each load, so a menu pointer taken before a reload must not be used
            // after it.
            menu = &camera.add<InGameMenu>();
            menu->setEnabled(false);
            roots = {&hub, &camera};
            return name == "Range";
        });
        // This counts as the first load, so the tests start with loads at 1 and expect 2 after a
        // restart.
        world.loadSceneNow("Range");
        world.step(kDt);
    }
};

TEST(InGameMenu, restart_asks_the_hub_to_restart_then_loads_the_running_scene_again) {
    MenuScene scene;
    ASSERT_EQ(scene.loads, 1);
    InGameMenu* first = scene.menu;
    first->setEnabled(true);
    // A restart from a paused game has to set time going again, which the time scale check below
    // asks for.
    scene.world.clock().setTimeScale(0.0F); // the hub pauses the game while the menu shows
    first->reloadDelay = 0.5F;
    first->restart();
    EXPECT_EQ(scene.restarts, 1);
    EXPECT_FALSE(first->enabled());
    EXPECT_GT(scene.world.clock().timeScale(), 0.0F);
    // Twenty steps stay inside the 0.5 s delay; the ten that follow go past it.
    for (int i = 0; i < 20; ++i) {
        scene.world.step(kDt);
    }
    EXPECT_EQ(scene.loads, 1); // the fade shows first
    for (int i = 0; i < 10; ++i) {
        scene.world.step(kDt);
    }
    EXPECT_EQ(scene.loads, 2);
    EXPECT_EQ(scene.world.scenes().activeSceneName(), "Range");
    // The reload itself must not ask for a restart again, neither on the old hub nor on the new
    // one.
    EXPECT_EQ(scene.restarts, 1);
}

TEST(InGameMenu, a_second_restart_while_one_runs_does_nothing) {
    MenuScene scene;
    scene.menu->reloadDelay = 0.0F;
    scene.menu->restart();
    // Called in the same frame, before any step, so the first restart is still waiting even with a
    // delay of 0.
    scene.menu->restart();
    EXPECT_EQ(scene.restarts, 1);
    // The load happens while the world steps, not inside restart().
    scene.world.step(kDt);
    scene.world.step(kDt);
    EXPECT_EQ(scene.loads, 2);
}

TEST(InGameMenu, the_restart_and_resume_buttons_are_drawn_and_clicked_like_any_gui_button) {
    WeaponRig rig(1, {1});
    InGameMenu& menu = rig.cameraObject.add<InGameMenu>();
    menu.setEnabled(false);
    rig.step();
    rig.tap(platform::InputButton::menu);
    ASSERT_TRUE(menu.enabled());
    EXPECT_TRUE(rig.player.menuDisplayed);
    EXPECT_FLOAT_EQ(rig.world.clock().timeScale(), 0.0F);
    // The buttons can be found and clicked only after a step has drawn them.
    rig.step();
    ASSERT_TRUE(rig.ui.findClickable("Resume").has_value());
    EXPECT_EQ(rig.ui.clickObject("Resume"), platform::ClickResult::clicked);
    // The click is handled in the following steps, which must work although the menu has set the
    // time scale to 0.
    rig.step(2);
    EXPECT_FALSE(menu.enabled());
    EXPECT_FALSE(rig.player.menuDisplayed);
    EXPECT_FLOAT_EQ(rig.world.clock().timeScale(), 1.0F);
    EXPECT_FALSE(rig.ui.findClickable("Restart").has_value());
}

TEST(InGameMenu, the_menu_input_closes_it_again_and_restores_the_speed) {
    WeaponRig rig(1, {1});
    InGameMenu& menu = rig.cameraObject.add<InGameMenu>();
    menu.setEnabled(false);
    rig.step();
    // Half speed is used because closing the menu must bring back the speed from before it opened;
    // at 1.0 a fixed reset would pass as well.
    rig.world.clock().setTimeScale(0.5F);
    rig.tap(platform::InputButton::menu);
    ASSERT_TRUE(menu.enabled());
    rig.step();
    rig.tap(platform::InputButton::menu);
    EXPECT_FALSE(menu.enabled());
    EXPECT_FLOAT_EQ(rig.world.clock().timeScale(), 0.5F);
}

TEST(ScreenFader, a_fade_from_black_clears_the_screen_then_removes_itself) {
    WeaponRig rig(0, {});
    platform::GameObject& o = rig.world.createObject("Fade");
    ScreenFader& fader = o.add<ScreenFader>();
    // The fader destroys its own object when the screen is clear. After that the references o and
    // fader are dead, and only the handle can still be asked.
    platform::Handle<platform::GameObject> handle(&o);
    fader.fade(false, 0.5F);
    rig.step();
    const platform::ScreenImage* image = o.get<platform::ScreenImage>();
    ASSERT_NE(image, nullptr);
    EXPECT_GT(image->drawnColor().a, 0.9F);
    EXPECT_FLOAT_EQ(image->pixelInset.width, 1280.0F);
    rig.stepFor(0.6F);
    EXPECT_FALSE(handle.alive());
}

TEST(ScreenFader, a_fade_to_black_stays_black_even_while_the_game_is_paused) {
    WeaponRig rig(0, {});
    platform::GameObject& o = rig.world.createObject("Fade");
    ScreenFader& fader = o.add<ScreenFader>();
    // At time scale 0 the 0.5 s fade must still finish within the 1 s run, so it cannot depend on
    // scaled game time.
    rig.world.clock().setTimeScale(0.0F);
    fader.fade(true, 0.5F);
    rig.stepFor(1.0F);
    EXPECT_FLOAT_EQ(fader.alpha, 1.0F);
    EXPECT_FALSE(fader.fading);
    // Unlike a fade from black, this one must keep its object, or the screen would show again
    // before the next scene is there.
    EXPECT_FLOAT_EQ(o.get<platform::ScreenImage>()->drawnColor().a, 1.0F);
}

} // namespace
} // namespace kit::test
