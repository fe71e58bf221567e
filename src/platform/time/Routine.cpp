/*
 * Runs coroutines in reusable slots and resumes each one when what it waits for has come. Starting
 * a routine runs it at once up to its first wait; each awaited object then records a wait in the
 * routine's slot through the scheduler pointer and index kept in the promise. One pass resumes
 * routines waiting on time, frames or other routines, and a separate pass serves those waiting on
 * a fixed step. A slot's generation goes up whenever its routine ends, so old references stop
 * matching once the slot is reused.
 */
#include "platform/time/Routine.hpp"

#include "platform/core/Log.hpp"

#include <algorithm>

namespace platform {

// Follows the scheduler pointer, so the scheduler must outlive any non-empty reference that is
// queried.
bool RoutineRef::running() const {
    return scheduler != nullptr && scheduler->running(*this);
}

// Logging without rethrowing keeps the exception from leaving handle.resume(), so
// RoutineScheduler::resume still clears the running flag and finishes the routine.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        log::error("routine stopped by an exception: {}", e.what());
    } catch (...) {
        log::error("routine stopped by an unknown exception");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (mHandle) {
            mHandle.destroy();
        }
        mHandle = std::exchange(other.mHandle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (mHandle) {
        mHandle.destroy();
    }
}

// The promise's scheduler and index are set by start before the first resume, so these awaits work
// only inside a routine that was started by a scheduler.
void seconds::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->waitSeconds(h.promise().index, duration);
}
void nextFrame::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->waitNextFrame(h.promise().index);
}
void fixedStep::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->waitFixedStep(h.promise().index);
}
void RoutineAwaiter::await_suspend(Routine::Handle h) const {
    h.promise().scheduler->waitRoutine(h.promise().index, target);
}

// Destroys the frames directly instead of through finish, so no waiter is marked ready and no slot
// is recycled.
RoutineScheduler::~RoutineScheduler() {
    for (Entry& e : mEntries) {
        if (e.live && e.handle) {
            e.handle.destroy();
        }
    }
}

void RoutineScheduler::clear() {
    for (std::uint32_t i = 0; i < mEntries.size(); ++i) {
        // A routine that is executing is skipped, because its frame must not be destroyed under
        // it; it carries on after the call.
        if (mEntries[i].live && !mEntries[i].running) {
            finish(i);
        }
    }
}

RoutineRef RoutineScheduler::start(const void* owner, std::string name, Routine routine) {
    Routine::Handle handle = routine.release();
    if (!handle) {
        return {};
    }
    std::uint32_t index = 0;
    if (!mFree.empty()) {
        index = mFree.back();
        mFree.pop_back();
    } else {
        index = static_cast<std::uint32_t>(mEntries.size());
        mEntries.emplace_back();
    }
    Entry& e = mEntries[index];
    e.handle = handle;
    e.owner = owner;
    e.name = std::move(name);
    e.wait = Wait::none;
    e.stopRequested = false;
    e.running = false;
    e.live = true;
    handle.promise().scheduler = this;
    handle.promise().index = index;
    // Taken before the first step, which may finish the routine and raise the generation, or grow
    // mEntries and leave e dangling. The returned reference may therefore already be not running.
    const RoutineRef ref{this, index, e.generation};
    resume(index);
    return ref;
}

bool RoutineScheduler::running(RoutineRef ref) const {
    if (ref.scheduler != this || ref.index >= mEntries.size()) {
        return false;
    }
    const Entry& e = mEntries[ref.index];
    return e.live && e.generation == ref.generation && !e.stopRequested;
}

// A null owner counts the routines of every owner; the overload with a name compares the owner
// exactly, null included.
int RoutineScheduler::count(const void* owner) const {
    // A routine that has been stopped but is still finishing its step no longer counts.
    return static_cast<int>(std::count_if(mEntries.begin(), mEntries.end(), [owner](const Entry& e) {
        return e.live && !e.stopRequested && (owner == nullptr || e.owner == owner);
    }));
}

int RoutineScheduler::count(const void* owner, std::string_view name) const {
    return static_cast<int>(std::count_if(mEntries.begin(), mEntries.end(), [owner, name](const Entry& e) {
        return e.live && !e.stopRequested && e.owner == owner && e.name == name;
    }));
}

void RoutineScheduler::stop(RoutineRef ref) {
    // Makes a stale, empty or repeated stop do nothing.
    if (!running(ref)) {
        return;
    }
    Entry& e = mEntries[ref.index];
    e.stopRequested = true;
    // A routine that stops itself is destroyed once it suspends (never while it runs).
    if (!e.running) {
        finish(ref.index);
    }
}

void RoutineScheduler::stop(const void* owner, std::string_view name) {
    for (std::uint32_t i = 0; i < mEntries.size(); ++i) {
        const Entry& e = mEntries[i];
        if (e.live && !e.stopRequested && e.owner == owner && e.name == name) {
            stop(RoutineRef{this, i, e.generation});
        }
    }
}

