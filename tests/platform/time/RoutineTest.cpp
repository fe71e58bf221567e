// Routines on a bare scheduler: when waits resume, how stops and awaits behave, and that a
// routine which keeps restarting itself costs nothing extra.

#include "platform/time/Routine.hpp"

#include "RoutineTestSupport.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>

namespace {

using namespace routine_test;
using platform::fixedStep;
using platform::nextFrame;
using platform::Routine;
using platform::RoutineRef;
using platform::RoutineScheduler;
using platform::seconds;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::Ge;
using ::testing::IsEmpty;
using ::testing::Le;

// Drives a RoutineScheduler by hand and checks when coroutine bodies run, resume and end. The
// fixtures advance a time source first and then call the scheduler's passes, since a wait is
// judged against the clock and frame number that the pass sees. Bodies report through a trace or
// counters owned by the test, and starting a routine already runs its first step, so entries can
// appear before the first frame. Several tests therefore clear the trace before the part they
// check.
enum class WaitKind { zeroSeconds, nextFrame, fixedStep };

// GoogleTest finds this overload through the argument's namespace and prints the parameter's name
// with it. The last branch is a fallback, so a new enumerator would print as fixedStep until it is
// added here.
void PrintTo(WaitKind kind, std::ostream* os) {
    *os << (kind == WaitKind::zeroSeconds ? "zeroSeconds" : kind == WaitKind::nextFrame ? "nextFrame" : "fixedStep");
}

/// Any of the frame-level waits, chosen at run time.
struct AnyWait {
    WaitKind kind;
    // Returning false makes the coroutine suspend each time; the chosen wait's own await_ready is
    // not consulted.
    bool await_ready() const noexcept { return false; }
    // Forwards the handle to the real wait, so the scheduler sees the same registration as from a
    // direct co_await. The wait is a temporary that is gone before the routine resumes. The void
    // return leaves the routine suspended and hands control back to whoever ran it.
    void await_suspend(Routine::Handle h) const {
        switch (kind) {
        case WaitKind::zeroSeconds:
            seconds(0.0f).await_suspend(h);
            break;
        case WaitKind::nextFrame:
            nextFrame{}.await_suspend(h);
            break;
        case WaitKind::fixedStep:
            fixedStep{}.await_suspend(h);
            break;
        }
    }
    void await_resume() const noexcept {}
};

/// Records its own end (the routine's frame being destroyed runs it).
struct Guard {
    // Not owned, and written to when the coroutine frame dies. The fixture destroys mTrace before
    // mScheduler, so a routine holding a guard has to end within its test.
    Trace* trace;
    std::string what;
    ~Guard() { trace->push_back(what); }
};

// The name is taken by value because a coroutine copies its parameters into its frame. A reference
// to the caller's temporary string would dangle once the routine had suspended.
Routine waitThenMark(float s, Trace* trace, std::string name) {
    trace->push_back(name + " begins");
    co_await seconds(s);
    trace->push_back(name + " resumes");
}

// Tells a natural end from a stop: running through gives "finishes" and then "ends", while a
// stopped routine leaves "ends" alone, since only the guard's destructor runs.
Routine waitFramesThenMark(int frames, Trace* trace, std::string name) {
    Guard guard{trace, name + " ends"};
    trace->push_back(name + " begins");
    for (int i = 0; i < frames; ++i) {
        co_await nextFrame();
    }
    trace->push_back(name + " finishes");
}

Routine noWait(Trace* trace) {
    trace->push_back("ran to the end");
    // This is what makes the function a coroutine; without a co_ keyword in the body it would be a
    // plain function that returns no Routine.
    co_return;
}

// Never ends by itself. The counter goes up after the wait, so it holds the number of resumes and
// stays 0 while the routine sits in its first wait.
Routine loopOn(WaitKind kind, int* resumes) {
    for (;;) {
        co_await AnyWait{kind};
        ++*resumes;
    }
}

class Routines : public ::testing::Test {
protected:
    /// One frame: the clock moves on, then the frame's routine moment.
    void frame(double dt = kDt) {
        // The frame number and the seconds move before the pass, because a wait begun in the
        // previous frame is due only once the frame number differs.
        ++mTime.frames;
        mTime.seconds += dt;
        mScheduler.resumeDue();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            frame();
        }
    }
    /// One frame with a single fixed step in it.
    void fixedStepFrame() {
        ++mTime.frames;
        mTime.seconds += kDt;
        // The fixed-step pass comes first and shares its frame number with the resumeDue pass that
        // follows.
        mScheduler.resumeAfterFixedStep();
        mScheduler.resumeDue();
    }

