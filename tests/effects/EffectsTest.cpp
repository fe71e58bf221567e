/*
 * Checks the picture and light effects: the tape distortion, the glitch, night vision, the strobe
 * light, the taser wire and the setting that turns the tape look on and off. Each test builds a
 * small world with render and audio systems but no real sound device, and moves it by fixed steps
 * of a sixtieth of a second, or calls an effect's own frame function directly. Scene structs add
 * the objects an effect works on and link them through handles. Random behaviour is checked by its
 * ranges and by counts over many frames.
 */
#include "effects/EffectTypes.hpp"
#include "effects/Glitch.hpp"
#include "effects/PostRenderer.hpp"
#include "effects/VhsSwitch.hpp"
#include "effects/nightvision.hpp"
#include "effects/strobelight.hpp"
#include "effects/wiregrow.hpp"
#include "menus/GameSettings.hpp"
#include "platform/app/AppServices.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/RenderImage.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/Renderers.hpp"
#include "platform/scene/World.hpp"
#include "player/FPSPlayer.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace effects_test {
namespace {

// Times in the tests turn into frame counts with this step: 60 frames are one second, 15 a
// quarter.
constexpr float kDt = 1.0f / 60.0f;

platform::TypeRegistry effectTypes() {
    platform::TypeRegistry types;
    platform::registerRenderTypes(types);
    platform::registerAudioTypes(types);
    game::registerEffectTypes(types);
    return types;
}

// Member order matters: the world keeps the address of the type registry, and the two systems are
// added to the world, so each must be built after what it uses.
struct EffectWorld {
    platform::TypeRegistry types = effectTypes();
    platform::World world{platform::WorldConfig{5, &types, nullptr}};
    platform::RenderSystem& render = world.addSystem(std::make_unique<platform::RenderSystem>());
    platform::AudioSystem& audio =
        world.addSystem(std::make_unique<platform::AudioSystem>(platform::makeNullAudioDevice()));

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.step(kDt);
        }
    }
};

/// Records what an onRenderImage hook draws.
struct BlitRecorder : platform::ImageBlitter {
    // Holds copies, so a test sees each material as it was when drawn even if the effect changes
    // it later. A blit without a material is recorded under the name "copy".
    std::vector<platform::Material> drawn;
    void blit(const platform::Material* m) override { drawn.push_back(m != nullptr ? *m : platform::Material("copy")); }
};

TEST(TapeDistortion, starts_from_the_initial_values_and_draws_the_picture_through_its_material) {
    EffectWorld w;
    game::PostRenderer& tape = w.world.createObject("Main Camera").add<game::PostRenderer>();
    const platform::Material& m = tape._material;
    EXPECT_EQ(m.shader(), "Custom/VHSeffect");
    EXPECT_EQ(m.getTexture("_SecondaryTex"), "noise");
    EXPECT_FLOAT_EQ(m.getFloat("_OffsetPosY"), 0.0f);
    EXPECT_FLOAT_EQ(m.getFloat("_OffsetColor"), 0.01f);
    EXPECT_FLOAT_EQ(m.getFloat("_OffsetDistortion"), 480.0f);
    EXPECT_FLOAT_EQ(m.getFloat("_Intensity"), 0.74f);

    BlitRecorder recorder;
    platform::RenderImage image(recorder, 1280, 720);
    tape.onRenderImage(image);
    ASSERT_EQ(recorder.drawn.size(), 1u);
    EXPECT_EQ(recorder.drawn[0].shader(), "Custom/VHSeffect");
    // One step below the initial 0.01: drawing the picture advances the tape by a frame first,
    // while the intensity stays as it was.
    EXPECT_FLOAT_EQ(recorder.drawn[0].getFloat("_OffsetColor"), 0.009f);
    EXPECT_FLOAT_EQ(recorder.drawn[0].getFloat("_Intensity"), 0.74f);
}

