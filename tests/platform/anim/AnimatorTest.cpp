/*
 * Checks the Animator state machine: how triggers, booleans, floats and exit times select a
 * transition, and how a machine is read from scene data. machine() builds a small controller in
 * code; the tests then set parameters, step the world by 0.1 s frames and read the current state.
 * Parameters only record a value, and the transition happens in a later step, so a run() stands
 * between setting one and checking its effect. The scene tests load JSON text and check that bad
 * machines are refused with the offending name.
 */
#include "AnimTestSupport.hpp"
#include "SceneData.hpp"

#include "platform/data/Content.hpp"

#include <gmock/gmock.h>

#include <filesystem>

namespace platform::test {
namespace {

using ::testing::FloatNear;
using ::testing::HasSubstr;

class AnimatorMachine : public AnimTest {
protected:
    /// Idle -> Run while "Walk"; Run -> Slide on the "Slide" trigger; Slide -> Idle at its end;
    /// any state -> Stunned on "stunned".
    Animator& machine() {
        GameObject& go = world->createObject("Body");
        // Inactive until the tables are filled, so the machine starts up on a complete set of
        // parameters, states and transitions.
        go.setActive(false);
        auto& a = go.add<Animator>();
        a.parameters = {{"Slide", AnimatorParameterType::trigger, 0.0f},
                        {"stunned", AnimatorParameterType::trigger, 0.0f},
                        {"Walk", AnimatorParameterType::boolean, 0.0f},
                        {"speed", AnimatorParameterType::number, 0.0f}};
        a.states = {{"Idle", "idle", 1.0f, 1.0f, true},
                    {"Run", "run", 0.5f, 1.0f, true},
                    {"Slide", "slide", 0.3f, 1.0f, false},
                    {"Stunned", "stun", 1.0f, 1.0f, false}};
        // The last number is the exit time as a share of the state's length; -1 means the
        // transition doesn't wait for one. "*" matches whatever state is current. Slide has no
        // conditions, so its exit time of 1.0 alone ends it. From Run, the Slide entry stands
        // before the Idle entry, which matters when both conditions hold.
        a.transitions = {
            {"*", "Stunned", {{"stunned", AnimatorConditionMode::trigger, 0.0f}}, -1.0f},
            {"Idle", "Run", {{"Walk", AnimatorConditionMode::isTrue, 0.0f}}, -1.0f},
            {"Run", "Slide", {{"Slide", AnimatorConditionMode::trigger, 0.0f}}, -1.0f},
            {"Run", "Idle", {{"Walk", AnimatorConditionMode::isFalse, 0.0f}}, -1.0f},
            {"Slide", "Idle", {}, 1.0f},
        };
        go.setActive(true);
        return a;
    }
};

TEST_F(AnimatorMachine, a_trigger_stays_set_until_a_transition_uses_it) {
    Animator& a = machine();
    // Set while in Idle, from where no transition asks for it. It must wait there unharmed, as the
    // frames pass, until Run is reached.
    a.setTrigger("Slide");
    run(3);
    EXPECT_EQ(a.currentState(), "Idle");
    EXPECT_TRUE(a.isTriggerSet("Slide")) << "no transition from Idle uses it";

    a.setBool("Walk", true);
    // Only one transition is taken in this step, although the waiting trigger would already allow
    // the next one from Run to Slide. That one follows in the next step.
    run(1);
    EXPECT_EQ(a.currentState(), "Run");
    EXPECT_TRUE(a.isTriggerSet("Slide"));

    run(1);
    EXPECT_EQ(a.currentState(), "Slide");
    EXPECT_FALSE(a.isTriggerSet("Slide")) << "the transition consumed it";
    EXPECT_EQ(a.currentClip(), "slide");
}

TEST_F(AnimatorMachine, an_exit_time_holds_the_transition_until_the_state_has_played_that_far) {
    Animator& a = machine();
    a.setBool("Walk", true);
    run(1);
    a.setTrigger("Slide");
    // Now both ways out of Run are open, to Slide by the trigger and to Idle because Walk is
    // false. The one listed first in the table is taken.
    a.setBool("Walk", false);
    run(1);
    ASSERT_EQ(a.currentState(), "Slide");
    // The step that entered Slide added no time to it, so two frames give 0.2 / 0.3 = 2/3, short
    // of the exit time. The third reaches 1.0 and lets the state go.
    run(2);
    EXPECT_EQ(a.currentState(), "Slide");
    EXPECT_THAT(a.normalizedTime(), FloatNear(2.0f / 3.0f, kTolerance));
    run(1);
    EXPECT_EQ(a.currentState(), "Idle");
}

TEST_F(AnimatorMachine, an_any_state_transition_fires_from_every_state) {
    Animator& a = machine();
    // Leaves Idle first, so the transition is shown to fire from a state other than the default
    // one.
    a.setBool("Walk", true);
    run(1);
    a.setTrigger("stunned");
    run(1);
    EXPECT_EQ(a.currentState(), "Stunned");
    EXPECT_FALSE(a.isTriggerSet("stunned"));
}

TEST_F(AnimatorMachine, names_the_controller_does_not_know_are_ignored) {
    Animator& a = machine();
    a.setTrigger("kicksoccer");
    a.setBool("jump", true);
    // A known name with the wrong type is ignored like an unknown one: nothing is converted, so
    // the 3 does not count as true and no transition to Run follows.
    a.setFloat("Walk", 3.0f); // a boolean, not a float
    a.setBool("Slide", true); // a trigger, not a boolean
    run(2);
    EXPECT_EQ(a.currentState(), "Idle");
    EXPECT_FALSE(a.getBool("jump"));
    EXPECT_FALSE(a.isTriggerSet("kicksoccer"));
    EXPECT_FALSE(a.isTriggerSet("Slide"));
    EXPECT_FALSE(a.getBool("Walk"));
    EXPECT_FALSE(a.hasParameter("kicksoccer"));
}

TEST_F(AnimatorMachine, a_disabled_animator_neither_advances_nor_transitions) {
    Animator& a = machine();
    run(2);
    a.setEnabled(false);
    // Parameters can still be set while the animator is disabled. The value is kept, and the first
    // step after enabling acts on it.
    a.setBool("Walk", true);
    run(3);
    EXPECT_EQ(a.currentState(), "Idle");
    // Two frames ran before the animator was disabled; the three after it added nothing.
    EXPECT_THAT(a.stateTime(), FloatNear(0.2f, kTolerance));
    a.setEnabled(true);
    run(1);
    EXPECT_EQ(a.currentState(), "Run");
}

TEST_F(AnimatorMachine, float_conditions_compare_against_their_threshold) {
    Animator& a = machine();
    a.transitions.push_back({"Idle", "Slide", {{"speed", AnimatorConditionMode::greater, 2.0f}}, -1.0f});
    // The table was changed after the machine had started, so it has to be rebuilt before the new
    // transition is relied on.
    a.rebuild();
    // Equal to the threshold on purpose: greater is strict, so 2.0 doesn't pass and 2.5 does.
    a.setFloat("speed", 2.0f);
    run(1);
    EXPECT_EQ(a.currentState(), "Idle");
    a.setFloat("speed", 2.5f);
    EXPECT_FLOAT_EQ(a.getFloat("speed"), 2.5f);
    run(1);
    EXPECT_EQ(a.currentState(), "Slide");
}

class AnimatorSceneData : public AnimTest {
protected:
    // The same loading path as for the clip tests, with the error text optional.
    bool load(const std::string& json, std::string* error = nullptr) {
        return ::platform::test::loadSceneText(*world, types, json, error);
    }
};

TEST_F(AnimatorSceneData, a_machine_loads_from_scene_data_and_runs) {
    ASSERT_TRUE(load(R"({"objects": [{"id": "z", "name": "Zombie", "components": [
        {"type": "Animator", "defaultState": "Idle",
         "parameters": [{"name": "Attacking", "type": "bool"}, {"name": "attack1", "type": "trigger"}],
         "states": [{"name": "Idle", "clip": "idle", "loop": true}, {"name": "Attack", "clip": "attack", "length": 0.5}],
         "transitions": [{"from": "Idle", "to": "Attack", "conditions": [{"parameter": "Attacking", "mode": "true"}]},
                         {"from": "Attack", "to": "Idle", "exitTime": 1}]}]}]})"));
    auto* a = world->find("Zombie")->get<Animator>();
    ASSERT_NE(a, nullptr);
    // Checked before any step: the default state is entered as part of loading.
    EXPECT_EQ(a->currentState(), "Idle");
    a->setBool("Attacking", true);
    run(1);
    EXPECT_EQ(a->currentState(), "Attack");
}

TEST_F(AnimatorSceneData, a_transition_to_an_unknown_state_refuses_the_scene) {
    std::string error;
    // A wrong state name is caught on loading, not when the transition would first fire, and the
    // error has to name the state that was not found.
    EXPECT_FALSE(load(R"({"objects": [{"id": "z", "name": "Zombie", "components": [
        {"type": "Animator", "states": [{"name": "Idle"}],
         "transitions": [{"from": "Idle", "to": "Dance"}]}]}]})",
                      &error));
    EXPECT_THAT(error, HasSubstr("Dance"));

    // Both states exist here, so the refusal comes from the condition, and the error has to quote
    // the mode it couldn't read.
    EXPECT_FALSE(load(R"({"objects": [{"id": "z", "name": "Zombie", "components": [
        {"type": "Animator", "states": [{"name": "Idle"}, {"name": "Run"}],
         "transitions": [{"from": "Idle", "to": "Run", "conditions": [{"parameter": "Walk", "mode": "sideways"}]}]}]}]})",
                      &error));
    EXPECT_THAT(error, HasSubstr("sideways"));
}

} // namespace
} // namespace platform::test