    FakeTime mTime;
    // Built from mTime, so it must be declared after it; members are destroyed in reverse, which
    // keeps the time source alive as long as the scheduler.
    RoutineScheduler mScheduler{mTime};
    // The scheduler is given the addresses of these two, so they count as different owners
    // whatever their ids are.
    Owner mA{1};
    Owner mB{2};
    Trace mTrace;
};

// ---- starting --------------------------------------------------------------------------------

TEST_F(Routines, theBodyRunsAtOnceUpToItsFirstWait) {
    const RoutineRef ref = mScheduler.start(&mA, "Reload", waitThenMark(1.0f, &mTrace, "reload"));

    EXPECT_THAT(mTrace, ElementsAre("reload begins"));
    EXPECT_TRUE(ref.running());
    EXPECT_EQ(mScheduler.count(&mA), 1);
}

TEST_F(Routines, aBodyWithoutWaitsEndsInsideStart) {
    // The body has already run to its end when start returns, so the ref is stale from the
    // beginning and no routine is left to count.
    const RoutineRef ref = mScheduler.start(&mA, "", noWait(&mTrace));

    EXPECT_THAT(mTrace, ElementsAre("ran to the end"));
    EXPECT_FALSE(ref.running());
    EXPECT_EQ(mScheduler.count(), 0);
}

TEST_F(Routines, startingAnEmptyRoutineGivesARefThatIsNotRunning) {
    // A default Routine has no coroutine behind it. Start accepts it and hands back a ref that
    // behaves like a default-constructed one.
    EXPECT_FALSE(mScheduler.start(&mA, "", Routine{}).running());
    EXPECT_FALSE(RoutineRef{}.running());
}

// ---- waits -----------------------------------------------------------------------------------

TEST_F(Routines, secondsResumesOnceTheTimeHasPassed) {
    mScheduler.start(&mA, "", waitThenMark(0.5f, &mTrace, "w"));

    frame(0.25);
    EXPECT_THAT(mTrace, ElementsAre("w begins"));
    // The total is now 0.25 + 0.2499 = 0.4999 s, just short of the half second; the next 0.0001 s
    // completes it.
    frame(0.2499);
    EXPECT_THAT(mTrace, ElementsAre("w begins"));
    frame(0.0001);
    EXPECT_THAT(mTrace, ElementsAre("w begins", "w resumes"));
}

class ShortWaits : public Routines, public ::testing::WithParamInterface<float> {};

// A wait of zero, a negative wait and one shorter than a frame all resume on the next frame.
TEST_P(ShortWaits, resumeOnTheNextFrameNeverTheSameOne) {
    mTime.frames = 5;
    mScheduler.start(&mA, "", waitThenMark(GetParam(), &mTrace, "w"));

    mTime.seconds += 1.0; // even with time gone by, the frame is still the one it started in
    // The frame count is still 5 here while a full second has passed, more than any of the three
    // parameters asks for. A check on seconds alone would resume the routine in this pass.
    mScheduler.resumeDue();
    EXPECT_THAT(mTrace, ElementsAre("w begins"));

    frame();
    EXPECT_THAT(mTrace, ElementsAre("w begins", "w resumes"));
}

// 0.001 s is well below a frame of 1/60 s, about 0.0167 s, so one call to frame() covers all three
// values.
INSTANTIATE_TEST_SUITE_P(Routine, ShortWaits, ::testing::Values(0.0f, -1.0f, 0.001f));

