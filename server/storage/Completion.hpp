#pragma once
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <type_traits>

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
