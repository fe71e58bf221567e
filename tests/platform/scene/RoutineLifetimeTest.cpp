// Routines owned by behaviours: what disabling, deactivating and destroying the owner do to them.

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
using platform::Routine;
using platform::RoutineRef;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Starts routines on recorders, then disables, deactivates or destroys the owner and checks
// whether the routine goes on. A parameter table covers the basic owner changes with this frame
// counter; the other tests cover starting, handles, self-destruction and awaiting. The routines
// write through pointers to locals of the test body, so frames may be stepped only while that body
// is running.
Routine countFrames(int* frames) {
    for (;;) {
        co_await platform::nextFrame();
        ++*frames;
    }
}

// One row of the table: a change to apply and what must hold right after it and three frames
// later.
struct OwnerChange {
    const char* name;
    // The owner passed in has a parent object, so a change can also act on the parent through the
    // transform.
    std::function<void(platform::World&, Recorder& owner)> apply;
    /// Whether the routine is still running straight after the change (a deferred destroy
    /// leaves the owner alive until the end of the frame).
    bool runningRightAfter;
    // Whether the routine is still running once the three frames after the change are done.
    bool keepsRunning;
    /// Frames the routine counts in all: two before the change, three after if it keeps running.
    int framesCounted;
    // GoogleTest finds this by argument type and shows the row's name instead of its raw bytes.
    friend void PrintTo(const OwnerChange& c, std::ostream* os) { *os << c.name; }
};

// Serves TEST_P and TEST_F alike. GetParam() has a value only in the TEST_P test, so the plain
// tests must not call it.
class OwnerChanges : public SceneTest, public ::testing::WithParamInterface<OwnerChange> {};

TEST_P(OwnerChanges, decideWhetherTheOwnersRoutinesLive) {
    Recorder& parent = spawn("Parent");
    Recorder& owner = spawn("Owner", {}, &parent.transform());
    int frames = 0;
    // Starting runs the body only up to its first await, which counts nothing, so the two steps
    // below give exactly 2.
    const RoutineRef ref = owner.startRoutine("Count", countFrames(&frames));
    step(2);
    ASSERT_EQ(frames, 2);

    GetParam().apply(world(), owner);
    // Checked before another frame runs, which separates a drop at once from one at the end of the
    // frame.
    EXPECT_EQ(ref.running(), GetParam().runningRightAfter);
    step(3);

    EXPECT_EQ(ref.running(), GetParam().keepsRunning);
    EXPECT_EQ(frames, GetParam().framesCounted);
}