TEST_F(Routines, aLoopOnAZeroWaitOrNextFrameResumesOncePerFrame) {
    int zero = 0;
    int next = 0;
    mScheduler.start(&mA, "", loopOn(WaitKind::zeroSeconds, &zero));
    mScheduler.start(&mA, "", loopOn(WaitKind::nextFrame, &next));

    // Each loop waits again as soon as it is resumed. Ten resumes in ten frames show that the
    // renewed wait is not served by the same pass, which would otherwise spin.
    frames(10);

    EXPECT_EQ(zero, 10);
    EXPECT_EQ(next, 10);
}

TEST_F(Routines, fixedStepResumesOnlyAfterAFixedStep) {
    int resumes = 0;
    mScheduler.start(&mA, "", loopOn(WaitKind::fixedStep, &resumes));

    // These frames call resumeDue only, which must leave a fixed-step wait alone. The two frames
    // after them run both passes and add one resume each.
    frames(5);
    EXPECT_EQ(resumes, 0);

    fixedStepFrame();
    fixedStepFrame();
    EXPECT_EQ(resumes, 2);
}

// Its first line is written inside start and its second only after a wait, so the trace shows
// which pass did which.
Routine lateOne(WaitKind kind, Trace* trace) {
    trace->push_back("late begins");
    co_await AnyWait{kind};
    trace->push_back("late resumes");
}

// Calls start from within a scheduler pass, so the scheduler has to cope with its routine table
// changing while it walks it. The new routine waits on the same kind, which makes it a candidate
// for the pass in progress.
Routine startLaterOne(WaitKind kind, RoutineScheduler* scheduler, Owner* owner, Trace* trace) {
    co_await AnyWait{kind};
    scheduler->start(owner, "late", lateOne(kind, trace));
}

class StartedDuringAPass : public Routines, public ::testing::WithParamInterface<WaitKind> {
protected:
    // Runs the pass that serves the wait under test. For fixedStep a resumeDue pass follows in the
    // same frame, and the late routine must sit that one out too.
    void pass() {
        if (GetParam() == WaitKind::fixedStep) {
            fixedStepFrame();
        } else {
            frame();
        }
    }
};

// Whatever slot the new routine lands in, it must not be resumed by the pass that started it.
TEST_P(StartedDuringAPass, waitsForTheNextPassWhicheverSlotItGets) {
    mScheduler.start(&mA, "", startLaterOne(GetParam(), &mScheduler, &mA, &mTrace));
    // Free a slot above the starter, so the new routine is placed where this pass has yet to look.
    mScheduler.stop(mScheduler.start(&mB, "", waitThenMark(10.0f, &mTrace, "filler")));
    // Drops the filler's opening line, so that the trace holds only what the late routine writes.
    mTrace.clear();

    // Resumes the starter, which starts the late routine inside this pass. "late resumes" showing
    // up already would mean the pass had gone on to serve the new wait.
    pass();
    EXPECT_THAT(mTrace, ElementsAre("late begins"));

    pass();
    EXPECT_THAT(mTrace, ElementsAre("late begins", "late resumes"));
}

INSTANTIATE_TEST_SUITE_P(Routine, StartedDuringAPass,
                         ::testing::Values(WaitKind::zeroSeconds, WaitKind::nextFrame, WaitKind::fixedStep));

// ---- scaled time -----------------------------------------------------------------------------

class ClockRoutines : public ::testing::Test {
protected:
    void frame() {
        // The clock receives the unscaled step and applies its time scale itself; the frame count
        // goes up even at scale zero.
        mTime.clock.beginFrame(kDt);
        mScheduler.resumeDue();
    }
    /// Frames until the routine that marks the trace has resumed (or `limit`).
    int framesUntil(std::size_t traceSize, int limit) {
        // The trace is checked before each frame, so a trace that is already long enough gives 0.
        // Getting the limit back can mean that the mark never came, as in the frozen case, where
        // 600 is expected.
        int n = 0;
        while (mTrace.size() < traceSize && n < limit) {
            frame();
            ++n;
        }
        return n;
    }

    ClockTime mTime;
    RoutineScheduler mScheduler{mTime};
    Owner mOwner;
    Trace mTrace;
};

