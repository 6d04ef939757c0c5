#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

using RoutineId = std::uint64_t;

// What a suspended routine waits for. A wait begun in frame F is first looked at in frame F+1,
// so `nextFrame()` always means the next frame and a routine started inside the resume pass
// does not run again in that same pass.
struct RoutineWait {
    enum class Kind { None, Seconds, UnscaledSeconds, NextFrame, Until, Child };
    Kind kind = Kind::None;
    double duration = 0;
    double elapsed = 0;
    std::function<bool()> predicate;
    RoutineId child = 0;
};

class Routine;

// A timed routine: a member function returning Routine, started with Component::startRoutine.
// It belongs to the component that started it and ends when that object is deactivated or
// destroyed, or its scene unloads.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::coroutine_handle<promise_type> pendingChild;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    // Hands the coroutine over to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }

    // `co_await subRoutine()` runs the sub-routine under the same owner and resumes when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    void await_suspend(std::coroutine_handle<promise_type> parent) {
        parent.promise().wait = {};
        parent.promise().wait.kind = RoutineWait::Kind::Child;
        parent.promise().pendingChild = release();
    }
    void await_resume() const noexcept {}

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
struct WaitAwaitable {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits t seconds of game time; stands still while the time scale is 0.
inline detail::WaitAwaitable seconds(double t) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Seconds;
    w.duration = t;
    return {std::move(w)};
}
// Waits t seconds of real time, whatever the time scale.
inline detail::WaitAwaitable unscaledSeconds(double t) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::UnscaledSeconds;
    w.duration = t;
    return {std::move(w)};
}
inline detail::WaitAwaitable nextFrame() {
    RoutineWait w;
    w.kind = RoutineWait::Kind::NextFrame;
    return {std::move(w)};
}
// Resumes on the first later frame where pred() is true.
inline detail::WaitAwaitable until(std::function<bool()> pred) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Until;
    w.predicate = std::move(pred);
    return {std::move(w)};
}

}  // namespace engine
