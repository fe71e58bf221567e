/*
 * Checks the title components by playing them frame by frame and comparing their public fields,
 * texts, colours and positions with the expected timeline. A typical test builds its own
 * TitleWorld, creates the objects a component works on, fills in its handles, and then alternates
 * stretches of time with expectations. Waits add up within a test, so changing one moves every
 * later check in it. Some components talk through static fields, and tests write or read those
 * directly when the other component is absent. Loops that wait for an event also have a frame
 * limit, so a component that never gets there fails the test instead of hanging it.
 */
#include "TitleWorld.hpp"

#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Renderers.hpp"
#include "platform/ui/TextMesh.hpp"
#include "titles/PanWM.hpp"
#include "titles/Text_control.hpp"
#include "titles/Text_control2.hpp"
#include "titles/_Camera.hpp"
#include "titles/_particle.hpp"
#include "titles/back_to_menu4.hpp"
#include "titles/lines_creator.hpp"
#include "titles/movement.hpp"
#include "titles/particles_inst.hpp"
#include "titles/scene3_movement.hpp"
#include "titles/scenes_control.hpp"
#include "titles/t_l_script.hpp"
#include "titles/tex_letter.hpp"
#include "titles/text_control.hpp"
#include "titles/title.hpp"

#include <gmock/gmock.h>

#include <cmath>

