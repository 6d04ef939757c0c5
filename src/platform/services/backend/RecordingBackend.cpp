/*
 * Numbers the calls made during a sortie and notes their answers in the recorder on the way back
 * to the caller. A forwarding method takes a ticket, wraps both callbacks with it and calls the
 * inner backend; the wrapper that runs notes the answer first and then calls the original
 * callback. The wrappers hold a pointer to this object, so it must outlive the calls still open in
 * the inner backend. Arguments are not noted, only the answer with its call number, operation and
 * frame.
 */
#include "platform/services/backend/RecordingBackend.hpp"

#include "platform/engine/ReplayRecorder.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/backend/BackendAnswer.hpp"

namespace services {
namespace {

BackendAnswer succeeded(nlohmann::json result) {
    BackendAnswer answer;
    answer.result = std::move(result);
    return answer;
}

}  // namespace

// Outside a recording no ticket is given and the count stands still. The method is const, with
// mutable counters, because isLoggedIn needs it too.
std::optional<RecordingBackend::Ticket> RecordingBackend::ticket(const char* operation) const {
    if (!recorder_.recording()) return std::nullopt;
    // Numbering starts again at 0 with a new sortie, which is where ReplayedBackend starts
    // counting.
    if (recorder_.sortie() != sortie_) sortie_ = recorder_.sortie(), calls_ = 0;
    // The number is used up even if no answer arrives in time, so the recorded numbers can have
    // gaps: with calls 0, 1 and 2 and no answer to 1, only 0 and 2 are noted.
    return Ticket{sortie_, calls_++, operation};
}

void RecordingBackend::note(const std::optional<Ticket>& ticket, BackendAnswer answer) const {
    // An answer after its sortie ended belongs to no replay.
    if (!ticket || !recorder_.recording() || recorder_.sortie() != ticket->sortie) return;
    answer.call = ticket->call;
    answer.operation = ticket->operation;
    // This is the frame of the answer, not of the call. A call made in frame 100 and answered in
    // frame 130 is noted with 130, and the replay holds the answer back until then.
    answer.frame = world_.time().frameCount();
    recorder_.noteBackend(answer.toJson());
}

ErrorCallback RecordingBackend::noting(std::optional<Ticket> ticket, ErrorCallback onError) const {
    return [this, ticket = std::move(ticket), onError = std::move(onError)](const BackendError& e) {
        BackendAnswer answer;
        answer.error = e;
        // Noted before onError runs, because onError may call the backend again or end the
        // recording, and this answer has to come ahead of what follows from it.
        note(ticket, std::move(answer));
        if (onError) onError(e);
    };
}

template <class T>
std::function<void(const T&)> RecordingBackend::notingResult(std::optional<Ticket> ticket, std::function<void(const T&)> onSuccess,
                                                            nlohmann::json (*encode)(const T&)) const {
    // The wrapper is handed on even if onSuccess is empty, so an answer the caller ignores is
    // still noted. `encode` must write the form that the matching decoder in ReplayedBackend
    // reads.
    return [this, ticket = std::move(ticket), onSuccess = std::move(onSuccess), encode](const T& value) {
        note(ticket, succeeded(encode(value)));
        if (onSuccess) onSuccess(value);
    };
}

std::function<void()> RecordingBackend::notingDone(std::optional<Ticket> ticket, std::function<void()> onSuccess) const {
    return [this, ticket = std::move(ticket), onSuccess = std::move(onSuccess)] {
        note(ticket, BackendAnswer{});
        if (onSuccess) onSuccess();
    };
}

void RecordingBackend::loginWithCustomId(const LoginRequest& request, std::function<void(const LoginResult&)> onSuccess,
                                         ErrorCallback onError) {
    // The ticket is taken before the inner call, so numbers follow the order of the calls, and
    // both wrappers get a copy because either may be the one to run.
    auto t = ticket("login");
    inner_.loginWithCustomId(request, notingResult(t, std::move(onSuccess), &BackendAnswer::ofLogin), noting(t, std::move(onError)));
}

void RecordingBackend::updateDisplayName(const std::string& name, std::function<void()> onSuccess, ErrorCallback onError) {
    auto t = ticket("updateDisplayName");
    inner_.updateDisplayName(name, notingDone(t, std::move(onSuccess)), noting(t, std::move(onError)));
}

void RecordingBackend::writeUserData(const UserData& entries, std::function<void()> onSuccess, ErrorCallback onError) {
    auto t = ticket("writeUserData");
    inner_.writeUserData(entries, notingDone(t, std::move(onSuccess)), noting(t, std::move(onError)));
}

void RecordingBackend::writeUserDataIf(const UserData& expected, const UserData& entries, std::function<void()> onSuccess,
                                       ErrorCallback onError) {
    auto t = ticket("writeUserData");  // recorded as the write it is, answered in the same frame
    inner_.writeUserDataIf(expected, entries, notingDone(t, std::move(onSuccess)), noting(t, std::move(onError)));
}

void RecordingBackend::readUserData(std::function<void(const UserData&)> onSuccess, ErrorCallback onError) {
    auto t = ticket("readUserData");
    inner_.readUserData(notingResult(t, std::move(onSuccess), &BackendAnswer::ofUserData), noting(t, std::move(onError)));
}

void RecordingBackend::updateStatistic(const std::string& name, std::int32_t value, std::function<void()> onSuccess,
                                       ErrorCallback onError) {
    auto t = ticket("updateStatistic");
    inner_.updateStatistic(name, value, notingDone(t, std::move(onSuccess)), noting(t, std::move(onError)));
}

void RecordingBackend::readLeaderboard(const std::string& statistic, int start, int maxEntries,
                                       std::function<void(const std::vector<LeaderboardEntry>&)> onSuccess,
                                       ErrorCallback onError) {
    auto t = ticket("readLeaderboard");
    inner_.readLeaderboard(statistic, start, maxEntries, notingResult(t, std::move(onSuccess), &BackendAnswer::ofLeaderboard),
                           noting(t, std::move(onError)));
}

// Ticket and answer are dealt with in one step, as there is no callback to wait for. Since asking
// uses up a number, a replay must ask equally often for later calls to match.
bool RecordingBackend::isLoggedIn() const {
    const bool loggedIn = inner_.isLoggedIn();
    note(ticket("isLoggedIn"), succeeded({{"loggedIn", loggedIn}}));
    return loggedIn;
}

}  // namespace services