TEST(TapeDistortion, colour_separation_steps_down_to_rest_and_restarts_one_frame_in_four_hundred) {
    EffectWorld w;
    game::PostRenderer& tape = w.world.createObject("Main Camera").add<game::PostRenderer>();
    // Above the rest limit of 0.003, so one more step of 0.001 is taken. It ends at 0.0025: the
    // value may come to rest below the limit and is not pulled back up to it.
    tape._material.setFloat("_OffsetColor", 0.0035f);
    tape.advance();
    EXPECT_NEAR(tape._material.getFloat("_OffsetColor"), 0.0025f, 1e-7f);
    int restarts = 0;
    for (int frame = 0; frame < 40000; ++frame) {
        const float before = tape._material.getFloat("_OffsetColor");
        tape.advance();
        const float after = tape._material.getFloat("_OffsetColor");
        // At rest the value does not move by itself, so a change from there can only be a restart.
        // The other branches cover the two remaining cases: above the limit it drops by one step,
        // and at rest without a restart it stays exactly equal.
        if (before <= 0.003f && after != before) {
            ++restarts;
            EXPECT_GE(after, 0.003f);
            EXPECT_LE(after, 0.01f);
        } else if (before > 0.003f) {
            EXPECT_NEAR(after, before - 0.001f, 1e-6f);
        } else {
            EXPECT_EQ(after, before);
        }
    }
    // Restarts happen only from rest, which a restart leaves for a few frames: fewer than 1 in 400.
    EXPECT_GT(restarts, 50);
    EXPECT_LT(restarts, 100);
}

TEST(TapeDistortion, the_roll_starts_rarely_and_moves_part_of_the_way_back_without_passing_rest) {
    EffectWorld w;
    game::PostRenderer& tape = w.world.createObject("Main Camera").add<game::PostRenderer>();
    // Starts in the middle of a roll, so the way back can be followed at once without waiting for
    // a rare start.
    tape._material.setFloat("_OffsetPosY", 0.004f);
    for (int i = 0; i < 200; ++i) {
        const float before = tape._material.getFloat("_OffsetPosY");
        tape.advance();
        const float after = tape._material.getFloat("_OffsetPosY");
        // On the way back the value may shrink or stay but never change sign; once it has reached
        // 0 this check no longer applies, as a new roll may begin.
        if (before > 0.0f) {
            EXPECT_GE(after, 0.0f);
            EXPECT_LE(after, before);
        }
    }
    int starts = 0;
    int bands = 0;
    for (int i = 0; i < 30000; ++i) {
        const float before = tape._material.getFloat("_OffsetPosY");
        tape.advance();
        const float roll = tape._material.getFloat("_OffsetPosY");
        // Counts a start only when the value leaves exactly 0, so the frames in which a roll moves
        // back are not counted again.
        starts += before == 0.0f && roll != 0.0f ? 1 : 0;
        EXPECT_LE(std::abs(roll), 0.01f);
        const float band = tape._material.getFloat("_OffsetDistortion");
        // 10000 is the value in frames without a tear; a torn frame has one from 500 to 1000.
        if (band != 10000.0f) {
            ++bands;
            EXPECT_GE(band, 500.0f);
            EXPECT_LE(band, 1000.0f);
        }
        EXPECT_LE(std::abs(tape._material.getFloat("_OffsetNoiseX")), 0.3f);
        EXPECT_LE(std::abs(tape._material.getFloat("_OffsetNoiseY")), 0.3f);
    }
    // A roll starts 1 frame in 150 while at rest; the band tears 1 frame in 15.
    EXPECT_GT(starts, 60);
    // 30000 / 150 = 200 starts would need the tape to be at rest all the time. Each roll takes
    // frames away from that, so fewer are expected and the lower bound is loose.
    EXPECT_LT(starts, 220);
    // One frame in 15 makes about 2000 torn frames; the tolerance of 0.01 allows 300 more or
    // fewer.
    EXPECT_NEAR(static_cast<float>(bands) / 30000.0f, 1.0f / 15.0f, 0.01f);
}