namespace titles_test {
namespace {

using game::_Camera;
using game::PanWM;
using game::Text_control;
using game::Text_control2;
using platform::Vec3;

// Looks at direct children only, matches the whole name and keeps the child order, which the tests
// on typed letters rely on.
std::vector<platform::GameObject*> childrenNamed(const platform::GameObject& parent, const std::string& name) {
    std::vector<platform::GameObject*> out;
    for (platform::Transform* c : parent.transform().children()) {
        if (c->gameObject().name() == name) {
            out.push_back(&c->gameObject());
        }
    }
    return out;
}

TEST(FlickeringText, runs_four_rounds_each_shorter_then_stays_dark) {
    TitleWorld w;
    platform::TextMesh& text = w.world.createObject("Title").add<platform::TextMesh>();
    Text_control& flicker = text.gameObject().add<Text_control>();
    // Before the streak has passed, nothing changes.
    Text_control::visible = 0.5f;
    // With collided still unset, two seconds must leave the clock at 0 and the shared brightness
    // as the test set it, while the text's alpha follows that brightness.
    w.seconds(2.0f);
    EXPECT_FLOAT_EQ(flicker.t, 0.0f);
    EXPECT_FLOAT_EQ(Text_control::visible, 0.5f);
    EXPECT_FLOAT_EQ(text.color.a, 0.5f);

    Text_control::collided = true;
    // Count the dark spells: each round has two, and a round ends with the clock back at 4.1.
    int darkSpells = 0;
    // Starts as false so that a dark first frame is not taken for a spell; only a change from lit
    // to dark counts.
    bool wasLit = false;
    // Ends when the fourth round has been counted, or after 40 s of game time.
    for (int i = 0; i < 60 * 40 && flicker.count <= 3; ++i) {
        w.step();
        const bool lit = Text_control::visible > 0.5f;
        darkSpells += wasLit && !lit ? 1 : 0;
        wasLit = lit;
    }
    EXPECT_EQ(flicker.count, 4);
    EXPECT_EQ(darkSpells, 8);
    // Both values shrink once a round, over four rounds: 2 / 5.0625 is about 0.395, and 0.4 /
    // 2.0736 is about 0.193.
    EXPECT_NEAR(flicker.flicker, 2.0f / std::pow(1.5f, 4.0f), 1e-5f);
    EXPECT_NEAR(flicker.fl2, 0.4f / std::pow(1.2f, 4.0f), 1e-5f);
    // From then on it is dark, whatever the streak adds.
    Text_control::visible = 1.0f;
    // The brightness was just raised to 1, as a streak would do, so reading 0 shows that the
    // component overwrites it.
    w.step(2);
    EXPECT_FLOAT_EQ(Text_control::visible, 0.0f);
    EXPECT_FLOAT_EQ(text.color.a, 0.0f);
}

TEST(CrossFadingTexts, show_the_third_fourth_and_an_empty_text_each_change_sooner) {
    TitleWorld w;
    platform::GameObject& pair = w.world.createObject("Texts");
    platform::TextMesh& front = pair.add<platform::TextMesh>();
    front.text = "FIRST";
    // The test gives the component no reference to this child, so the component has to find the
    // back text itself.
    platform::GameObject& back = w.world.createObject("text2", &pair.transform());
    platform::TextMesh& behind = back.add<platform::TextMesh>();
    behind.text = "SECOND";
    Text_control2& fade = pair.add<Text_control2>();
    fade.text3 = "THIRD";
    fade.text4 = "FOURTH";

    std::vector<std::string> shown;
    std::vector<float> changeTimes;
    float elapsed = 0.0f;
    int lastCount = 0;
    for (int i = 0; i < 60 * 30; ++i) {
        w.step();
        elapsed += kDt;
        // A change of count marks a new text. The text and the time are noted in the same frame,
        // so both lists keep matching indices.
        if (fade.count != lastCount) {
            lastCount = fade.count;
            shown.push_back(fade.cur_text);
            changeTimes.push_back(elapsed);
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"THIRD", "FOURTH", ""}));
    // The two meshes take turns: the front gets the third text, the back gets the fourth, and the
    // front then gets the empty one. That is why the back still holds "FOURTH".
    EXPECT_EQ(front.text, "");
    EXPECT_EQ(behind.text, "FOURTH");
    EXPECT_EQ(fade.count, 3);
    // The pauses of 3, 2.5 and 2.14 s are 3 divided by 1, 1.2 and 1.4, so a third change leaves
    // 1.6.
    EXPECT_NEAR(fade.acceleration, 1.6f, 1e-5f);
    // Stops the test here if a change is missing, since the lines below index all three times.
    ASSERT_EQ(changeTimes.size(), 3u);
    // Each gap is a pause of delay / acceleration plus a fade: the pauses shrink (3, 2.5, 2.14 s).
    EXPECT_GT(changeTimes[0], 3.0f);
    // The half second is slack for the fades, which are part of each gap; the pauses alone would
    // shrink.
    EXPECT_LT(changeTimes[2] - changeTimes[1], changeTimes[1] - changeTimes[0] + 0.5f);
    EXPECT_NEAR(front.color.a, fade.visible1, 0.1f);
    EXPECT_NEAR(behind.color.a, fade.visible2, 0.1f);
}

TEST(CrossFadingTexts, rotate_turns_the_x_angle_a_hundredth_of_the_way_back) {
    TitleWorld w;
    Text_control2& fade = w.make<Text_control2>("Texts");
    fade.transform().setEulerAngles({50.0f, 0.0f, 0.0f});
    // Called directly with no frame run, so this measures a single call: 50 less a hundredth of 50
    // is 49.5.
    fade.rotate();
    EXPECT_NEAR(fade.transform().eulerAngles().x, 49.5f, 1e-3f);
}

// Shared set-up for the typed titles. The world is declared first because the letter template and
// the row are created in it. Typists are children of the row, and the letters they type are looked
// for beside them, under the same row.
struct TypedTitles : ::testing::Test {
    TitleWorld w;
    platform::GameObject& letter = w.world.createObject("Letter", &w.world.prototypeRoot());
    platform::GameObject& row = w.world.createObject("Row");

