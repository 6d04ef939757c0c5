/*
 * Plays recorded answers back to the same sequence of calls. The constructor decodes and checks
 * the answers and files them by call number. A call then takes the next number, and if an answer
 * of the same operation is filed there, it is queued with the caller's callbacks until deliverDue,
 * posted to the world, finds that its frame has come. isLoggedIn takes a number too but returns
 * its answer directly. Call arguments are ignored, so only the order and kind of calls must match
 * the recording.
 */
#include "platform/services/backend/ReplayedBackend.hpp"

#include <stdexcept>

#include "platform/engine/Log.hpp"
#include "platform/engine/Replay.hpp"
#include "platform/engine/World.hpp"

namespace services {
namespace {

// Reads the result the way its delivery will, so a bad one is refused before the replay starts.
void checkResult(const BackendAnswer& a) {
    // An error is delivered without reading the result, so there is nothing more to check.
    if (a.error) return;
    // The decoded values are dropped; the reading is done for the exception it throws on a bad
    // result.
    if (a.operation == "login") BackendAnswer::login(a.result);
    else if (a.operation == "readUserData") BackendAnswer::userData(a.result);
    else if (a.operation == "readLeaderboard") BackendAnswer::leaderboard(a.result);
    else if (a.operation == "isLoggedIn") (void)a.result.at("loggedIn").get<bool>();
    else if (a.operation != "updateDisplayName" && a.operation != "writeUserData" && a.operation != "updateStatistic")
        throw std::invalid_argument("no operation \"" + a.operation + "\"");
}

// The success callback of an operation whose answer carries nothing.
std::function<void(const nlohmann::json&)> done(std::function<void()> onSuccess) {
    return [onSuccess = std::move(onSuccess)](const nlohmann::json&) {
        if (onSuccess) onSuccess();
    };
}

// The success callback of an operation whose answer carries a T, read back from the result.
template <class T>
std::function<void(const nlohmann::json&)> reading(std::function<void(const T&)> onSuccess, T (*decode)(const nlohmann::json&)) {
    // Decoding waits until delivery and is skipped if nobody listens.
    return [onSuccess = std::move(onSuccess), decode](const nlohmann::json& result) {
        if (onSuccess) onSuccess(decode(result));
    };
}

}  // namespace

ReplayedBackend::ReplayedBackend(const nlohmann::json& answers, engine::World& world) : world_(world) {
    // Counts from 0 and serves twice: as the arrival rank that deliverDue follows, and as the
    // position named in the error text, where "backend answer 2" is the third one.
    std::size_t order = 0;
    for (const auto& j : answers) {
        try {
            BackendAnswer a = BackendAnswer::fromJson(j);
            checkResult(a);
            // emplace refuses a call number already filed. Without this test the second answer
            // would be dropped silently.
            if (!byCall_.emplace(a.call, Recorded{order, a}).second) throw std::invalid_argument("a second answer to its call");
        } catch (const std::exception& e) {
            throw engine::ReplayError("damaged replay (backend answer " + std::to_string(order) + ": " + e.what() + ")");
        }
        ++order;
    }
}

const BackendAnswer* ReplayedBackend::next(const char* operation) const {
    // Counted before the lookup, so a call without an answer or of the wrong operation still uses
    // up its number and the later calls keep theirs.
    const int call = calls_++;
    const auto it = byCall_.find(call);
    if (it == byCall_.end()) return nullptr;
    if (it->second.answer.operation != operation) {
        engine::Log::error("[Replay] call " + std::to_string(call) + " is " + operation + ", recorded as " +
                           it->second.answer.operation + ": the replay has gone another way");
        return nullptr;
    }
    // The pointer stays good because byCall_ is filled in the constructor and not changed
    // afterwards.
    return &it->second.answer;
}

void ReplayedBackend::answer(const char* operation, OnResult onResult, ErrorCallback onError) {
    const BackendAnswer* recorded = next(operation);
    // Neither callback will run for such a call, just as none ran while its sortie was recorded.
    if (!recorded) return;
    // Queued by arrival, not by call: if call 1 was answered before call 0, call 1 has order 0 and
    // is handed out first when both are due.
    due_.emplace(byCall_.at(recorded->call).order, Due{*recorded, std::move(onResult), std::move(onError)});
    // At most one deliverDue is posted at a time; it picks up answers queued in the meantime.
    if (!delivering_) {
        delivering_ = true;
        world_.post([this] { deliverDue(); });
    }
}

// Runs where every backend's answers run (the frame's main-thread work), once a frame while
// answers are due, handing out those whose frame has come in the order they came.
void ReplayedBackend::deliverDue() {
    const std::int64_t now = world_.time().frameCount();
    for (auto it = due_.begin(); it != due_.end();) {
        if (it->second.answer.frame > now) {
            ++it;
            continue;
        }
        // Taken out of the map before its callback runs, because the callback may call the backend
        // and add to due_. Inserting into a std::map leaves `it` valid, and an answer that lands
        // before `it` waits for the next run.
        const Due due = std::move(it->second);
        it = due_.erase(it);
        if (due.answer.error) {
            if (due.onError) due.onError(*due.answer.error);
        } else if (due.onResult) {
            due.onResult(due.answer.result);
        }
    }
    // Decided only after the loop. Until then delivering_ is still true, so calls made by
    // callbacks post no second run, and their answers are covered by this one.
    delivering_ = !due_.empty();
    if (delivering_) world_.post([this] { deliverDue(); });
}

void ReplayedBackend::loginWithCustomId(const LoginRequest&, std::function<void(const LoginResult&)> onSuccess,
                                        ErrorCallback onError) {
    answer("login", reading(std::move(onSuccess), &BackendAnswer::login), std::move(onError));
}

void ReplayedBackend::updateDisplayName(const std::string&, std::function<void()> onSuccess, ErrorCallback onError) {
    answer("updateDisplayName", done(std::move(onSuccess)), std::move(onError));
}

void ReplayedBackend::writeUserData(const UserData&, std::function<void()> onSuccess, ErrorCallback onError) {
    answer("writeUserData", done(std::move(onSuccess)), std::move(onError));
}

void ReplayedBackend::writeUserDataIf(const UserData&, const UserData&, std::function<void()> onSuccess,
                                      ErrorCallback onError) {
    // Filed under the plain write's name, as RecordingBackend notes it. A conflict is replayed
    // from the recorded error; `expected` is not compared again.
    answer("writeUserData", done(std::move(onSuccess)), std::move(onError));
}

void ReplayedBackend::readUserData(std::function<void(const UserData&)> onSuccess, ErrorCallback onError) {
    answer("readUserData", reading(std::move(onSuccess), &BackendAnswer::userData), std::move(onError));
}

void ReplayedBackend::updateStatistic(const std::string&, std::int32_t, std::function<void()> onSuccess, ErrorCallback onError) {
    answer("updateStatistic", done(std::move(onSuccess)), std::move(onError));
}

void ReplayedBackend::readLeaderboard(const std::string&, int, int,
                                      std::function<void(const std::vector<LeaderboardEntry>&)> onSuccess,
                                      ErrorCallback onError) {
    answer("readLeaderboard", reading(std::move(onSuccess), &BackendAnswer::leaderboard), std::move(onError));
}

// False if the call has no matching answer. For an answer without an error the constructor has
// already checked that "loggedIn" is a boolean.
bool ReplayedBackend::isLoggedIn() const {
    const BackendAnswer* recorded = next("isLoggedIn");
    return recorded && recorded->result.at("loggedIn").get<bool>();
}

}  // namespace services