TEST(TapeDistortion, the_same_seed_gives_the_same_tape) {
    auto run = [] {
        // Each call builds a world of its own, so the two series can match only if the random
        // numbers come from the world and not from something shared between runs.
        EffectWorld w;
        game::PostRenderer& tape = w.world.createObject("Main Camera").add<game::PostRenderer>();
        std::vector<float> out;
        for (int i = 0; i < 500; ++i) {
            tape.advance();
            // The roll and the band are added into one number per frame, so a difference in either
            // shows up.
            out.push_back(tape._material.getFloat("_OffsetPosY") + tape._material.getFloat("_OffsetDistortion"));
        }
        return out;
    };
    EXPECT_EQ(run(), run());
}

TEST(TapeDistortion, a_missing_shader_file_is_a_load_error_naming_it) {
    game::PostRenderer tape;
    // The shader is found under the normal content directory first, which proves that the error
    // below comes from the changed directory.
    EXPECT_EQ(tape.validate(), "");
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "escapade-no-shaders";
    std::filesystem::create_directories(empty);
    const char* previous = std::getenv("ESCAPADE_CONTENT_DIR");
    // Copied into a string right away, because the pointer from getenv may no longer hold the old
    // value once setenv has run.
    const std::string saved = previous != nullptr ? previous : "";
    ::setenv("ESCAPADE_CONTENT_DIR", empty.c_str(), 1);
    EXPECT_THAT(tape.validate(), ::testing::HasSubstr("content/shaders/Custom/VHSeffect.frag"));
    // Puts the variable back as it was, including not being set at all, since later tests in the
    // same process read it too.
    if (previous != nullptr) {
        ::setenv("ESCAPADE_CONTENT_DIR", saved.c_str(), 1);
    } else {
        ::unsetenv("ESCAPADE_CONTENT_DIR");
    }
}

struct GlitchScene : EffectWorld {
    platform::GameObject& camera = world.createObject("Main Camera");
    platform::ImageEffect& effect = camera.add<platform::ImageEffect>();
    platform::GameObject& sound = world.createObject("Glitch Sound");
    platform::AudioSource& source = sound.add<platform::AudioSource>();
    platform::GameObject& trigger = world.createObject("Glitch");

    GlitchScene() {
        effect.material.setShader("Custom/Glitch");
        effect.setEnabled(false);
        source.volume = 0.0f;
        // Switched off before the component is added, so the glitch does not act until its handles
        // are set and a test turns the object on.
        trigger.setActive(false);
        game::Glitch& g = trigger.add<game::Glitch>();
        g.glitchobject = platform::Handle<platform::GameObject>(&camera);
        g.glitchsound = platform::Handle<platform::GameObject>(&sound);
    }
};

TEST(GlitchEffect, goes_on_and_off_with_its_object_and_skips_a_camera_that_is_gone) {
    GlitchScene s;
    s.trigger.setActive(true);
    EXPECT_TRUE(s.effect.enabled());
    // The sound was silent before: the glitch raises the volume of a source that is already there
    // and sets it back to 0 when it goes off.
    EXPECT_FLOAT_EQ(s.source.volume, 0.5f);
    s.trigger.setActive(false);
    EXPECT_FALSE(s.effect.enabled());
    EXPECT_FLOAT_EQ(s.source.volume, 0.0f);

    s.trigger.setActive(true);
    // Destroyed while the glitch is on, so switching off has to cope with a handle whose object no
    // longer exists.
    s.world.destroyNow(s.camera);
    s.trigger.setActive(false);
    EXPECT_FLOAT_EQ(s.source.volume, 0.5f); // nothing touched once the effect's object is gone
}

struct NightScene : EffectWorld {
    platform::GameObject& flashlight = world.createObject("Flashlight");
    platform::GameObject& noise = world.createObject("Noise");
    platform::ImageEffect& grain = noise.add<platform::ImageEffect>();
    platform::GameObject& click = world.createObject("NoiseClick");
    platform::GameObject& goggles = world.createObject("NightVision");
    game::nightvision* vision = nullptr;

