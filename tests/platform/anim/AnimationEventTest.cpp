/*
 * Checks that clips fire their timed events as playback passes them, and that clips written in
 * scene JSON become playable states. In the event tests an EventLog sits on the same object as the
 * Animation; the world is stepped in frames of 0.1 s and the log shows which calls arrived, and in
 * what order. The scene tests load JSON text into the fixture's world and inspect the resulting
 * component or the error text. Event times lie between frame times, so rounding in the summed
 * frame time can't move a call to another frame.
 */
#include "AnimTestSupport.hpp"
#include "SceneData.hpp"

#include "platform/data/Content.hpp"
#include "platform/data/Reflect.hpp"

#include <gmock/gmock.h>

#include <filesystem>

namespace platform::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

/// Records what the clip events called.
struct EventLog : Behaviour {
    // Kept in call order, so a test can check order and repeats as well as presence.
    std::vector<std::string> calls;
    void OnCamera() { calls.push_back("OnCamera"); }
    void Flash() { calls.push_back("Flash"); }
    // Registers one method as a message and the other as an operation, so both ways of naming an
    // event's target are exercised.
    static void reflect(TypeBuilder<EventLog>& t) {
        t.message("OnCamera", &EventLog::OnCamera);
        t.operation("Flash", &EventLog::Flash);
    }
};

class AnimationEvents : public AnimTest {
protected:
    AnimationEvents() {
        registerType<EventLog>(types, "EventLog");
        // Replaces the world that the AnimTest constructor built, so that the one in use is
        // created after EventLog is registered. The new world starts without systems, so the
        // AnimationSystem has to be added again; without it no clip would advance.
        world = std::make_unique<World>(WorldConfig{1, &types, nullptr});
        world->addSystem(std::make_unique<AnimationSystem>());
    }
};

TEST_F(AnimationEvents, an_event_calls_its_operation_or_message_when_the_clip_passes_it) {
    GameObject& go = world->createObject("Tv");
    auto& log = go.add<EventLog>();
    auto& anim = go.add<Animation>();
    AnimationClip c = clip("incamera", 1.0f, WrapMode::once);
    // The dotted form names a type and its operation, the bare name a message. With 0.1 s frames,
    // 0.25 is passed in the third frame (0.2 to 0.3) and 0.55 in the sixth (0.5 to 0.6), which is
    // why the runs below are 2, 1 and 3 frames long.
    c.events = {{0.25f, "EventLog.Flash"}, {0.55f, "OnCamera"}};
    anim.addClip(c);
    anim.play("incamera");

    run(2);
    EXPECT_TRUE(log.calls.empty());
    run(1);
    EXPECT_THAT(log.calls, ElementsAre("Flash"));
    run(3);
    EXPECT_THAT(log.calls, ElementsAre("Flash", "OnCamera"));
    // Frames 7 to 11 carry the clip past its 1.0 s end, where a rewind to the start must not fire
    // the events again.
    run(5);
    EXPECT_THAT(log.calls, ElementsAre("Flash", "OnCamera")) << "a once clip passes each event once";
}

TEST_F(AnimationEvents, a_looping_clip_fires_its_event_on_every_round) {
    GameObject& go = world->createObject("Walker");
    auto& log = go.add<EventLog>();
    auto& anim = go.add<Animation>();
    AnimationClip c = clip("walk", 0.4f, WrapMode::loop);
    // The event is passed at 0.15, 0.55 and 0.95 s of total play time, which is in frames 2, 6 and
    // 10.
    c.events = {{0.15f, "OnCamera"}};
    anim.addClip(c);
    anim.play("walk");

    run(12); // 1.2 s: three rounds
    EXPECT_EQ(log.calls.size(), 3u);
}