    TypedTitles() {
        letter.add<platform::TextMesh>();
        letter.add<game::t_l_script>();
    }
    // The object's name matters: it decides which of the three titles is typed and after what
    // delay, so all typists can carry the same texts.
    game::title& typist(const std::string& name, Vec3 at) {
        platform::GameObject& o = w.world.createObject(name, &row.transform());
        o.transform().setPosition(at);
        game::title& t = o.add<game::title>();
        t.t_l.prototype = platform::Handle<platform::GameObject>(&letter);
        t.title1 = "ABC";
        t.title2 = "DEFG";
        t.title3 = "HI";
        return t;
    }
    std::vector<std::string> letters() const {
        std::vector<std::string> out;
        // Child order is typing order here. Each child named "Letter" must have a TextMesh, as the
        // pointer is used unchecked.
        for (platform::GameObject* o : childrenNamed(row, "Letter")) {
            out.push_back(o->get<platform::TextMesh>()->text);
        }
        return out;
    }
};

TEST_F(TypedTitles, each_title_is_typed_after_its_delay_a_letter_every_tenth_of_a_second) {
    game::title& first = typist("title1", {1.0f, 2.0f, 0.0f});
    typist("title2", {1.0f, 1.0f, 0.0f});
    typist("title3", {1.0f, 0.0f, 0.0f});
    typist("title4", {1.0f, -1.0f, 0.0f});
    // Just short of the first delay, so nothing may be typed yet; 0.6 s later all three letters
    // must be out.
    w.seconds(2.9f);
    EXPECT_TRUE(letters().empty());
    w.seconds(0.6f);
    EXPECT_EQ(letters(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(first.t1_stop);
    // The letter index is back at 0 once the title is complete.
    EXPECT_EQ(first.let_n, 0);
    const std::vector<platform::GameObject*> typed = childrenNamed(row, "Letter");
    for (std::size_t i = 0; i < typed.size(); ++i) {
        // Letters start at the typist's own x and stand a seventh of a unit apart: 1, 1.143,
        // 1.286.
        EXPECT_NEAR(typed[i]->transform().position().x, 1.0f + static_cast<float>(i) / 7.0f, 1e-4f);
    }
    w.seconds(6.0f); // title2 from 9 s
    // The clock is at 9.5 s: three letters of title1 and four of title2.
    EXPECT_EQ(letters().size(), 7u);
    w.seconds(6.6f); // title3 from 15 s, its letters 0.125 apart; "title4" never types
    const std::vector<platform::GameObject*> all = childrenNamed(row, "Letter");
    // Three, four and two letters make nine, so indices 7 and 8 below are the "H" and "I" of
    // title3. A typing "title4" would raise the count.
    ASSERT_EQ(all.size(), 9u);
    EXPECT_NEAR(all[8]->transform().position().x - all[7]->transform().position().x, 0.125f, 1e-4f);
}

TEST_F(TypedTitles, a_letter_fades_in_upright_and_fades_out_tipping_back) {
    // Made straight from the template, without a typist, so the letter's life starts at this first
    // frame.
    platform::GameObject& one = w.world.instantiate(letter, &row.transform());
    // The tilt is set before the first step; the letter should turn upright from it and come back
    // to it while fading out.
    one.transform().setEulerAngles({40.0f, 0.0f, 0.0f});
    w.step();
    EXPECT_LT(one.get<platform::TextMesh>()->color.a, 0.2f);
    w.seconds(0.95f);
    EXPECT_GT(one.get<platform::TextMesh>()->color.a, 0.99f);
    EXPECT_LT(one.transform().eulerAngles().x, 1.0f);
    w.seconds(4.0f);
    EXPECT_LT(one.get<platform::TextMesh>()->color.a, 0.01f);
    EXPECT_GT(one.transform().eulerAngles().x, 39.0f);
}

TEST(UnfoldingText, unfolds_then_blinks_six_times_faster_and_turns_to_its_second_text) {
    TitleWorld w;
    platform::GameObject& textObject = w.world.createObject("Title");
    platform::TextMesh& text = textObject.add<platform::TextMesh>();
    platform::GameObject& a = w.world.createObject("L1", &textObject.transform());
    platform::GameObject& b = w.world.createObject("L2", &textObject.transform());
    game::text_control& unfold = textObject.add<game::text_control>();
    unfold.l1 = platform::Handle<platform::LensFlare>(&a.add<platform::LensFlare>());
    unfold.l2 = platform::Handle<platform::LensFlare>(&b.add<platform::LensFlare>());
    unfold.text2 = "SECOND";
    w.step();
    // The test never set this text, so it comes from the component's own default.
    EXPECT_EQ(text.text, "YOUR FIRST TEXT");
    w.seconds(2.0f);
    EXPECT_NEAR(textObject.transform().localScale().y, 1.0f, 1e-3f);
    // The flares slid apart by the same steps, and faded out.
    EXPECT_NEAR(a.transform().localPosition().x, 1.2f, 0.01f);
    EXPECT_NEAR(b.transform().localPosition().x, -1.2f, 0.01f);
    EXPECT_LE(a.get<platform::LensFlare>()->getBrightness(), 0.0f);

    // No camera exists in this world, so the test writes the shared angle itself, and dark spells
    // are counted only from here on.
    _Camera::angle = 10.0f;
    int darkSpells = 0;
    bool lit = true;
    for (int i = 0; i < 60 * 5; ++i) {
        w.step();
        const bool now = text.color.a > 0.5f;
        // Counts changes from lit to dark. The text starts lit, so going dark for the first time
        // counts.
        darkSpells += lit && !now ? 1 : 0;
        lit = now;
    }
    // Six dark spells, the last replaced in the same frame by the second text.
    EXPECT_EQ(darkSpells, 5);
    EXPECT_EQ(unfold.blink, 10);
    EXPECT_EQ(text.text, "SECOND");
    EXPECT_FLOAT_EQ(text.color.a, 1.0f);
    EXPECT_NEAR(textObject.transform().eulerAngles().y, 180.0f, 1e-3f);
}

TEST(OrbitingCamera, swings_towards_half_a_turn_and_menu_resets_the_shared_angle) {
    TitleWorld w;
    platform::GameObject& centre = w.world.createObject("tc");
    _Camera& orbit = w.make<_Camera>("Main Camera", {0.0f, 1.0f, -8.0f});
    w.seconds(1.9f);
    EXPECT_FLOAT_EQ(_Camera::angle, 0.0f);
    // The test never assigned tc; the component found the object by its name.
    EXPECT_EQ(orbit.tc.get(), &centre);
    // Distance from the vertical axis through the centre, taken at the camera's own height. It is
    // measured after the wait, since the camera may no longer be at its starting 8 units.
    const float radius = glm::length(orbit.transform().position() - Vec3{0.0f, 1.0f, 0.0f});
    w.seconds(10.0f);
    // After nearly 12 s the angle is close to half a turn but has not reached it: the swing slows
    // as it nears its end.
    EXPECT_GT(_Camera::angle, 170.0f);
    EXPECT_LT(_Camera::angle, 180.0f);
    // It orbits at its height and creeps in along z only before it turns away.
    EXPECT_NEAR(orbit.transform().position().y, 1.0f, 1e-3f);
    EXPECT_LE(glm::length(orbit.transform().position() - Vec3{0.0f, 1.0f, 0.0f}), radius + 0.01f);

    ASSERT_EQ(w.ui.clickObject("MENU"), platform::ClickResult::clicked);
    // Leaves a frame or two for the click to be handled and the scene request to reach the loader.
    w.step(2);
    EXPECT_FLOAT_EQ(_Camera::angle, 0.0f);
    EXPECT_EQ(w.loads, (std::vector<std::string>{"TitleSelect"}));
}

TEST(TitleButtons, the_selection_opens_scenes_one_to_five_and_menu_returns_to_it) {
    for (int n = 1; n <= 5; ++n) {
        // A new world for each button, so the list of loads holds just the one scene asked for by
        // this click.
        TitleWorld w;
        w.make<game::scenes_control>("Scenes");
        // An immediate-GUI button exists only while its component draws it, so a frame must run
        // before it can be clicked.
        w.step();
        ASSERT_EQ(w.ui.clickObject("scene " + std::to_string(n)), platform::ClickResult::clicked) << n;
        w.step(2);
        EXPECT_EQ(w.loads, (std::vector<std::string>{"Title" + std::to_string(n)}));
    }
    // Every title's own "MENU" button goes back to position 0.
    TitleWorld w;
    w.make<game::back_to_menu4>("Back");
    w.step();
    ASSERT_EQ(w.ui.clickObject("MENU"), platform::ClickResult::clicked);
    w.step(2);
    EXPECT_EQ(w.loads, (std::vector<std::string>{"TitleSelect"}));
}

TEST(LightLines, p_1_releases_its_lines_at_once_p_2_after_six_seconds_and_the_text_opens) {
    TitleWorld w;
    platform::GameObject& proto = w.world.createObject("Line", &w.world.prototypeRoot());
    auto make = [&](const std::string& name) {
        platform::GameObject& o = w.world.createObject(name);
        platform::GameObject& label = w.world.createObject("text", &o.transform());
        label.add<platform::TextMesh>();
        game::lines_creator& c = o.add<game::lines_creator>();
        // All four templates share one prototype called "Line", yet the copies are counted below
        // by other names: the creator names each copy after its kind.
        for (platform::TemplateRef* t : {&c.lines, &c.unfocused_lines, &c.unfocused_lines_2, &c.transparent}) {
            t->prototype = platform::Handle<platform::GameObject>(&proto);
        }
        c.lf = platform::Handle<platform::LensFlare>(&o.add<platform::LensFlare>());
        // Starts dark, so any brightness seen later was put there by the component.
        c.lf->setBrightness(0.0f);
        return &c;
    };
    game::lines_creator* first = make("p_1");
    game::lines_creator* second = make("p_2");
    w.step(2);
    // The label starts closed, with no width or height, and has to open to full size later.
    EXPECT_EQ(first->transform().findChild("text")->localScale(), (Vec3{0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(childrenNamed(first->gameObject(), "lines").size(), 5u);
    EXPECT_EQ(childrenNamed(first->gameObject(), "unfocused_lines").size(), 5u);
    EXPECT_EQ(childrenNamed(first->gameObject(), "unfocused_lines_2").size(), 5u);
    EXPECT_EQ(childrenNamed(first->gameObject(), "transparent").size(), 1u);
    EXPECT_TRUE(childrenNamed(second->gameObject(), "lines").empty());
    // Two frames and 1.1 s make about 1.13 s, inside the flash. Moving the earlier steps could
    // push this check out of that window.
    w.seconds(1.1f);
    EXPECT_GT(first->lf->getBrightness(), 0.0f); // the flash between 0.95 and 1.2 s
    w.seconds(3.0f);
    EXPECT_GT(first->transform().findChild("text")->localScale().x, 0.99f);
    EXPECT_LE(first->lf->getBrightness(), 0.0f);
    EXPECT_EQ(childrenNamed(first->gameObject(), "lines").size(), 5u); // made once
    // The total is now about 6.6 s, past the six seconds that p_2 waits.
    w.seconds(2.5f);
    EXPECT_EQ(childrenNamed(second->gameObject(), "lines").size(), 5u);
}

TEST(LightLines, a_copy_moves_by_its_name_soft_lines_first_sharp_lines_after_two_seconds) {
    TitleWorld w;
    const std::vector<std::pair<std::string, float>> cases{
        {"unfocused_lines", 0.0f}, {"unfocused_lines_2", 1.0f}, {"lines", 2.0f}, {"other", 1e9f}};
    // Each name carries the second at which its line starts to move; 1e9 stands for never.
    for (const auto& [name, startsAt] : cases) {
        game::scene3_movement& line = w.make<game::scene3_movement>(name);
        w.step();
        const Vec3 wiggle{line.wiggle_x, line.wiggle_y, line.wiggle_z};
        // Stops a tenth of a second before the start, or at 2.9 s for the name that never moves.
        // For a start of 0 the time is negative and no frame runs.
        w.seconds(std::min(startsAt, 3.0f) - 0.1f);
        if (startsAt > 0.0f) {
            EXPECT_EQ((Vec3{line.wiggle_x, line.wiggle_y, line.wiggle_z}), wiggle) << name;
        }
        // Now about 0.2 s past the start, so t has passed 1 for the names that move and must not
        // have for "other".
        w.seconds(0.3f);
        EXPECT_EQ(line.t > 1.0f, startsAt < 100.0f) << name;
        if (startsAt < 100.0f) {
            EXPECT_LT(line.extra_force, 0.99f) << name;
        }
        // All cases share one world, so each line is removed before the next is made.
        w.world.destroyNow(line.gameObject());
    }
}

TEST(BlinkingSpark, fades_in_then_blinks_with_its_light_and_removes_itself_after_three_blinks) {
    TitleWorld w;
    platform::GameObject& spark = w.world.createObject("Spark");
    platform::MeshRenderer& quad = spark.add<platform::MeshRenderer>();
    // The fade is read from this shader's "_TintColor".
    quad.material().setShader("Particles/Additive");
    platform::GameObject& lamp = w.world.createObject("Point light", &spark.transform());
    platform::Light& light = lamp.add<platform::Light>();
    light.setIntensity(0.3f);
    spark.add<game::_particle>();
    // The spark deletes itself, which would leave the reference dangling; the handle can still be
    // asked whether the object lives.
    const platform::Handle<platform::GameObject> handle(&spark);
    w.step();
    EXPECT_LT(quad.material().getColor("_TintColor").a, 0.2f);
    w.seconds(2.0f);
    EXPECT_GT(quad.material().getColor("_TintColor").a, 0.99f);
    // About 3.12 s in, the lamp still has its starting 0.3; a tenth later, at about 3.22 s, it
    // must be off.
    w.seconds(1.1f);
    EXPECT_FLOAT_EQ(light.getIntensity(), 0.3f);
    w.seconds(0.1f);
    EXPECT_FLOAT_EQ(light.getIntensity(), 0.0f); // dark 0.2 s after its third second
    w.seconds(1.0f);
    EXPECT_FALSE(handle.alive());
}

TEST(SparkSpawner, spawns_each_kind_at_its_interval_around_itself) {
    TitleWorld w;
    platform::GameObject& a = w.world.createObject("A", &w.world.prototypeRoot());
    platform::GameObject& b = w.world.createObject("B", &w.world.prototypeRoot());
    platform::GameObject& c = w.world.createObject("C", &w.world.prototypeRoot());
    game::particles_inst& spawner = w.make<game::particles_inst>("Sparks", {10.0f, 0.0f, 0.0f});
    spawner.particle1.prototype = platform::Handle<platform::GameObject>(&a);
    spawner.particle2.prototype = platform::Handle<platform::GameObject>(&b);
    spawner.particle3.prototype = platform::Handle<platform::GameObject>(&c);
    w.seconds(4.0f);
    // Counts the copies by name among the root objects and checks on the way that each lies within
    // 5 units along x and z and 1 along y of the spawner at x = 10.
    auto count = [&](const std::string& name) {
        int n = 0;
        for (platform::GameObject* o : w.world.roots()) {
            if (o->name() == name) {
                ++n;
                const Vec3 d = o->transform().position() - Vec3{10.0f, 0.0f, 0.0f};
                EXPECT_LE(std::abs(d.x), 5.0f);
                EXPECT_LE(std::abs(d.y), 1.0f);
                EXPECT_LE(std::abs(d.z), 5.0f);
                // Kinds B and C appear only on the positive z side of the spawner; A may be on
                // either side.
                if (name != "A") {
                    EXPECT_GE(d.z, 0.0f);
                }
            }
        }
        return n;
    };
    // About 4 s / interval of each: every 0.4, 0.45 and 0.35 s (a frame later, at 60 frames a second).
    EXPECT_NEAR(count("A"), 4.0f / 0.4f, 1.0f);
    // 4 / 0.45 is 8.9, so 8 or 9 copies pass; for C, 4 / 0.35 is 11.4, so 11 or 12 pass.
    EXPECT_NEAR(count("B"), 4.0f / 0.45f, 1.0f);
    EXPECT_NEAR(count("C"), 4.0f / 0.35f, 1.0f);
}

TEST(LightStreak, passing_the_text_shakes_the_camera_lights_the_text_and_recolours_the_flare) {
    TitleWorld w;
    platform::GameObject& zone = w.world.createObject("Zone");
    // The box reaches from -1 to 1 on x. It is a trigger, so the streak passes through and is
    // reported instead of being stopped.
    zone.add<platform::BoxCollider>().setSize({2.0f, 2.0f, 2.0f});
    zone.get<platform::BoxCollider>()->setTrigger(true);
    game::movement& streak = w.make<game::movement>("Streak", {-3.0f, 0.0f, 0.0f});
    platform::Rigidbody& body = streak.gameObject().add<platform::Rigidbody>();
    // Without gravity the streak stays at y = 0 and cannot drop below the zone on its way.
    body.setUseGravity(false);
    streak.gameObject().add<platform::SphereCollider>().setRadius(0.1f);
    streak.lf = platform::Handle<platform::LensFlare>(&streak.gameObject().add<platform::LensFlare>());
    w.step();
    // At 6 units a second the sphere touches the box after 1.9 units, about a third of a second,
    // and is clear of it after 4.1 units, about 0.7 s. The 120 frames below leave ample room.
    body.setVelocity({6.0f, 0.0f, 0.0f});
    bool entered = false;
    for (int i = 0; i < 120 && !Text_control::collided; ++i) {
        w.step();
        // Remembers that the camera shake was raised at some point, because the value may have
        // changed again by the time the loop ends.
        entered = entered || PanWM::shake_value > 0.0f;
    }
    EXPECT_TRUE(entered);
    EXPECT_TRUE(Text_control::collided);
    EXPECT_TRUE(streak.coll);
    EXPECT_GT(Text_control::visible, 0.5f);
    EXPECT_GT(streak.extra_force, 1.0f);
    EXPECT_EQ(streak.lf->color, (platform::Color{0.4627451f, 0.41960785f, 1.0f, 0.0f}));
    // After the pass the shake dies down towards rest.
    const float shake = PanWM::shake_value;
    // Half a second with no further contact, after which both shake values must be lower.
    w.step(30);
    EXPECT_LT(PanWM::shake_value, shake);
    EXPECT_LT(PanWM::shake_speed, 10.0f);
}

TEST(TitleCamera, follows_the_pointer_a_few_degrees_and_shakes_with_the_shared_strength) {
    TitleWorld w;
    PanWM& pan = w.make<PanWM>("Main Camera");
    w.input.script().movePointer({1280.0f, 360.0f});
    // The view eases towards the pointer, so it gets three seconds to settle before the exact
    // angle is checked.
    w.seconds(3.0f);
    EXPECT_NEAR(pan.mRot.x, 1.0f, 1e-3f);
    EXPECT_NEAR(pan.transform().localEulerAngles().y, 5.0f, 0.01f);
    // Set by hand, since no streak runs here. The peak must come near 1 without passing it, so
    // this value is the largest offset of the shake.
    PanWM::shake_value = 1.0f;
    float largest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        w.step();
        largest = std::max(largest, std::abs(pan.shake.x));
    }
    EXPECT_GT(largest, 0.9f);
    EXPECT_LE(largest, 1.0f);
}

TEST(FloatingLetter, shows_a_random_letter_and_bobs_three_units_about_its_place) {
    TitleWorld w;
    platform::GameObject& o = w.world.createObject("Letter");
    platform::TextMesh& text = o.add<platform::TextMesh>();
    game::tex_letter& letter = o.add<game::tex_letter>();
    w.step();
    ASSERT_EQ(text.text.size(), 1u);
    // The field name holds a number, the letter's place counted from "A": 0 shows "A", 2 shows
    // "C".
    EXPECT_EQ(text.text[0], static_cast<char>('A' + letter.name));
    EXPECT_GE(letter.rand, 0.5f);
    EXPECT_LE(letter.rand, 2.0f);
    // Starting limits far outside the range, so the first frame replaces both.
    float low = 1e9f;
    float high = -1e9f;
    for (int i = 0; i < 60 * 15; ++i) {
        w.step();
        // Measured from the place the letter itself remembers in pos, so the result does not
        // depend on where the object stands.
        low = std::min(low, o.transform().position().y - letter.pos.y);
        high = std::max(high, o.transform().position().y - letter.pos.y);
    }
    EXPECT_NEAR(low, -3.0f, 0.05f);
    EXPECT_NEAR(high, 3.0f, 0.05f);
}

} // namespace
} // namespace titles_test
