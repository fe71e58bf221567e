// Night vision on the shipped player: each press of the night-vision input swaps the flashlight's
// beam for the green, grainy night look (the camera's image effect, a green ambient light and a
// click) and the next press swaps it back, with the scene's own ambient light.

#include "PlayerFixture.hpp"

#include "effects/NightVisionSwitch.hpp"
#include "effects/nightvision.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/Renderers.hpp"

namespace game::test {
namespace {

class NightVision : public PlayerFixture {
protected:
    platform::RenderSystem& render = world.addSystem(std::make_unique<platform::RenderSystem>());
};

TEST_F(NightVision, each_press_of_the_input_swaps_the_flashlight_for_the_night_look_and_back) {
    load();
    platform::GameObject& camera = object("Main Camera");
    auto* effect = camera.get<platform::ImageEffect>();
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->material.shader(), "Custom/NightVision");
    auto* toggle = camera.get<NightVisionSwitch>();
    ASSERT_NE(toggle, nullptr);
    ASSERT_NE(toggle->nightVision.get(), nullptr);
    platform::GameObject* beam = toggle->nightVision->flashlight.get();
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(beam->name(), "Beam");
    EXPECT_EQ(beam->transform().parent()->parent()->gameObject().name(), "Flashlight") << "the flashlight's beam";
    ASSERT_NE(toggle->nightVision->noiseclick.get(), nullptr);
    platform::GameObject& click = *toggle->nightVision->noiseclick.get();
    ASSERT_TRUE(beam->activeSelf());
    ASSERT_FALSE(effect->enabled());

    struct Step {
        bool on;
        platform::Color ambient;
    };
    // Off again, the scene has its own ambient light back (not the night look's black).
    const platform::Color scene{0.45F, 0.40F, 0.30F, 1.0F};
    render.setAmbient(scene);
    const Step presses[] = {
        {true, {0.0F, 1.0F, 0.0F, 1.0F}}, {false, scene}, {true, {0.0F, 1.0F, 0.0F, 1.0F}}, {false, scene}};
    for (const Step& s : presses) {
        SCOPED_TRACE(s.on ? "on" : "off");
        tap(platform::InputButton::nightVision);
        EXPECT_EQ(toggle->on, s.on);
        EXPECT_EQ(beam->activeSelf(), !s.on);
        EXPECT_EQ(effect->enabled(), s.on);
        EXPECT_EQ(click.activeSelf(), s.on);
        EXPECT_EQ(render.settings().ambient, s.ambient);
    }
}

TEST_F(NightVision, frames_without_the_input_change_nothing) {
    load();
    tap(platform::InputButton::flashlight);
    seconds(1.0F);
    EXPECT_FALSE(object("Main Camera").get<NightVisionSwitch>()->on);
    EXPECT_FALSE(object("Main Camera").get<platform::ImageEffect>()->enabled());
}

} // namespace
} // namespace game::test
