#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/backend/Backend.hpp"
#include "platform/services/backend/BackendAnswer.hpp"

namespace engine {
class World;
}

namespace services {

// The backend of a replayed sortie: the n-th call gets the answer the n-th call got when the
// sortie was recorded, in the frame it arrived in then, and a call that had no answer before
// the sortie ended gets none. A call of another operation than the recorded one means the replay
// has gone another way: it is logged and gets no answer.
class ReplayedBackend : public Backend {
public:
    // `answers` as a replay keeps them (BackendAnswer); throws engine::ReplayError naming the
    // first one it cannot read.
    ReplayedBackend(const nlohmann::json& answers, engine::World& world);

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
    bool isLoggedIn() const override;

private:
    using OnResult = std::function<void(const nlohmann::json& result)>;
    struct Recorded {
        std::size_t order;  // when it arrived among the answers
        BackendAnswer answer;
    };
    struct Due {
        BackendAnswer answer;
        OnResult onResult;
        ErrorCallback onError;
    };
    // The recorded answer to the call made now, if it had one and the operation is the same.
    const BackendAnswer* next(const char* operation) const;
    void answer(const char* operation, OnResult onResult, ErrorCallback onError);
    void deliverDue();

    engine::World& world_;
    std::map<int, Recorded> byCall_;
    mutable int calls_ = 0;
    std::map<std::size_t, Due> due_;  // by arrival order
    bool delivering_ = false;
};

}  // namespace services
