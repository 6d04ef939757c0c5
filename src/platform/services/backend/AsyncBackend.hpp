#pragma once
#include <memory>
#include <string>

#include "platform/services/backend/Backend.hpp"
#include "platform/services/backend/BackendTransport.hpp"
#include "platform/services/backend/BackendWorker.hpp"

namespace services {

// A Backend made of a blocking transport run on worker threads: each call becomes a job, and
// its result goes back to the main thread through the dispatcher. The session token of the
// latest delivered login is kept here and sent with every later call.
class AsyncBackend : public Backend {
public:
    AsyncBackend(std::unique_ptr<BackendTransport> transport, Dispatcher dispatcher, std::size_t threads);

    void loginWithCustomId(const LoginRequest& request, std::function<void(const LoginResult&)> onSuccess,
                           ErrorCallback onError) override;
    void updateDisplayName(const std::string& name, std::function<void()> onSuccess, ErrorCallback onError) override;
    void writeUserData(const UserData& entries, std::function<void()> onSuccess, ErrorCallback onError) override;
    void writeUserDataIf(const UserData& expected, const UserData& entries, std::function<void()> onSuccess,
                         ErrorCallback onError) override;
    void readUserData(std::function<void(const UserData&)> onSuccess, ErrorCallback onError) override;
    void updateStatistic(const std::string& name, std::int32_t value, std::function<void()> onSuccess,
                         ErrorCallback onError) override;
    void readLeaderboard(const std::string& statistic, int start, int maxEntries,
                         std::function<void(const std::vector<LeaderboardEntry>&)> onSuccess,
                         ErrorCallback onError) override;
    bool isLoggedIn() const override { return session_->loggedIn; }

private:
    // Touched on the main thread only (calls and deliveries), so it needs no lock. Shared with
    // the deliveries so that one arriving after the backend is gone still has it.
    struct Session {
        std::string token;
        bool loggedIn = false;
    };

    template <class Work, class Deliver>
    void submit(Work work, Deliver deliver, ErrorCallback onError);

    // Declared before the worker: the worker's threads are joined before the transport goes.
    std::unique_ptr<BackendTransport> transport_;
    Dispatcher dispatcher_;
    std::shared_ptr<Session> session_;
    BackendWorker worker_;
};

}  // namespace services
