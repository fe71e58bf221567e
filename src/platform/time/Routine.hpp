#pragma once
// Routines: game logic written top to bottom with waits, as C++20 coroutines.
//
//   platform::Routine Door::open() {
//       animation->play("open");
//       co_await platform::seconds(0.5f);   // scaled game time
//       collider->setEnabled(false);
//   }
//   startRoutine("open", open());           // on a Behaviour
//
// A routine is owned by the scheduler once started. It never outlives its owner: the world
// stops an owner's routines when the owner's object is deactivated or destroyed. Code that
// resumes after a wait must re-check every other object it holds (through checkable handles).

#include "platform/core/Coroutine.hpp"

#include <cstdint>
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class RoutineScheduler;

/// A started routine, as seen from outside: can be tested and awaited, never dangles.
struct RoutineRef {
    RoutineScheduler* scheduler = nullptr;
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    /// True while the routine has neither finished nor been stopped.
    bool running() const;
    explicit operator bool() const { return running(); }
};

/// The return type of a routine body. Holds the suspended body until it is started.
class [[nodiscard]] Routine {
public:
    // The coroutine protocol's names.
    // NOLINTBEGIN(readability-identifier-naming)
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        std::uint32_t index = 0;

        Routine get_return_object() { return Routine{co::coroutine_handle<promise_type>::from_promise(*this)}; }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    // NOLINTEND(readability-identifier-naming)
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : mHandle(std::exchange(other.mHandle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Gives up ownership of the body (to the scheduler).
    Handle release() { return std::exchange(mHandle, {}); }

private:
    explicit Routine(Handle h) : mHandle(h) {}
    Handle mHandle;
};

// The awaitables read as calls (`co_await seconds(1.5f)`) and answer the coroutine protocol.
// NOLINTBEGIN(readability-identifier-naming)
/// `co_await seconds(s)`: resumes once `s` scaled seconds have passed, never in the same frame
/// (so s <= 0 resumes on the next frame). Frozen while the time scale is 0.
struct seconds {
    float duration = 0.0f;
    explicit seconds(float s) : duration(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// `co_await nextFrame()`: resumes in the next frame, also while paused.
struct nextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// `co_await fixedStep()`: resumes after the next fixed (physics) step.
struct fixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// NOLINTEND(readability-identifier-naming)

/// `co_await ref`: resumes once that routine has ended, whether it finished or was stopped.
struct RoutineAwaiter {
    RoutineRef target;
    // NOLINTBEGIN(readability-identifier-naming): the coroutine protocol's names
    bool await_ready() const noexcept { return !target.running(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
    // NOLINTEND(readability-identifier-naming)
};
inline RoutineAwaiter operator co_await(RoutineRef ref) {
    return RoutineAwaiter{ref};
}

/// Owns every started routine and resumes them at the frame's routine moment. Owners are
/// opaque keys (the owning component); the world tells the scheduler when an owner goes.
class RoutineScheduler {
public:
    /// Reads the clock the waits count against.
    struct TimeSource {
        virtual ~TimeSource() = default;
        virtual double now() const = 0;
        virtual std::int64_t frame() const = 0;
    };

    explicit RoutineScheduler(const TimeSource& time) : mTime(&time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Runs the body at once up to its first wait. An empty routine gives a ref that is not running.
    RoutineRef start(const void* owner, std::string name, Routine routine);
    /// Stops every routine that owner started under that name. Nothing happens when none runs.
    void stop(const void* owner, std::string_view name);
    void stopAll(const void* owner);
    /// Stops one routine.
    void stop(RoutineRef ref);
    bool running(RoutineRef ref) const;
    /// Number of routines the owner is running (all of them when owner is null).
    int count(const void* owner = nullptr) const;
    /// Number of routines the owner is running under that name.
    int count(const void* owner, std::string_view name) const;

    /// Drops every routine without resuming it (teardown).
    void clear();

    /// The frame's routine moment: resumes routines whose waits are over.
    void resumeDue();
    /// After each fixed step: resumes routines waiting for one.
    void resumeAfterFixedStep();

    // Used by the awaiters.
    void waitSeconds(std::uint32_t index, float s);
    void waitNextFrame(std::uint32_t index);
    void waitFixedStep(std::uint32_t index);
    void waitRoutine(std::uint32_t index, RoutineRef target);

private:
    enum class Wait : std::uint8_t { none, seconds, nextFrame, fixedStep, routine, ready };
    struct Entry {
        Routine::Handle handle;
        const void* owner = nullptr;
        std::string name;
        double due = 0.0;
        /// The frame the wait began in; for a fixed-step wait, the fixed-step pass.
        std::int64_t waitFrame = 0;
        RoutineRef awaited;
        std::uint32_t generation = 1;
        Wait wait = Wait::none;
        bool running = false;
        bool stopRequested = false;
        bool live = false;
    };

    void resume(std::uint32_t index);
    void finish(std::uint32_t index);
    void wakeWaitersOf(std::uint32_t index, std::uint32_t generation);

    const TimeSource* mTime;
    std::vector<Entry> mEntries;
    std::vector<std::uint32_t> mFree;
    /// Fixed-step passes so far.
    std::int64_t mFixedSteps = 0;
    bool mWokeWaiter = false;
};

} // namespace platform
