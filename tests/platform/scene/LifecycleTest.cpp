// The order of the lifecycle hooks, and what happens when objects appear, switch off or go away
// in the middle of a frame.

#include "SceneTestSupport.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

using namespace scene_test;
using platform::GameObject;
using platform::Handle;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Ge;
using ::testing::IsEmpty;
using ::testing::Le;
using ::testing::Not;

class Lifecycle : public SceneTest {};

// ---- order -----------------------------------------------------------------------------------

TEST_F(Lifecycle, aBatchRunsAwakeThenOnEnablePerComponentAndEveryStartWaitsForTheFirstFrame) {
    // With two recorders on one object the log tells them apart as #1 and #2; a single one is
    // logged under the bare object name.
    GameObject& root = dormantWithRecorders("Root", 2);
    dormantWithRecorders("Child", 1, &root.transform());

    // Each component finishes its awake and onEnable before the next one begins, and a parent's
    // components come before its children's.
    world().wake(root);
    EXPECT_THAT(mLog, ElementsAre("Root#1.awake", "Root#1.onEnable", "Root#2.awake", "Root#2.onEnable", "Child.awake",
                                  "Child.onEnable"));

    mLog.clear();
    // From here on the hooks run phase by phase: every start comes before the first update. One
    // frame of 1/60 s is shorter than the 0.02 s fixed step, so no fixedUpdate appears.
    step();
    EXPECT_THAT(mLog, ElementsAre("Root#1.start", "Root#2.start", "Child.start", "Root#1.update", "Root#2.update",
                                  "Child.update", "Root#1.lateUpdate", "Root#2.lateUpdate", "Child.lateUpdate",
                                  "Root#1.onGUI", "Root#2.onGUI", "Child.onGUI"));
}

// Waits before its first note, so nothing is logged at the moment it is started. The loop has no
// exit, and the recorder is held as a bare pointer, so the routine must not be resumed once the
// recorder is gone.
platform::Routine noteEveryFrame(Recorder* r) {
    for (;;) {
        co_await platform::nextFrame();
        r->note("routine");
    }
}

TEST_F(Lifecycle, aFrameRunsFixedStepsThenUpdatesThenRoutinesThenLateUpdatesThenGui) {
    // The routine starts during the first step and is waiting by the time the log is cleared, so
    // the second step shows exactly one resumption, between the updates and the late updates.
    spawn("A", {{"start", [](Recorder& r) { r.startRoutine(noteEveryFrame(&r)); }}});
    spawn("B");
    step(); // 1/60 s: no fixed step is due yet

    mLog.clear();
    // Two frames add up to 0.0333 s, which covers one step of 0.02 s and leaves 0.0133 s over.
    step(); // 2/60 s: one fixed step of 0.02 s
    EXPECT_THAT(mLog, ElementsAre("A.fixedUpdate", "B.fixedUpdate", "A.update", "B.update", "A: routine",
                                  "A.lateUpdate", "B.lateUpdate", "A.onGUI", "B.onGUI"));
}

struct FixedCase {
    const char* name;
    float timeScale;
    // Ten seconds times the time scale, divided by 0.02 s: a scale of 0.5 gives 5 s and so 250
    // steps.
    int expectedSteps;
    // Lets GoogleTest print the case by its name in failure messages.
    friend void PrintTo(const FixedCase& c, std::ostream* os) { *os << c.name; }
};

class FixedSteps : public Lifecycle, public ::testing::WithParamInterface<FixedCase> {};