void RoutineScheduler::stopAll(const void* owner) {
    for (std::uint32_t i = 0; i < mEntries.size(); ++i) {
        const Entry& e = mEntries[i];
        if (e.live && !e.stopRequested && e.owner == owner) {
            stop(RoutineRef{this, i, e.generation});
        }
    }
}

void RoutineScheduler::resume(std::uint32_t index) {
    Routine::Handle handle = mEntries[index].handle;
    // Cleared so that a wait still at none after the step means the routine suspended without
    // registering one; nothing could ever wake it, so it is finished below.
    mEntries[index].wait = Wait::none;
    mEntries[index].running = true;
    handle.resume();
    // The body may have started other routines: mEntries may have grown, so index again.
    Entry& e = mEntries[index];
    e.running = false;
    if (handle.done() || e.stopRequested || e.wait == Wait::none) {
        finish(index);
    }
}

void RoutineScheduler::finish(std::uint32_t index) {
    Entry& e = mEntries[index];
    // Copied out because the slot is released before the frame is destroyed: a destructor may
    // start a routine that takes this slot or grows mEntries. With slot 3 at generation 5, the
    // slot moves on to 6, while waiters are still matched against 5.
    const std::uint32_t generation = e.generation;
    Routine::Handle handle = e.handle;
    e.handle = {};
    e.live = false;
    e.owner = nullptr;
    e.name.clear();
    ++e.generation;
    mFree.push_back(index);
    // Destroying the frame runs its locals' destructors, which may start or stop routines.
    handle.destroy();
    wakeWaitersOf(index, generation);
}

// Only marks the waiters and leaves resuming them to resumeDue, so mEntries cannot change during
// this loop.
void RoutineScheduler::wakeWaitersOf(std::uint32_t index, std::uint32_t generation) {
    for (Entry& w : mEntries) {
        if (w.live && w.wait == Wait::routine && w.awaited.index == index && w.awaited.generation == generation) {
            w.wait = Wait::ready;
            mWokeWaiter = true;
        }
    }
}

void RoutineScheduler::waitSeconds(std::uint32_t index, float s) {
    Entry& e = mEntries[index];
    e.wait = Wait::seconds;
    e.due = mTime->now() + static_cast<double>(s);
    // The frame is kept so that even a wait of 0 seconds lasts until a later frame. A 0.5 s wait
    // begun at 10.0 is due at 10.5: a frame at 10.4 passes it by and one at 10.52 resumes it.
    e.waitFrame = mTime->frame();
}

void RoutineScheduler::waitNextFrame(std::uint32_t index) {
    Entry& e = mEntries[index];
    e.wait = Wait::nextFrame;
    e.waitFrame = mTime->frame();
}

void RoutineScheduler::waitFixedStep(std::uint32_t index) {
    Entry& e = mEntries[index];
    e.wait = Wait::fixedStep;
    // Here waitFrame holds a count of fixed steps, not a frame number. A wait begun during step 8
    // stores 8, fails the 8 < 8 test in that pass and resumes in step 9.
    e.waitFrame = mFixedSteps;
}

void RoutineScheduler::waitRoutine(std::uint32_t index, RoutineRef target) {
    Entry& e = mEntries[index];
    e.awaited = target;
    // A target that has already ended or been stopped will wake nobody, so the waiter is made
    // ready at once.
    e.wait = running(target) ? Wait::routine : Wait::ready;
    e.waitFrame = mTime->frame();
}

void RoutineScheduler::resumeDue() {
    const double now = mTime->now();
    const std::int64_t frame = mTime->frame();
    // Routines started during this pass wait at least until the next frame, so a snapshot of the
    // size is enough; routines woken by one that ends in this pass resume in the same pass.
    do {
        // Another round is needed when the waiter sits in a lower slot than the routine it awaits:
        // if slot 4 ends and wakes slot 0, this round has already passed 0. The frame checks keep
        // routines that began a new timed or next-frame wait from running twice.
        mWokeWaiter = false;
        const auto n = static_cast<std::uint32_t>(mEntries.size());
        for (std::uint32_t i = 0; i < n; ++i) {
            const Entry& e = mEntries[i];
            if (!e.live || e.running) {
                continue;
            }
            const bool due = (e.wait == Wait::seconds && e.waitFrame < frame && e.due <= now) ||
                             (e.wait == Wait::nextFrame && e.waitFrame < frame) || e.wait == Wait::ready;
            if (due) {
                resume(i);
            }
        }
    } while (mWokeWaiter);
}

// Makes a single round; a waiter woken by a routine that ends here stays ready until the next
// resumeDue.
void RoutineScheduler::resumeAfterFixedStep() {
    // A wait that begins during this pass (a routine started here may take a free slot the pass
    // has yet to reach) is for the next step.
    const std::int64_t step = ++mFixedSteps;
    const auto n = static_cast<std::uint32_t>(mEntries.size());
    for (std::uint32_t i = 0; i < n; ++i) {
        const Entry& e = mEntries[i];
        if (e.live && !e.running && e.wait == Wait::fixedStep && e.waitFrame < step) {
            resume(i);
        }
    }
}

} // namespace platform