    NightScene() {
        grain.material.setShader("Custom/NightVision");
        grain.setEnabled(false);
        click.setActive(false);
        vision = &goggles.add<game::nightvision>();
        // Disabled before the handles are filled in, so the first enabling that has something to
        // work on is the one a test makes.
        vision->setEnabled(false);
        vision->flashlight = platform::Handle<platform::GameObject>(&flashlight);
        vision->noise = platform::Handle<platform::GameObject>(&noise);
        vision->noiseclick = platform::Handle<platform::GameObject>(&click);
    }
};

// Enabling works like a push button: the component does one swap and disables itself again at
// once. That is why the test can enable it twice in a row and get first the night view, then the
// flashlight.
TEST(NightVision, each_enabling_swaps_the_flashlight_for_green_grain_and_back) {
    NightScene s;
    s.vision->setEnabled(true);
    EXPECT_FALSE(s.vision->enabled());
    EXPECT_FALSE(s.flashlight.activeSelf());
    EXPECT_TRUE(s.grain.enabled());
    EXPECT_TRUE(s.click.activeSelf());
    EXPECT_EQ(s.render.settings().ambient, (platform::Color{0.0f, 1.0f, 0.0f, 1.0f}));

    s.vision->setEnabled(true);
    EXPECT_FALSE(s.vision->enabled());
    EXPECT_TRUE(s.flashlight.activeSelf());
    EXPECT_FALSE(s.grain.enabled());
    EXPECT_FALSE(s.click.activeSelf());
    // Switching back sets the ambient light to black; it does not bring back the colour from
    // before the first swap.
    EXPECT_EQ(s.render.settings().ambient, (platform::Color{0.0f, 0.0f, 0.0f, 1.0f}));
}

TEST(NightVision, without_a_flashlight_it_changes_nothing) {
    NightScene s;
    const platform::Color ambient = s.render.settings().ambient;
    // An empty handle stands for a missing flashlight. The component must still disable itself, or
    // the next enabling would have no effect.
    s.vision->flashlight = {};
    s.vision->setEnabled(true);
    EXPECT_FALSE(s.vision->enabled());
    EXPECT_FALSE(s.grain.enabled());
    EXPECT_EQ(s.render.settings().ambient, ambient);
}

TEST(StrobeLight, is_on_and_off_for_flick_seconds_each) {
    EffectWorld w;
    platform::GameObject& lamp = w.world.createObject("Strobe");
    platform::Light& light = lamp.add<platform::Light>();
    // A quarter second is 15 frames, so the light changes about every 15 frames.
    lamp.add<game::strobelight>().flick = 0.25f;
    // The phase in the middle of each quarter second.
    std::vector<bool> phases;
    for (int frame = 1; frame <= 120; ++frame) {
        w.step();
        // Picks frames 8, 23, 38 and so on up to 113, eight samples in all. Each lies about seven
        // frames from a change, so a switch that comes a frame early or late does not matter. For
        // frames 1 to 7 the remainder is negative, not 0, so they are skipped.
        if ((frame - 8) % 15 == 0) {
            phases.push_back(light.enabled());
        }
    }
    EXPECT_EQ(phases, (std::vector<bool>{true, false, true, false, true, false, true, false}));
}

