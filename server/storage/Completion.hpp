#pragma once
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

namespace server {

// How a write that finishes later reports: its failure, or no failure and its result. It is
// called once, on whatever thread finished the write, so it should only hand the result on.
template <class T>
struct CompletionOf {
    using type = std::function<void(std::exception_ptr failure, T result)>;
};
template <>
struct CompletionOf<void> {
    using type = std::function<void(std::exception_ptr failure)>;
};
template <class T>
using Completion = typename CompletionOf<T>::type;

// Reports a failure to a completion.
template <class R>
void fail(const Completion<R>& done, std::exception_ptr failure) {
    if constexpr (std::is_void_v<R>)
        done(failure);
    else
        done(failure, R{});
}

// Reports what make() returns to a completion, or what it throws.
template <class R, class Make>
void finish(const Completion<R>& done, Make make) {
    if constexpr (std::is_void_v<R>) {
        try {
            make();
        } catch (...) {
            return done(std::current_exception());
        }
        done(nullptr);
    } else {
        std::optional<R> result;
        try {
            result.emplace(make());
        } catch (...) {
            return done(std::current_exception(), R{});
        }
        done(nullptr, std::move(*result));
    }
}

// A completion for a step whose result `then` turns into what `done` waits for; a failure of
// the step, or one that `then` throws, goes to done as it is.
template <class R, class T, class Then>
Completion<T> chain(Completion<R> done, Then then) {
    if constexpr (std::is_void_v<T>) {
        return [done = std::move(done), then = std::move(then)](std::exception_ptr failure) {
            if (failure) return fail<R>(done, failure);
            finish<R>(done, [&] { return then(); });
        };
    } else {
        return [done = std::move(done), then = std::move(then)](std::exception_ptr failure, T value) {
            if (failure) return fail<R>(done, failure);
            finish<R>(done, [&] { return then(std::move(value)); });
        };
    }
}

// A completion for a step after which next(result, done) starts the next step, which reports
// to done itself; a failure of the step goes to done, as does what next throws before it hands
// done on (it must not throw after).
template <class R, class T, class Next>
Completion<T> andThen(Completion<R> done, Next next) {
    return [done = std::move(done), next = std::move(next)](std::exception_ptr failure, T value) mutable {
        if (failure) return fail<R>(done, failure);
        try {
            next(std::move(value), done);
        } catch (...) {
            fail<R>(done, std::current_exception());
        }
    };
}

// Starts two steps at once, each with a completion of its own (startA(Completion<A>), then
// startB(Completion<B>)); done gets both results once both have answered, or the first failure.
// What a start throws counts as its step's failure, so it must not throw after handing its
// completion on.
template <class A, class B, class StartA, class StartB>
void both(StartA startA, StartB startB, Completion<std::pair<A, B>> done) {
    struct Join {
        std::mutex mutex;
        std::optional<A> a;
        std::optional<B> b;
        std::exception_ptr failure;
        int left = 2;
        Completion<std::pair<A, B>> done;
    };
    auto join = std::make_shared<Join>();
    join->done = std::move(done);
    // The last step to answer reports, outside the lock.
    const auto answered = [join](std::exception_ptr failure, auto keep) {
        {
            std::lock_guard lock(join->mutex);
            if (failure && !join->failure) join->failure = failure;
            if (!failure) keep(*join);
            if (--join->left > 0) return;
        }
        if (join->failure) return fail<std::pair<A, B>>(join->done, join->failure);
        join->done(nullptr, {std::move(*join->a), std::move(*join->b)});
    };
    Completion<A> doneA = [answered](std::exception_ptr failure, A value) {
        answered(failure, [&](Join& j) { j.a.emplace(std::move(value)); });
    };
    Completion<B> doneB = [answered](std::exception_ptr failure, B value) {
        answered(failure, [&](Join& j) { j.b.emplace(std::move(value)); });
    };
    try {
        startA(doneA);
    } catch (...) {
        doneA(std::current_exception(), A{});
    }
    try {
        startB(doneB);
    } catch (...) {
        doneB(std::current_exception(), B{});
    }
}

// Starts an operation that reports through a Completion and waits for it, for callers that may
// block: its result, or its failure thrown here. What start() throws itself comes out too.
template <class T, class Start>
T awaitCompletion(Start start) {
    auto promise = std::make_shared<std::promise<T>>();
    auto result = promise->get_future();
    if constexpr (std::is_void_v<T>) {
        start(Completion<void>([promise](std::exception_ptr failure) {
            if (failure)
                promise->set_exception(failure);
            else
                promise->set_value();
        }));
    } else {
        start(Completion<T>([promise](std::exception_ptr failure, T value) {
            if (failure)
                promise->set_exception(failure);
            else
                promise->set_value(std::move(value));
        }));
    }
    return result.get();
}

}  // namespace server