TEST_F(ClockRoutines, secondsAreFrozenAtTimeScaleZero) {
    mTime.clock.setTimeScale(0.0f);
    mScheduler.start(&mOwner, "", waitThenMark(0.1f, &mTrace, "w"));

    EXPECT_EQ(framesUntil(2, 600), 600);
    EXPECT_THAT(mTrace, ElementsAre("w begins"));

    mTime.clock.setTimeScale(1.0f);
    // None of the 0.1 s was used up while time stood still, so the whole wait remains: 0.1 × 60 =
    // 6 frames, or a seventh if the added-up time lands just below the target.
    EXPECT_THAT(framesUntil(2, 600), AllOf(Ge(6), Le(7)));
}

TEST_F(ClockRoutines, nextFrameStillResumesAtTimeScaleZero) {
    mTime.clock.setTimeScale(0.0f);
    int resumes = 0;
    // This wait goes by the frame count and not by seconds, so 30 frames give 30 resumes although
    // scaled time stands still.
    mScheduler.start(&mOwner, "", loopOn(WaitKind::nextFrame, &resumes));

    for (int i = 0; i < 30; ++i) {
        frame();
    }
    EXPECT_EQ(resumes, 30);
}

struct ScaleCase {
    float timeScale;
    float wait;
    // The wait divided by the scale, times 60, rounded up: 0.25 / 2 × 60 = 7.5 gives 8, and 0.7 /
    // 0.35 × 60 gives 120.
    int frames;
    friend void PrintTo(const ScaleCase& c, std::ostream* os) { *os << "scale " << c.timeScale << " wait " << c.wait; }
};

class ScaledWaits : public ClockRoutines, public ::testing::WithParamInterface<ScaleCase> {};

// At 60 frames a second a quarter second is 15 frames; half speed stretches it to 30.
TEST_P(ScaledWaits, countScaledSeconds) {
    mTime.clock.setTimeScale(GetParam().timeScale);
    mScheduler.start(&mOwner, "", waitThenMark(GetParam().wait, &mTrace, "w"));

    // A trace of two entries means "begins" and "resumes". One frame more is accepted because
    // summed float steps can fall just short of the target.
    EXPECT_THAT(framesUntil(2, 1000), AllOf(Ge(GetParam().frames), Le(GetParam().frames + 1)));
}

INSTANTIATE_TEST_SUITE_P(Routine, ScaledWaits,
                         ::testing::Values(ScaleCase{1.0f, 0.25f, 15}, ScaleCase{0.5f, 0.25f, 30},
                                           ScaleCase{2.0f, 0.25f, 8}, ScaleCase{0.35f, 0.7f, 120}));

// ---- stopping --------------------------------------------------------------------------------

TEST_F(Routines, stopByNameStopsEveryRoutineOfThatNameOnThatOwnerOnly) {
    mScheduler.start(&mA, "Reload", waitThenMark(0.0f, &mTrace, "a reload 1"));
    mScheduler.start(&mA, "Reload", waitThenMark(0.0f, &mTrace, "a reload 2"));
    mScheduler.start(&mA, "Fire", waitThenMark(0.0f, &mTrace, "a fire"));
    mScheduler.start(&mB, "Reload", waitThenMark(0.0f, &mTrace, "b reload"));
    mTrace.clear();
    EXPECT_EQ(mScheduler.count(&mA, "Reload"), 2);

    // Owner and name must both match: this ends the two "a reload" routines and leaves A's "Fire"
    // and B's "Reload" in place.
    mScheduler.stop(&mA, "Reload");
    EXPECT_EQ(mScheduler.count(&mA), 1);
    EXPECT_EQ(mScheduler.count(&mB), 1);
    EXPECT_EQ(mScheduler.count(&mA, "Reload"), 0);
    EXPECT_EQ(mScheduler.count(&mA, "Fire"), 1);
    EXPECT_EQ(mScheduler.count(&mB, "Reload"), 1);

    frame();
    EXPECT_THAT(mTrace, ElementsAre("a fire resumes", "b reload resumes"));
}

