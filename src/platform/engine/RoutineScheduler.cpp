/*
 * Owns the coroutine frames of started routines and resumes them as their waits end. start() runs
 * a routine at once up to its first wait; later, resumeAll() asks ready() about the waiting
 * entries and lets advance() resume those that are due, which also starts awaited sub-routines.
 * Ending or stopping a routine only marks its entry; sweep() removes marked entries and destroys
 * their frames, but does nothing while resumeDepth_ is above zero.
 */
#include "platform/engine/RoutineScheduler.hpp"

#include <algorithm>
#include <exception>

#include "platform/engine/Component.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/Time.hpp"

namespace engine {

// Returning normally takes the coroutine to its final suspend point, so advance() sees a failed
// routine as done and a waiting parent carries on.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::error(std::string("routine failed: ") + e.what());
    } catch (...) {
        Log::error("routine failed");
    }
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e.handle) e.handle.destroy();
}

RoutineId RoutineScheduler::start(Component& owner, Routine routine, std::int64_t frame) {
    auto handle = routine.release();
    if (!handle) return 0;
    const RoutineId id = nextId_++;
    entries_.push_back({id, &owner, handle, frame});
    owner.routineCount_++;
    advance(entries_.size() - 1, frame);
    return id;
}

void RoutineScheduler::advance(std::size_t index, std::int64_t frame) {
    // While this is above zero, stops only mark entries. A sweep here would shift the index and
    // could destroy the frame of the coroutine that is running.
    ++resumeDepth_;
    for (;;) {
        Entry& e = entries_[index];
        if (e.stopped || !e.handle || e.handle.done()) break;
        e.handle.resume();
        Entry& after = entries_[index];  // the vector may have grown during resume
        if (after.handle.done()) {
            after.stopped = true;
            resumeParentOf(after.id, frame);
            break;
        }
        after.waitFrame = frame;
        auto& promise = after.handle.promise();
        if (!promise.pendingChild) break;
        auto child = std::exchange(promise.pendingChild, {});
        const RoutineId childId = start(*after.owner, Routine(child), frame);
        if (childId != 0) {
            entries_[index].handle.promise().wait.child = childId;
            break;
        }
        // The child finished without waiting: carry straight on with the parent.
    }
    --resumeDepth_;
}

void RoutineScheduler::resumeParentOf(RoutineId child, std::int64_t frame) {
    // A parent carries on in the same frame its sub-routine ends.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.stopped || !e.handle || e.handle.done()) continue;
        const auto& w = e.handle.promise().wait;
        if (w.kind == RoutineWait::Kind::Child && w.child == child) {
            advance(i, frame);
            return;
        }
    }
}

// Call this at most once per entry and frame, because the timed waits add the frame's delta here.
bool RoutineScheduler::ready(Entry& e, const Time& time) {
    auto& w = e.handle.promise().wait;
    switch (w.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::Seconds:
            w.elapsed += time.deltaTime();
            // The tolerance absorbs rounding: ten steps of 0.1 add up to 0.9999999999999999 in
            // doubles and still complete a wait of 1.
            return w.elapsed + 1e-6 >= w.duration;
        case RoutineWait::Kind::UnscaledSeconds:
            w.elapsed += time.unscaledDeltaTime();
            return w.elapsed + 1e-6 >= w.duration;
        case RoutineWait::Kind::Until:
            return !w.predicate || w.predicate();
        case RoutineWait::Kind::Child:
            // A child that was stopped or already swept counts as ended, so its parent does not
            // wait for ever.
            return !running(w.child);
    }
    return true;
}

void RoutineScheduler::resumeAll(const Time& time) {
    const std::int64_t frame = time.frameCount();
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        // The stamp also keeps a parent that resumeParentOf() has already carried on in this pass
        // from being looked at again.
        if (e.stopped || e.waitFrame >= frame) continue;
        if (!ready(e, time)) continue;
        advance(i, frame);
    }
    sweep();
}

void RoutineScheduler::stop(RoutineId id) {
    for (auto& e : entries_)
        if (e.id == id && !e.stopped) {
            e.stopped = true;
            // A child dies with its parent.
            auto& w = e.handle.promise().wait;
            if (w.kind == RoutineWait::Kind::Child) stop(w.child);
        }
    if (resumeDepth_ == 0) sweep();
}

// Sub-routines are started under their parent's owner, so matching the owner catches them without
// following the waits. The owner must stay alive until the sweep, which still lowers its count.
void RoutineScheduler::stopOwnedBy(const Component& owner) {
    if (owner.routineCount_ == 0) return;
    for (auto& e : entries_)
        if (e.owner == &owner) e.stopped = true;
    if (resumeDepth_ == 0) sweep();
}

bool RoutineScheduler::running(RoutineId id) const {
    for (const auto& e : entries_)
        if (e.id == id) return !e.stopped;
    return false;
}

std::size_t RoutineScheduler::count() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; }));
}

void RoutineScheduler::sweep() {
    if (resumeDepth_ > 0) return;
    std::vector<Routine::Handle> dead;
    auto it = std::remove_if(entries_.begin(), entries_.end(), [&dead](Entry& e) {
        if (!e.stopped) return false;
        e.owner->routineCount_--;
        dead.push_back(e.handle);
        return true;
    });
    entries_.erase(it, entries_.end());
    // Destroying a frame runs its locals' destructors, which may stop other routines.
    ++resumeDepth_;
    // An entry that a destructor stops here is only marked, and goes at the next sweep.
    for (auto h : dead) h.destroy();
    --resumeDepth_;
}

}  // namespace engine