TEST(TapeLook, the_settings_page_switches_the_level_cameras_tape_pass_and_the_choice_is_kept) {
    EffectWorld w;
    platform::AppServicesConfig config;
    config.settings = nlohmann::json::parse(R"({"video": {"vhs": true}})");
    // The settings must be in the world before the camera's switch starts, as it reads the stored
    // choice then.
    platform::AppServices& app = w.world.addSystem(std::make_unique<platform::AppServices>(std::move(config)));
    platform::GameObject& camera = w.world.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.add<platform::Camera>();
    game::PostRenderer& tape = camera.add<game::PostRenderer>();
    camera.add<game::VhsSwitch>();
    game::GameSettings& page = w.world.createObject("SettingsPage").add<game::GameSettings>();
    // The switch needs this step to apply the stored choice to the tape.
    w.step();
    EXPECT_TRUE(tape.enabled()); // the stored choice, at the level's start
    page.ToggleVhs();
    EXPECT_FALSE(tape.enabled());
    // The fallback passed here is the opposite of the expected value, here and in the last check,
    // so a setting that was not stored would fail the test and not pass by luck.
    EXPECT_FALSE(app.settingBool("/video/vhs", true));
    page.ToggleVhs();
    EXPECT_TRUE(tape.enabled());
    EXPECT_TRUE(app.settingBool("/video/vhs", false));
}

// A taser wire with a cable and a dart as children, a glow object apart from it, and a player
// whose hittaser flag decides whether the wire pulls back or freezes.
struct TaserScene : EffectWorld {
    platform::GameObject& hub = world.createObject("Player");
    game::FPSPlayer& player = hub.add<game::FPSPlayer>();
    platform::GameObject& wire = world.createObject("Wire");
    platform::GameObject& cable = world.createObject("Cable", &wire.transform());
    platform::GameObject& tip = world.createObject("Dart", &wire.transform());
    platform::GameObject& glow = world.createObject("Glow");
    game::wiregrow* grow = nullptr;

    TaserScene() {
        // Inactive while it is set up, so its time starts to count only when a test switches it
        // on.
        wire.setActive(false);
        grow = &wire.add<game::wiregrow>();
        grow->lighteffect = platform::Handle<platform::GameObject>(&glow);
        // Off at the start, so the test can see that switching on the wire shows the dart.
        tip.setActive(false);
        step();
    }
};

TEST(TaserWire, grows_a_hundredth_a_frame_for_three_seconds_pulls_back_and_is_put_away_at_four) {
    TaserScene s;
    s.wire.setActive(true);
    EXPECT_FALSE(s.glow.activeSelf());
    EXPECT_TRUE(s.tip.activeSelf());
    s.step(60);
    // The scale starts at 1: 60 frames of 0.01 give 1.6, and 178 frames give 2.78.
    EXPECT_NEAR(s.wire.transform().localScale().x, 1.6f, 1e-3f);
    s.step(118); // just short of 3 s: 178 frames of growth
    EXPECT_NEAR(s.wire.transform().localScale().x, 2.78f, 1e-3f);
    EXPECT_TRUE(s.tip.activeSelf());
    s.step(32); // past 3 s: each frame +0.01 then -0.035
    // The net change is 0.01 - 0.035 = -0.025 a frame from a peak of 2.8. At frame 210 about 30
    // frames have pulled back; counting 28 leaves two to spare, for a limit of 2.1.
    EXPECT_LT(s.wire.transform().localScale().x, 2.8f - 0.025f * 28.0f);
    EXPECT_FALSE(s.tip.activeSelf());
    // Ends at frame 250, about 4.17 s, just after the wire is put away.
    s.step(40);
    EXPECT_FALSE(s.wire.activeSelf());
}

TEST(TaserWire, freezes_at_its_length_and_glows_the_moment_the_player_is_hit) {
    TaserScene s;
    s.wire.setActive(true);
    s.step(30);
    s.player.hittaser = true;
    // Read after the flag is set but before the next step: from that step on the wire must not
    // grow any more.
    const float length = s.wire.transform().localScale().x;
    // Ten seconds, far beyond the 3 s and 4 s marks, so a hit must also stop the pulling back and
    // the putting away, not only the growth.
    s.step(600);
    EXPECT_FLOAT_EQ(s.wire.transform().localScale().x, length);
    EXPECT_TRUE(s.glow.activeSelf());
    EXPECT_TRUE(s.wire.activeSelf());
}

} // namespace
} // namespace effects_test