TEST_F(Routines, stopByNameWithNothingOfThatNameDoesNothing) {
    mScheduler.start(&mA, "Fire", waitThenMark(0.0f, &mTrace, "fire"));

    // Each call matches just one half of the running routine's key: the right owner with another
    // name, then the right name with another owner.
    mScheduler.stop(&mA, "Reload");
    mScheduler.stop(&mB, "Fire");

    EXPECT_EQ(mScheduler.count(&mA), 1);
}

TEST_F(Routines, stopAllStopsOnlyThatOwnersRoutines) {
    mScheduler.start(&mA, "Reload", waitThenMark(0.0f, &mTrace, "a reload"));
    mScheduler.start(&mA, "", waitThenMark(0.0f, &mTrace, "a unnamed"));
    mScheduler.start(&mB, "", waitThenMark(0.0f, &mTrace, "b unnamed"));
    mTrace.clear();

    mScheduler.stopAll(&mA);

    EXPECT_EQ(mScheduler.count(&mA), 0);
    EXPECT_EQ(mScheduler.count(), 1);
    frame();
    EXPECT_THAT(mTrace, ElementsAre("b unnamed resumes"));
}

TEST_F(Routines, stoppingASuspendedRoutineEndsItAtOnce) {
    const RoutineRef ref = mScheduler.start(&mA, "", waitFramesThenMark(3, &mTrace, "w"));

    // The guard's line must be in the trace before another frame runs, so the coroutine frame is
    // destroyed inside stop and not by a later pass.
    mScheduler.stop(ref);

    EXPECT_FALSE(ref.running());
    EXPECT_THAT(mTrace, ElementsAre("w begins", "w ends"));
    frames(5);
    EXPECT_THAT(mTrace, ElementsAre("w begins", "w ends"));
}

Routine stopsItself(RoutineScheduler* scheduler, Owner* owner, Trace* trace) {
    Guard guard{trace, "frame destroyed"};
    trace->push_back("before stop");
    // The routine is running here, and destroying a coroutine that is not suspended is undefined
    // behaviour. The stop can therefore only take effect at the next wait, where the frame is
    // destroyed.
    scheduler->stop(owner, "Self");
    trace->push_back("rest of the step still runs");
    co_await nextFrame();
    trace->push_back("never");
}

TEST_F(Routines, aRoutineStoppingItselfFinishesItsStepAndEndsAtTheWait) {
    // The whole life of this routine fits inside start: it stops itself in its first step and is
    // destroyed at its first wait, so the ref is already dead here.
    const RoutineRef ref = mScheduler.start(&mA, "Self", stopsItself(&mScheduler, &mA, &mTrace));

    EXPECT_FALSE(ref.running());
    EXPECT_EQ(mScheduler.count(&mA), 0);
    EXPECT_THAT(mTrace, ElementsAre("before stop", "rest of the step still runs", "frame destroyed"));
    frames(3);
    EXPECT_THAT(mTrace, ElementsAre("before stop", "rest of the step still runs", "frame destroyed"));
}

Routine stopsItselfAndCounts(RoutineScheduler* scheduler, Owner* owner, int* ownerCount, int* allCount) {
    // The counts are read straight after this, while the body is still running, so they show what
    // the scheduler reports between the stop and the actual end.
    scheduler->stopAll(owner);
    *ownerCount = scheduler->count(owner);
    *allCount = scheduler->count();
    co_await nextFrame();
}

TEST_F(Routines, aRoutineThatHasStoppedItselfNoLongerCountsEvenBeforeItsStepEnds) {
    // Starting at -1 lets a 0 prove that the body ran and wrote its result.
    int ownerCount = -1;
    int allCount = -1;
    mScheduler.start(&mA, "", stopsItselfAndCounts(&mScheduler, &mA, &ownerCount, &allCount));

    EXPECT_EQ(ownerCount, 0);
    EXPECT_EQ(allCount, 0);
}

Routine stopsOtherNextFrame(RoutineScheduler* scheduler, Owner* other, Trace* trace) {
    co_await nextFrame();
    trace->push_back("stopper runs");
    scheduler->stopAll(other);
}

