/*
 * Turns blocking transport calls into jobs whose outcomes return through the dispatcher. Each
 * public call packs its arguments and, login aside, a copy of the current session token into a job
 * for submit(), which runs it on a worker and dispatches either the delivery or the error. A
 * login's delivery fills the shared session, and calls made after that carry the new token.
 */
#include "platform/services/backend/AsyncBackend.hpp"

#include <stdexcept>
#include <variant>

namespace services {

AsyncBackend::AsyncBackend(std::unique_ptr<BackendTransport> transport, Dispatcher dispatcher, std::size_t threads)
    : transport_(std::move(transport)),
      dispatcher_(std::move(dispatcher)),
      session_(std::make_shared<Session>()),
      worker_(threads) {
    // The worker's threads already run at this point; the throw destroys the members built so far,
    // which joins them.
    if (!dispatcher_) throw std::invalid_argument("a backend needs a dispatcher to reach the main thread");
}

// Runs work(transport) on a worker; its value, or the error it threw, is handed to the main
// thread: deliver(value) or onError(error).
template <class Work, class Deliver>
void AsyncBackend::submit(Work work, Deliver deliver, ErrorCallback onError) {
    // The raw transport pointer stays valid for the job because the worker is destroyed, and its
    // threads joined, before the transport. The dispatcher is copied into the job, so the job
    // needs nothing else of this object.
    worker_.submit([transport = transport_.get(), dispatcher = dispatcher_, work = std::move(work),
                    deliver = std::move(deliver), onError = std::move(onError)] {
        auto fail = [&](const BackendError& error) {
            // The error is copied, since the caught exception is gone by the time the dispatched
            // function runs.
            dispatcher([onError, error] {
                if (onError) onError(error);
            });
        };
        try {
            // Only the work and the hand-over are inside the try. An exception thrown by deliver
            // when the dispatched function runs later does not reach onError.
            auto value = work(*transport);
            dispatcher([deliver, value = std::move(value)] { deliver(value); });
        } catch (const BackendError& error) {
            fail(error);
        } catch (const std::exception& e) {
            // Other standard exceptions become InternalError; one that left the job would end the
            // program, as nothing on the worker thread catches it.
            fail(BackendError(BackendErrorCode::InternalError, e.what()));
        }
    });
}

void AsyncBackend::loginWithCustomId(const LoginRequest& request, std::function<void(const LoginResult&)> onSuccess,
                                     ErrorCallback onError) {
    submit([request](BackendTransport& t) { return t.login(request); },
           [session = session_, onSuccess = std::move(onSuccess)](const TransportLogin& login) {
               // The session is filled before onSuccess runs, so a call made inside that callback
               // already sends the new token. A failed login leaves the former session as it was.
               session->token = login.sessionToken;
               session->loggedIn = true;
               if (onSuccess) onSuccess(login.result);
           },
           std::move(onError));
}

void AsyncBackend::updateDisplayName(const std::string& name, std::function<void()> onSuccess, ErrorCallback onError) {
    submit(
        [token = session_->token, name](BackendTransport& t) {
            // The token was copied when the call was made, so a login delivered in the meantime
            // does not change the account this job acts for. Before the first delivered login it
            // is empty.
            t.updateDisplayName(token, name);
            // submit() stores the work's value in a variable, which void cannot fill, so work
            // without an answer returns a monostate.
            return std::monostate{};
        },
        [onSuccess = std::move(onSuccess)](std::monostate) {
            if (onSuccess) onSuccess();
        },
        std::move(onError));
}

void AsyncBackend::writeUserData(const UserData& entries, std::function<void()> onSuccess, ErrorCallback onError) {
    // An empty expected map sets no condition, which makes this the unconditional write.
    writeUserDataIf({}, entries, std::move(onSuccess), std::move(onError));
}

void AsyncBackend::writeUserDataIf(const UserData& expected, const UserData& entries, std::function<void()> onSuccess,
                                   ErrorCallback onError) {
    submit(
        [token = session_->token, entries, expected](BackendTransport& t) {
            t.writeUserData(token, entries, expected);
            return std::monostate{};
        },
        [onSuccess = std::move(onSuccess)](std::monostate) {
            if (onSuccess) onSuccess();
        },
        std::move(onError));
}

void AsyncBackend::readUserData(std::function<void(const UserData&)> onSuccess, ErrorCallback onError) {
    submit([token = session_->token](BackendTransport& t) { return t.readUserData(token); },
           [onSuccess = std::move(onSuccess)](const UserData& data) {
               if (onSuccess) onSuccess(data);
           },
           std::move(onError));
}

void AsyncBackend::updateStatistic(const std::string& name, std::int32_t value, std::function<void()> onSuccess,
                                   ErrorCallback onError) {
    submit(
        [token = session_->token, name, value](BackendTransport& t) {
            t.updateStatistic(token, name, value);
            return std::monostate{};
        },
        [onSuccess = std::move(onSuccess)](std::monostate) {
            if (onSuccess) onSuccess();
        },
        std::move(onError));
}

void AsyncBackend::readLeaderboard(const std::string& statistic, int start, int maxEntries,
                                   std::function<void(const std::vector<LeaderboardEntry>&)> onSuccess,
                                   ErrorCallback onError) {
    submit(
        [token = session_->token, statistic, start, maxEntries](BackendTransport& t) {
            return t.readLeaderboard(token, statistic, start, maxEntries);
        },
        [onSuccess = std::move(onSuccess)](const std::vector<LeaderboardEntry>& entries) {
            if (onSuccess) onSuccess(entries);
        },
        std::move(onError));
}

}  // namespace services
