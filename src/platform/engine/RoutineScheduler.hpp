#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Routine.hpp"

namespace engine {

class Component;
class Time;

// Keeps every running routine in the order it was started and resumes them once a frame.
class RoutineScheduler {
public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine up to its first wait, then keeps it. Returns 0 if it ended at once.
    RoutineId start(Component& owner, Routine routine, std::int64_t frame);
    void resumeAll(const Time& time);
    void stop(RoutineId id);
    void stopOwnedBy(const Component& owner);
    bool running(RoutineId id) const;
    std::size_t count() const;

private:
    struct Entry {
        RoutineId id;
        Component* owner;
        Routine::Handle handle;
        std::int64_t waitFrame;  // the frame in which the current wait began
        bool stopped = false;
    };
    // Resumes until the routine waits on something other than a finished child.
    void advance(std::size_t index, std::int64_t frame);
    bool ready(Entry& e, const Time& time);
    void resumeParentOf(RoutineId child, std::int64_t frame);
    void sweep();

    std::vector<Entry> entries_;
    RoutineId nextId_ = 1;
    int resumeDepth_ = 0;
};

}  // namespace engine