// Ten seconds at 60 frames a second with the default 0.02 s step: 500 steps at full speed.
TEST_P(FixedSteps, runAsOftenAsScaledTimeAllowsWhileUpdateRunsEveryFrame) {
    // The hooks hold references to these counters, so frames may run only while this test body is
    // active.
    int fixed = 0;
    int updates = 0;
    spawn("Body",
          {{"fixedUpdate", [&fixed](Recorder&) { ++fixed; }}, {"update", [&updates](Recorder&) { ++updates; }}});
    // Set before the first frame, so that all 600 frames run at the scale under test.
    world().clock().setTimeScale(GetParam().timeScale);

    int maxPerFrame = 0;
    for (int frame = 0; frame < 600; ++frame) {
        const int before = fixed;
        step();
        // The largest number of fixed steps seen in one frame shows whether they are spread evenly
        // or arrive in bursts.
        maxPerFrame = std::max(maxPerFrame, fixed - before);
    }

    EXPECT_EQ(fixed, GetParam().expectedSteps);
    EXPECT_EQ(updates, 600);
    // At full speed or below a frame adds at most 0.0167 s, less than one step, so never more than
    // one falls due. At double speed it adds 0.0333 s, and with the remainder carried over that
    // makes one or two.
    EXPECT_LE(maxPerFrame, GetParam().timeScale <= 1.0f ? 1 : 2);
}