TEST_F(AnimationEvents, no_event_fires_while_paused) {
    GameObject& go = world->createObject("Tv");
    auto& log = go.add<EventLog>();
    auto& anim = go.add<Animation>();
    AnimationClip c = clip("incamera", 1.0f);
    // Early enough that the first unscaled frame would pass it, so an empty log can only come from
    // the time scale of 0.
    c.events = {{0.05f, "OnCamera"}};
    anim.addClip(c);
    anim.play("incamera");
    world->clock().setTimeScale(0.0f);
    run(5);
    EXPECT_TRUE(log.calls.empty());
}

class AnimationSceneData : public AnimTest {
protected:
    // Loads into the fixture's world with the fixture's types. Callers that expect success can
    // leave error null; the refusal tests pass a string to read the reason from.
    bool load(const std::string& json, std::string* error = nullptr) {
        return ::platform::test::loadSceneText(*world, types, json, error);
    }
};

TEST_F(AnimationSceneData, clips_declared_on_the_component_become_states) {
    ASSERT_TRUE(load(R"({"objects": [{"id": "npc", "name": "Npc", "components": [
        {"type": "Animation", "clip": "idle", "wrapMode": "loop",
         "clips": [{"name": "idle", "length": 2},
                   {"name": "shoot", "length": 0.4, "wrap": "once", "events": [{"time": 0.1, "call": "Fire"}]},
                   {"name": "die", "length": 1.5, "wrap": "clampForever"}]}]}]})"));
    auto* anim = world->find("Npc")->get<Animation>();
    ASSERT_NE(anim, nullptr);
    ASSERT_EQ(anim->states().size(), 3u);
    // The idle clip names no wrap of its own, so it takes the component's wrapMode; the other two
    // keep the one they declare.
    EXPECT_EQ(anim->state("idle")->wrapMode, WrapMode::loop);
    EXPECT_EQ(anim->state("shoot")->wrapMode, WrapMode::once);
    EXPECT_EQ(anim->state("die")->wrapMode, WrapMode::clampForever);
    EXPECT_FLOAT_EQ(anim->state("shoot")->length, 0.4f);
    EXPECT_TRUE(anim->isPlaying("idle")) << "plays automatically by default";
    // Clips keep the order of the JSON array, so index 1 is "shoot".
    ASSERT_EQ(anim->clips[1].events.size(), 1u);
    EXPECT_EQ(anim->clips[1].events[0].call, "Fire");
}

TEST_F(AnimationSceneData, a_copy_of_a_player_has_its_own_states) {
    ASSERT_TRUE(load(R"({"objects": [{"id": "door", "name": "Door", "components": [
        {"type": "Animation", "playAutomatically": false, "clips": [{"name": "open", "length": 1}]}]}]})"));
    // If the copy shared its states with the source, playing "open" on the copy would make the
    // source report it as playing too.
    GameObject& copy = world->instantiate(*world->find("Door"));
    auto* anim = copy.get<Animation>();
    ASSERT_NE(anim, nullptr);
    ASSERT_TRUE(anim->play("open"));
    EXPECT_FALSE(world->find("Door")->get<Animation>()->isPlaying("open"));
}

TEST_F(AnimationSceneData, a_clip_with_an_unknown_key_or_wrap_is_refused_with_its_place) {
    std::string error;
    EXPECT_FALSE(load(R"({"objects": [{"id": "a", "name": "A", "components": [
        {"type": "Animation", "clips": [{"name": "idle", "length": 1, "speed": 2}]}]}]})",
                      &error));
    EXPECT_THAT(error, HasSubstr("speed"));
    // The error has to give the place as well as the key: the index 0 is the clip's position in
    // the array.
    EXPECT_THAT(error, HasSubstr("clips/0"));

    EXPECT_FALSE(load(R"({"objects": [{"id": "a", "name": "A", "components": [
        {"type": "Animation", "clips": [{"name": "idle", "length": 1, "wrap": "pingpong"}]}]}]})",
                      &error));
    EXPECT_THAT(error, HasSubstr("wrap"));
}

} // namespace
} // namespace platform::test