TEST_F(Routines, aRoutineStoppedEarlierInThePassDoesNotResumeLaterInIt) {
    mScheduler.start(&mA, "", stopsOtherNextFrame(&mScheduler, &mB, &mTrace));
    mScheduler.start(&mB, "", waitThenMark(0.0f, &mTrace, "victim"));
    mTrace.clear();

    // Both routines are due in this pass. The stopper was started first and is reached first, so
    // the victim has to be skipped although its wait is over.
    frame();

    EXPECT_THAT(mTrace, ElementsAre("stopper runs"));
    EXPECT_EQ(mScheduler.count(), 0);
}

TEST_F(Routines, clearDropsEveryRoutineWithoutResumingIt) {
    mScheduler.start(&mA, "", waitFramesThenMark(2, &mTrace, "a"));
    mScheduler.start(&mB, "", waitFramesThenMark(2, &mTrace, "b"));

    mScheduler.clear();

    EXPECT_EQ(mScheduler.count(), 0);
    // The guards write "ends" in start order and no "finishes" appears, so the frames were
    // destroyed without their bodies going on.
    EXPECT_THAT(mTrace, ElementsAre("a begins", "b begins", "a ends", "b ends"));
}

// ---- awaiting another routine ----------------------------------------------------------------

Routine awaitThenMark(RoutineRef target, const FakeTime* time, Trace* trace) {
    // Suspends while the target runs and goes straight on if it has already ended. The frame
    // number written next shows in which frame the waiter went on.
    co_await target;
    trace->push_back("waiter resumes @" + std::to_string(time->frames));
}

TEST_F(Routines, awaitingARoutineResumesInTheFrameItFinishes) {
    const RoutineRef worker = mScheduler.start(&mA, "", waitFramesThenMark(3, &mTrace, "worker"));
    mScheduler.start(&mA, "", awaitThenMark(worker, &mTime, &mTrace));

    frames(2);
    EXPECT_THAT(mTrace, ElementsAre("worker begins"));
    frame();
    // The worker's guard writes before the waiter does: the finished frame is destroyed first,
    // then the waiter resumes, still in frame 3.
    EXPECT_THAT(mTrace, ElementsAre("worker begins", "worker finishes", "worker ends", "waiter resumes @3"));
}

TEST_F(Routines, awaitingARoutineInAHigherSlotStillResumesInTheSameFrame) {
    // Free slots 0 and 1 so that the worker takes slot 1 and its waiter slot 0: the waiter is
    // passed over before the worker ends, and must still resume in that frame.
    const RoutineRef low = mScheduler.start(&mB, "", waitThenMark(10.0f, &mTrace, "low"));
    const RoutineRef high = mScheduler.start(&mB, "", waitThenMark(10.0f, &mTrace, "high"));
    mScheduler.stop(low);
    mScheduler.stop(high);
    mTrace.clear();
    const RoutineRef worker = mScheduler.start(&mA, "", waitFramesThenMark(1, &mTrace, "worker"));
    const RoutineRef waiter = mScheduler.start(&mA, "", awaitThenMark(worker, &mTime, &mTrace));
    // The test depends on the slot freed last being reused first. If that order changed, the
    // waiter would no longer be passed over before the worker ends, so the test stops here.
    ASSERT_GT(worker.index, waiter.index);

    frame();

    EXPECT_THAT(mTrace, ElementsAre("worker begins", "worker finishes", "worker ends", "waiter resumes @1"));
}

TEST_F(Routines, awaitingARoutineResumesWhenItIsStopped) {
    const RoutineRef worker = mScheduler.start(&mA, "Worker", waitFramesThenMark(100, &mTrace, "worker"));
    mScheduler.start(&mA, "", awaitThenMark(worker, &mTime, &mTrace));
    frames(2);

    // Stopped between frames, at frame count 2. The waiter's "@3" shows that stop does not resume
    // it directly and that the next pass does.
    mScheduler.stop(&mA, "Worker");
    frame();

    EXPECT_THAT(mTrace, ElementsAre("worker begins", "worker ends", "waiter resumes @3"));
}