// Each total builds on the two frames already counted: 2 + 3 = 5 for a routine that lives on, 2
// for one dropped at once, and 2 + 1 = 3 for the deferred destroy, whose owner gets one more
// frame.
INSTANTIATE_TEST_SUITE_P(
    RoutineLifetime, OwnerChanges,
    ::testing::Values(
        OwnerChange{"DisablingTheComponentKeepsThem", [](platform::World&, Recorder& o) { o.setEnabled(false); }, true,
                    true, 5},
        OwnerChange{"DeactivatingTheObjectDropsThem",
                    [](platform::World&, Recorder& o) { o.gameObject().setActive(false); }, false, false, 2},
        OwnerChange{"DeactivatingAParentDropsThem",
                    [](platform::World&, Recorder& o) { o.transform().parent()->gameObject().setActive(false); }, false,
                    false, 2},
        // Requested between frames: the object lives to the end of the next frame.
        OwnerChange{"DestroyingTheObjectDropsThemAtTheEndOfTheFrame",
                    [](platform::World& w, Recorder& o) { w.destroy(o.gameObject()); }, true, false, 3},
        OwnerChange{"DestroyingTheObjectAtOnceDropsThemAtOnce",
                    [](platform::World& w, Recorder& o) { w.destroyNow(o.gameObject()); }, false, false, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OwnerChanges, reactivatingTheObjectDoesNotBringDroppedRoutinesBack) {
    Recorder& owner = spawn("Owner");
    int frames = 0;
    owner.startRoutine(countFrames(&frames));
    step();

    owner.gameObject().setActive(false);
    owner.gameObject().setActive(true);
    step(3);

    // The one frame from before the deactivation; a revived routine would have brought this to 4.
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(world().routines().count(&owner), 0);
}

// Notes before its first await, so the log shows whether the body began within startRoutine()
// itself.
Routine noteThenWait(Recorder* r) {
    r->note("body ran");
    co_await platform::nextFrame();
}

TEST_F(OwnerChanges, aRoutineCannotStartOnAnInactiveObject) {
    Recorder& owner = spawn("Owner");
    owner.gameObject().setActive(false);
    // Removes the hook entries of spawning and deactivating, so the empty log below speaks for the
    // routine alone.
    mLog.clear();

    // The coroutine object exists before startRoutine() can turn it down, so the empty log also
    // shows that creating it does not run its body.
    const RoutineRef ref = owner.startRoutine(noteThenWait(&owner));

    EXPECT_FALSE(ref.running());
    EXPECT_THAT(mLog, IsEmpty());
}

TEST_F(OwnerChanges, aDisabledBehaviourOnAnActiveObjectCanStartARoutine) {
    Recorder& owner = spawn("Owner");
    owner.setEnabled(false);
    mLog.clear();

    EXPECT_TRUE(owner.startRoutine(noteThenWait(&owner)).running());
    EXPECT_THAT(mLog, ElementsAre("Owner: body ran"));
}

// The owner need not be the component whose code starts the routine: it lives and dies with
// the owner it was started on.
TEST_F(OwnerChanges, aRoutineStartedOnAnotherBehaviourLivesWithThatBehaviour) {
    Recorder& player = spawn("Player");
    Recorder& pickup = spawn("Pickup");
    int frames = 0;
    // update runs every frame; without this guard the second step would start another routine and
    // the count below would not be 1.
    bool started = false;
    pickup.on["update"] = [&](Recorder&) {
        if (!started) {
            started = true;
            player.startRoutine("BulletTime", countFrames(&frames));
        }
    };
    step(2);

    // The routine was started from Pickup's update but on Player, so it must outlast Pickup and
    // end with Player.
    pickup.gameObject().setActive(false);
    step(2);
    EXPECT_EQ(world().routines().count(&player), 1);

    player.gameObject().setActive(false);
    EXPECT_EQ(world().routines().count(&player), 0);
}

// The handle is taken by value, so the coroutine keeps its own copy across the wait. It must ask
// alive() after resuming, as the target may have gone meanwhile.
Routine detonateLater(Recorder* self, Handle<GameObject> target) {
    co_await platform::seconds(0.1f);
    self->note(target.alive() ? "target still there" : "target gone");
}

TEST_F(OwnerChanges, aRoutineResumingAfterItsTargetIsDestroyedFindsTheHandleGone) {
    Recorder& bomb = spawn("Bomb");
    GameObject& crate = world().createObject("Crate");
    bomb.startRoutine(detonateLater(&bomb, Handle<GameObject>(&crate)));

    world().destroy(crate);
    // Ten frames of 1/60 s make about 0.17 s, enough to pass the 0.1 s wait.
    step(10);

    EXPECT_THAT(of("Bomb"), testing::Contains("Bomb: target gone"));
}

Routine destroyOwnObject(Recorder* self, bool* ranOn, bool* resumed) {
    co_await platform::nextFrame();
    // Destroys the recorder while its own routine is running. From here on self must not be used;
    // only the test's flags are touched.
    self->world().destroyNow(self->gameObject());
    *ranOn = true;
    // The routine gives up control here and is not resumed, because its owner is gone.
    co_await platform::nextFrame();
    *resumed = true;
}

TEST_F(OwnerChanges, aRoutineDestroyingItsOwnObjectFinishesItsStepAndEnds) {
    Recorder& owner = spawn("Owner");
    bool ranOn = false;
    bool resumed = false;
    owner.startRoutine(destroyOwnObject(&owner, &ranOn, &resumed));

    step(3);

    EXPECT_TRUE(ranOn);
    EXPECT_FALSE(resumed);
    EXPECT_EQ(world().routines().count(), 0);
}

// Also resumes when the awaited routine is dropped instead of running to its end.
Routine waitFor(Recorder* self, RoutineRef other) {
    co_await other;
    self->note("awaited routine ended");
}

TEST_F(OwnerChanges, awaitingARoutineWhoseOwnerIsDeactivatedResumes) {
    Recorder& ai = spawn("AI");
    Recorder& taser = spawn("Taser");
    int frames = 0;
    // countFrames() never returns, so only dropping it can end the wait.
    const RoutineRef shot = taser.startRoutine("Shoot", countFrames(&frames));
    ai.startRoutine(waitFor(&ai, shot));
    step();

    taser.gameObject().setActive(false);
    step();

    EXPECT_THAT(of("AI"), testing::Contains("AI: awaited routine ended"));
}

} // namespace
