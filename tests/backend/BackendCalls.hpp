/*
 * Lets tests call the callback-based backend as if it returned its results directly. Each wrapper
 * passes await() a lambda that starts one backend call; await() pumps the main thread until a
 * callback has run and returns what it brought as an Answer. The delivery rule is checked along
 * the way, so every test that uses a wrapper checks it too.
 */
#pragma once
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "backend/MainThread.hpp"
#include "platform/services/backend/Backend.hpp"

namespace backend_test {

// The answer to one backend call: a value or an error.
template <class T>
struct Answer {
    // Both fields start empty, and a callback fills one of them. Calls without a result store a
    // Done here, so ok() works the same way for them.
    std::optional<T> value;
    std::optional<services::BackendError> error;

    bool ok() const { return value.has_value(); }
    std::string describe() const { return error ? error->report() : (value ? "success" : "no answer"); }
};

using Done = std::monostate;

// Starts a call and waits for its answer on the main thread. Also checks the delivery rule:
// nothing arrives inside the call itself, exactly one callback arrives later.
template <class T, class Start>
Answer<T> await(MainThread& main, Start start) {
    // Answer and counter are shared with the callbacks, which may still run after this function
    // has given up waiting and returned.
    auto answer = std::make_shared<Answer<T>>();
    auto calls = std::make_shared<int>(0);
    const auto onError = [answer, calls](const services::BackendError& e) {
        ++*calls;
        answer->error = e;
    };
    // Calls without a result take a success callback with no parameter, so only the matching form
    // may be compiled.
    if constexpr (std::is_same_v<T, Done>) {
        start([answer, calls] { ++*calls, answer->value = Done{}; }, onError);
    } else {
        start([answer, calls](const T& v) { ++*calls, answer->value = v; }, onError);
    }
    EXPECT_EQ(*calls, 0) << "a callback ran inside the call";
    EXPECT_TRUE(main.pumpUntil([&] { return *calls > 0; })) << "no callback arrived";
    // Gives a surplus callback the chance to run before the count is checked again; without it a
    // second delivery would go unnoticed.
    main.drain();
    EXPECT_EQ(*calls, 1) << "more than one callback ran";
    return *answer;
}

inline Answer<services::LoginResult> login(MainThread& main, services::Backend& backend, const std::string& id,
                                           bool create, bool profile = false) {
    // Capturing by reference is enough, since await() runs the lambda before it returns.
    return await<services::LoginResult>(main, [&](auto ok, auto fail) {
        backend.loginWithCustomId({id, create, profile}, ok, fail);
    });
}

inline Answer<Done> updateDisplayName(MainThread& main, services::Backend& backend, const std::string& name) {
    return await<Done>(main, [&](auto ok, auto fail) { backend.updateDisplayName(name, ok, fail); });
}

inline Answer<Done> writeUserData(MainThread& main, services::Backend& backend, const services::UserData& data) {
    return await<Done>(main, [&](auto ok, auto fail) { backend.writeUserData(data, ok, fail); });
}

inline Answer<Done> writeUserDataIf(MainThread& main, services::Backend& backend, const services::UserData& expected,
                                    const services::UserData& data) {
    return await<Done>(main, [&](auto ok, auto fail) { backend.writeUserDataIf(expected, data, ok, fail); });
}

inline Answer<services::UserData> readUserData(MainThread& main, services::Backend& backend) {
    return await<services::UserData>(main, [&](auto ok, auto fail) { backend.readUserData(ok, fail); });
}

inline Answer<Done> updateStatistic(MainThread& main, services::Backend& backend, const std::string& name,
                                    std::int32_t value) {
    return await<Done>(main, [&](auto ok, auto fail) { backend.updateStatistic(name, value, ok, fail); });
}

// The defaults ask for the first ten entries, counting from 0.
inline Answer<std::vector<services::LeaderboardEntry>> readLeaderboard(MainThread& main, services::Backend& backend,
                                                                       const std::string& statistic, int start = 0,
                                                                       int maxEntries = 10) {
    return await<std::vector<services::LeaderboardEntry>>(main, [&](auto ok, auto fail) {
        backend.readLeaderboard(statistic, start, maxEntries, ok, fail);
    });
}

}  // namespace backend_test