TEST_F(Routines, awaitingARoutineThatHasAlreadyEndedContinuesAtOnce) {
    const RoutineRef done = mScheduler.start(&mA, "", noWait(&mTrace));
    mScheduler.start(&mA, "", awaitThenMark(done, &mTime, &mTrace));

    // "@0" means that no frame was needed: awaiting an ended routine does not suspend, so the
    // waiter finishes inside its own start.
    EXPECT_THAT(mTrace, ElementsAre("ran to the end", "waiter resumes @0"));
}

Routine throwsAfterAFrame() {
    co_await nextFrame();
    // Thrown after the wait, so it surfaces while the scheduler is resuming the routine and not
    // inside start.
    throw std::runtime_error("broken routine");
}

TEST_F(Routines, aRoutineThatThrowsEndsAndWakesItsWaiters) {
    const RoutineRef thrower = mScheduler.start(&mA, "", throwsAfterAFrame());
    mScheduler.start(&mA, "", awaitThenMark(thrower, &mTime, &mTrace));

    // The exception must not leave the pass, or it would fail the test here. The waiter wakes in
    // this same frame, as it would after a normal end.
    frame();

    EXPECT_FALSE(thrower.running());
    EXPECT_THAT(mTrace, ElementsAre("waiter resumes @1"));
}

// ---- restarting ------------------------------------------------------------------------------

struct Restarts {
    RoutineScheduler* scheduler = nullptr;
    Owner* owner = nullptr;
    int generations = 0;
    // Slot indices handed to the successive generations; a set, so reused slots do not add to its
    // size.
    std::set<std::uint32_t> slots;
    // Stack addresses seen by the first step of the generations; nested resumes would add a new
    // address each time.
    std::set<std::uintptr_t> stackDepths;
};

// Starts its own next generation after a wait and ends, as a reload loop does.
Routine restartsItself(Restarts* r) {
    ++r->generations;
    // A GCC and Clang builtin giving the current function's stack frame address. It is read before
    // the first wait, while the body still runs inside start.
    r->stackDepths.insert(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)));
    co_await seconds(0.0f);
    // The next generation runs its first step nested in this call and returns at its wait; only
    // then does this one end. The nesting is therefore one level deep however many generations
    // follow.
    const RoutineRef next = r->scheduler->start(r->owner, "Reload", restartsItself(r));
    r->slots.insert(next.index);
}

TEST_F(Routines, aRoutineThatRestartsItselfManyTimesNeitherGrowsNorDeepens) {
    Restarts r;
    r.scheduler = &mScheduler;
    r.owner = &mA;
    mScheduler.start(&mA, "Reload", restartsItself(&r));
    r.stackDepths.clear(); // the first generation runs from the test, the rest from the scheduler

    for (int i = 0; i < 1000; ++i) {
        frame();
        // After each frame the old generation has ended and its successor is waiting, so exactly
        // one is left.
        ASSERT_EQ(mScheduler.count(&mA), 1) << "frame " << i;
    }

    // One generation started by the test plus one for each of the 1000 frames.
    EXPECT_EQ(r.generations, 1001);
    // The new generation needs a slot while the old one still holds its own, so two slots taking
    // turns are enough.
    EXPECT_LE(r.slots.size(), 2u) << "the scheduler keeps taking new slots";
    EXPECT_EQ(r.stackDepths.size(), 1u) << "each generation runs deeper on the stack";
}

TEST_F(Routines, countOfNoOwnerCountsEveryRoutine) {
    mScheduler.start(&mA, "", waitThenMark(1.0f, &mTrace, "a"));
    mScheduler.start(&mB, "", waitThenMark(1.0f, &mTrace, "b"));
    mScheduler.start(&mB, "", noWait(&mTrace));

    // The third routine ended inside start, so it counts neither here nor for its owner.
    EXPECT_EQ(mScheduler.count(), 2);
    EXPECT_EQ(mScheduler.count(&mB), 1);
}

} // namespace