// The last argument turns each case name into part of the test name, so the names must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(Lifecycle, FixedSteps,
                         ::testing::Values(FixedCase{"FullSpeed", 1.0f, 500}, FixedCase{"HalfSpeed", 0.5f, 250},
                                           FixedCase{"DoubleSpeed", 2.0f, 1000}, FixedCase{"Paused", 0.0f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lifecycle, updateStillRunsWithZeroDeltaTimeWhilePaused) {
    // Starts at a value that a paused clock would not report, so the final check fails if update
    // never ran.
    float seen = -1.0f;
    spawn("Menu", {{"update", [&seen](Recorder& r) { seen = r.world().clock().deltaTime(); }}});
    world().clock().setTimeScale(0.0f);

    step(3);

    EXPECT_EQ(only({"update"}).size(), 3u);
    EXPECT_EQ(seen, 0.0f);
}

// ---- objects that appear mid-frame -----------------------------------------------------------

struct CreationCase {
    const char* name;
    // Each way of creating must bring exactly one Recorder to life on an object named "New",
    // because all cases are checked against the same log.
    std::function<void(platform::World&, GameObject& host, GameObject& prototype)> create;
    friend void PrintTo(const CreationCase& c, std::ostream* os) { *os << c.name; }
};

class CreatedDuringUpdate : public Lifecycle, public ::testing::WithParamInterface<CreationCase> {};

TEST_P(CreatedDuringUpdate, getsItsCreationHooksAtOnceAndStartsNextFrameWithNoUpdateThisFrame) {
    // The host is active but has no Recorder, so it logs nothing unless a case adds one. Host and
    // prototype are both called "New" to fit the shared expectations.
    GameObject& host = world().createObject("New");
    GameObject& prototype = world().createDormant("New", &world().prototypeRoot());
    prototype.add<Recorder>();
    bool created = false;
    spawn("A", {{"update", [&](Recorder& r) {
                     // Update runs again in the second frame; without this guard it would create a
                     // second object there.
                     if (!created) {
                         created = true;
                         GetParam().create(r.world(), host, prototype);
                     }
                 }}});

    // The creation hooks sit directly after A.update, which shows that they ran inside the
    // creating call. The new object then gets neither lateUpdate nor onGUI in this frame.
    step();
    EXPECT_THAT(mLog, ElementsAre("A.awake", "A.onEnable", "A.start", "A.update", "New.awake", "New.onEnable",
                                  "A.lateUpdate", "A.onGUI"));

    mLog.clear();
    step(); // this frame has a fixed step
    // The pending start comes even before the fixed step, so no other per-frame hook reaches a
    // component that has not started.
    EXPECT_THAT(mLog, ElementsAre("New.start", "A.fixedUpdate", "New.fixedUpdate", "A.update", "New.update",
                                  "A.lateUpdate", "New.lateUpdate", "A.onGUI", "New.onGUI"));
}

INSTANTIATE_TEST_SUITE_P(
    Lifecycle, CreatedDuringUpdate,
    ::testing::Values(CreationCase{"NewObject", [](platform::World& w, GameObject&,
                                                   GameObject&) { w.createObject("New").add<Recorder>(); }},
                      CreationCase{"ComponentAddedToAnActiveObject",
                                   [](platform::World&, GameObject& host, GameObject&) { host.add<Recorder>(); }},
                      CreationCase{"InactiveObjectActivated",
                                   [](platform::World&, GameObject& host, GameObject&) {
                                       // The host has no Recorder yet, so switching it off logs
                                       // nothing. The Recorder is then added while the object is
                                       // inactive, and its awake waits for the activation two
                                       // lines further on.
                                       host.setActive(false);
                                       host.add<Recorder>();
                                       host.setActive(true);
                                   }},
                      CreationCase{"InstantiatedTemplate", [](platform::World& w, GameObject&,
                                                              GameObject& prototype) { w.instantiate(prototype); }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- destroying ------------------------------------------------------------------------------

TEST_F(Lifecycle, destroyWaitsForTheEndOfTheFrameAndTheObjectFinishesItsFrame) {
    // Stays false for the first frame, so that everything has started before the destruction is
    // tested.
    bool armed = false;
    Handle<GameObject> handle;
    spawn("Killer", {{"update", [&](Recorder& r) {
                          // The killer keeps running after the victim is gone, so the handle has
                          // to be checked before each dereference.
                          if (armed && handle.alive()) {
                              r.world().destroy(*handle);
                          }
                      }}});
    Recorder& victim = spawn("Victim"); // updated after the killer
    spawn("VictimChild", {}, &victim.transform());
    // Handles to the object, its child and its component are kept, because all three must go dead
    // together.
    handle = &victim.gameObject();
    const Handle<GameObject> child(&victim.transform().child(0)->gameObject());
    const Handle<Recorder> component(&victim);
    step();
    mLog.clear();

    armed = true;
    // The frame is run in its separate parts here instead of through step, so that the state can
    // be examined after the late updates and before the end of the frame.
    world().beginFrame(kDt);
    EXPECT_TRUE(handle.alive());
    // A pending destruction does not yet mark the object as destroyed.
    EXPECT_FALSE(handle->isDestroyed());
    EXPECT_THAT(of("Victim"), ElementsAre("Victim.update", "Victim.lateUpdate"));

    world().dispatchGui();
    world().endFrame();
    // The deferred destruction takes effect in endFrame. The whole tree gets onDisable first and
    // only then onDestroy, parent before child in both passes.
    EXPECT_FALSE(handle.alive());
    EXPECT_FALSE(child.alive());
    EXPECT_FALSE(component.alive());
    EXPECT_THAT(only({"onDisable", "onDestroy"}),
                ElementsAre("Victim.onDisable", "VictimChild.onDisable", "Victim.onDestroy", "VictimChild.onDestroy"));

    mLog.clear();
    step();
    EXPECT_THAT(of("Victim"), IsEmpty());
    EXPECT_THAT(of("VictimChild"), IsEmpty());
}

TEST_F(Lifecycle, destroyNowIsImmediateAndNoLaterHookRunsEvenInThisFrame) {
    bool armed = false;
    Handle<GameObject> victim;
    bool goneAtOnce = false;
    spawn("Killer", {{"update", [&](Recorder& r) {
                          // Once the victim is gone get returns null, so later updates of the
                          // killer do nothing.
                          if (GameObject* v = victim.get(); armed && v != nullptr) {
                              r.world().destroyNow(*v);
                              // Read right after the call, still inside the hook; a check after
                              // the frame could not tell immediate from deferred destruction.
                              goneAtOnce = !victim.alive();
                          }
                      }}});
    victim = &spawn("Victim").gameObject(); // updated after the killer
    step();
    mLog.clear();

    armed = true;
    step();

    EXPECT_TRUE(goneAtOnce);
    // The victim comes after the killer in update order, so its own update for this frame was
    // still to come and must not run.
    EXPECT_THAT(of("Victim"), ElementsAre("Victim.onDisable", "Victim.onDestroy"));
}

TEST_F(Lifecycle, anObjectDestroyingItselfInAwakeGetsNoOtherHook) {
    Recorder& second = spawn("Music", {{"awake", [](Recorder& r) { r.world().destroyNow(r.gameObject()); }}});
    const Handle<Recorder> handle(&second);

    step(3);

    // There is no onDisable because onEnable never ran: the object was gone before it could be
    // enabled.
    EXPECT_THAT(mLog, ElementsAre("Music.awake", "Music.onDestroy"));
    EXPECT_FALSE(handle.alive());
}

TEST_F(Lifecycle, aDestroyedObjectsSlotReusedByANewOneDoesNotReviveOldHandles) {
    GameObject& old = world().createObject("Old");
    const Handle<GameObject> oldHandle(&old);
    world().destroyNow(old);
    step();

    GameObject& fresh = world().createObject("Fresh");
    const Handle<GameObject> freshHandle(&fresh);

    EXPECT_FALSE(oldHandle.alive());
    EXPECT_EQ(freshHandle.get(), &fresh);
    // Even if Fresh takes over the slot that Old had, the two handles must differ, so a slot
    // position alone cannot be a handle's identity.
    EXPECT_FALSE(oldHandle == freshHandle);
}

TEST_F(Lifecycle, destroyAfterADelayCountsScaledSeconds) {
    GameObject& anchor = world().createObject("Anchor");
    const Handle<GameObject> handle(&anchor);
    world().destroy(anchor, 0.5f);
    // The scale changes after the delay was requested and still counts, so the delay cannot have
    // been converted to real seconds at the call.
    world().clock().setTimeScale(0.5f);

    // Each frame adds 1/120 s of scaled time, so 0.5 s is reached at frame 60. Checking at frames
    // 58 and 62 keeps rounding from deciding the result.
    step(58); // 0.48 s of scaled time
    EXPECT_TRUE(handle.alive());
    step(4); // 0.52 s
    EXPECT_FALSE(handle.alive());
}

// ---- activation ------------------------------------------------------------------------------

TEST_F(Lifecycle, deactivatingAndReactivatingInOneStepRunsOnEnableAgainButNotAwakeOrStart) {
    Handle<GameObject> box;
    bool toggle = false;
    spawn("Toggler", {{"update", [&](Recorder&) {
                           if (toggle) {
                               // Both switches happen inside one update, so each must run its
                               // hooks at once; if only the state at the end of the frame counted,
                               // neither hook would be logged.
                               box->setActive(false);
                               box->setActive(true);
                           }
                       }}});
    box = &spawn("Box").gameObject();
    step();
    mLog.clear();

    toggle = true;
    step();

    // Box comes after Toggler in update order and is active again by then, so it still gets the
    // rest of this frame.
    EXPECT_THAT(of("Box"), ElementsAre("Box.onDisable", "Box.onEnable", "Box.update", "Box.lateUpdate", "Box.onGUI"));
    EXPECT_THAT(only({"awake", "start"}), IsEmpty());
}

TEST_F(Lifecycle, anObjectDeactivatingItselfInAwakeTakesNoFurtherPartUntilActivated) {
    GameObject& wave = dormantWithRecorders("Wave", 2);
    // The hook is attached to the first of the two recorders, so the second one has not been woken
    // when the object switches itself off.
    wave.get<Recorder>()->on["awake"] = [](Recorder& r) { r.gameObject().setActive(false); };
    dormantWithRecorders("WaveText", 1, &wave.transform());

    world().wake(wave);
    step(3);
    // No onDisable follows, since the first recorder had not been enabled yet. The second recorder
    // and the child are left untouched.
    EXPECT_THAT(mLog, ElementsAre("Wave#1.awake"));
    EXPECT_FALSE(wave.transform().child(0)->gameObject().activeInHierarchy());

    mLog.clear();
    // Activation resumes where it stopped: the first recorder has had its awake and gets only
    // onEnable, while the other two get both hooks.
    wave.setActive(true);
    EXPECT_THAT(
        mLog, ElementsAre("Wave#1.onEnable", "Wave#2.awake", "Wave#2.onEnable", "WaveText.awake", "WaveText.onEnable"));
    mLog.clear();
    // No start ran during the three inactive frames, so all three recorders start now.
    step();
    EXPECT_THAT(only({"start"}), ElementsAre("Wave#1.start", "Wave#2.start", "WaveText.start"));
}

TEST_F(Lifecycle, aChildDeactivatingItsParentInAwakeStopsTheWholeTree) {
    GameObject& exit = dormantWithRecorders("Exit", 1);
    GameObject& detector = dormantWithRecorders("Detector", 1, &exit.transform());
    // The parent is switched off from within its own activation, while the walk over its children
    // is still going on.
    detector.get<Recorder>()->on["awake"] = [&exit](Recorder&) { exit.setActive(false); };
    dormantWithRecorders("Sibling", 1, &exit.transform());

    world().wake(exit);
    step(2);

    // Exit was already enabled, so it gets onDisable. Detector had only reached awake and gets
    // neither onEnable nor onDisable, and Sibling is never reached.
    EXPECT_THAT(mLog, ElementsAre("Exit.awake", "Exit.onEnable", "Detector.awake", "Exit.onDisable"));
}

TEST_F(Lifecycle, anObjectDeactivatingItselfInStartGetsNoUpdate) {
    spawn("Once", {{"start", [](Recorder& r) { r.gameObject().setActive(false); }}});

    step(3);

    // The object is switched off during the start phase of its first frame, so the update phase
    // that follows must pass it over.
    EXPECT_THAT(mLog, ElementsAre("Once.awake", "Once.onEnable", "Once.start", "Once.onDisable"));
}

TEST_F(Lifecycle, codeAfterDeactivatingItsOwnObjectStillRunsToTheEndOfTheHook) {
    bool ranOn = false;
    spawn("Pumpkin", {{"update", [&ranOn](Recorder& r) {
                           // Deactivation does not cut the running hook short: control returns
                           // here and the next line still executes. Only the later hooks of the
                           // frame are dropped.
                           r.gameObject().setActive(false);
                           ranOn = true;
                       }}});

    step();

    EXPECT_TRUE(ranOn);
    EXPECT_THAT(of("Pumpkin"), Not(Contains("Pumpkin.lateUpdate")));
}

// A child that leaves its parent during the parent's activation must not make the next sibling
// miss its own activation.
TEST_F(Lifecycle, aChildDestroyingItselfInAwakeDoesNotMakeItsNextSiblingMissActivation) {
    GameObject& parent = dormantWithRecorders("Parent", 1);
    GameObject& first = dormantWithRecorders("First", 1, &parent.transform());
    // Destroying First takes it out of the child list during the walk. A walk by plain index would
    // then find Second in the place it has just visited and move straight on to Third.
    first.get<Recorder>()->on["awake"] = [](Recorder& r) { r.world().destroyNow(r.gameObject()); };
    GameObject& second = dormantWithRecorders("Second", 1, &parent.transform());
    dormantWithRecorders("Third", 1, &parent.transform());

    world().wake(parent);

    // First gets onDestroy without onDisable because it was never enabled. Third shows that the
    // walk continues to the end of the list.
    EXPECT_THAT(mLog, ElementsAre("Parent.awake", "Parent.onEnable", "First.awake", "First.onDestroy", "Second.awake",
                                  "Second.onEnable", "Third.awake", "Third.onEnable"));
    EXPECT_TRUE(second.activeInHierarchy());
}

TEST_F(Lifecycle, aChildDetachingItselfInAwakeDoesNotMakeItsNextSiblingMissActivation) {
    GameObject& parent = dormantWithRecorders("Parent", 1);
    GameObject& first = dormantWithRecorders("First", 1, &parent.transform());
    // Here the child leaves the list but stays alive, so checking for destroyed children alone
    // would not keep the walk correct.
    first.get<Recorder>()->on["awake"] = [](Recorder& r) { r.transform().setParent(nullptr); };
    GameObject& second = dormantWithRecorders("Second", 1, &parent.transform());

    world().wake(parent);

    EXPECT_TRUE(second.activeInHierarchy());
    EXPECT_THAT(only({"awake"}), ElementsAre("Parent.awake", "First.awake", "Second.awake"));
}

TEST_F(Lifecycle, aChildDestroyingItselfInOnDisableDoesNotLeaveItsNextSiblingRunning) {
    Recorder& parent = spawn("Parent");
    // The same hazard on the way down: the child list shrinks while the deactivation is walking
    // over it.
    spawn("First", {{"onDisable", [](Recorder& r) { r.world().destroyNow(r.gameObject()); }}}, &parent.transform());
    Recorder& second = spawn("Second", {}, &parent.transform());
    step();
    mLog.clear();

    parent.gameObject().setActive(false);
    // One more frame is run so that a Second left running by mistake would reveal itself with an
    // update entry.
    step();

    EXPECT_FALSE(second.gameObject().activeInHierarchy());
    EXPECT_THAT(of("Second"), ElementsAre("Second.onDisable"));
}

// ---- enabling --------------------------------------------------------------------------------

TEST_F(Lifecycle, disablingAComponentStopsItsHooksAndEnablingResumesThemWithoutASecondStart) {
    Recorder& gun = spawn("Gun");
    step();
    mLog.clear();

    gun.setEnabled(false);
    step(2);
    // One onDisable at the moment of the change, and then nothing for two whole frames.
    EXPECT_THAT(mLog, ElementsAre("Gun.onDisable"));
    EXPECT_FALSE(gun.isActiveAndEnabled());

    mLog.clear();
    gun.setEnabled(true);
    step();
    // Awake and start are absent because they run once per component. Fixed steps are filtered
    // out, since whether one falls in this frame depends on the time accumulated so far.
    EXPECT_THAT(withoutFixedSteps(), ElementsAre("Gun.onEnable", "Gun.update", "Gun.lateUpdate", "Gun.onGUI"));
}

TEST_F(Lifecycle, startWaitsUntilTheComponentIsFirstEnabled) {
    Recorder& weapon = spawn("Weapon");
    // Spawning has already run awake and onEnable, but the first frame has not come yet, so start
    // is still pending.
    weapon.setEnabled(false);
    step(3);
    EXPECT_THAT(only({"start", "update"}), IsEmpty());

    weapon.setEnabled(true);
    // Cleared after enabling, so the onEnable from that call is not part of the list below.
    mLog.clear();
    step();
    EXPECT_THAT(withoutFixedSteps(), ElementsAre("Weapon.start", "Weapon.update", "Weapon.lateUpdate", "Weapon.onGUI"));
}

TEST_F(Lifecycle, aComponentDisablingItselfInOnEnableStaysOff) {
    Recorder& vision = spawn("NightVision", {{"onEnable", [](Recorder& r) { r.setEnabled(false); }}});

    step(2);

    // The nested call runs onDisable straight after the onEnable that made it, and the component
    // never reaches start.
    EXPECT_THAT(mLog, ElementsAre("NightVision.awake", "NightVision.onEnable", "NightVision.onDisable"));
    EXPECT_FALSE(vision.enabled());
}

TEST_F(Lifecycle, aComponentOnAnInactiveObjectGetsNoHooksUntilTheObjectIsActivated) {
    GameObject& go = world().createObject("Sleeper");
    // The object is switched off before the Recorder is added, so even awake is held back.
    go.setActive(false);
    go.add<Recorder>();
    step(2);
    EXPECT_THAT(mLog, IsEmpty());

    // Activation runs awake and onEnable, and the next frame brings start and then the usual
    // per-frame hooks.
    go.setActive(true);
    step();
    EXPECT_THAT(withoutFixedSteps(), ElementsAre("Sleeper.awake", "Sleeper.onEnable", "Sleeper.start", "Sleeper.update",
                                                 "Sleeper.lateUpdate", "Sleeper.onGUI"));
}

} // namespace
