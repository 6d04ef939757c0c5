#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/services/backend/Backend.hpp"

namespace engine {
class ReplayRecorder;
class World;
}  // namespace engine

namespace services {

struct BackendAnswer;

// Passes every call on to another backend and, for a call made while a sortie is being recorded,
// gives the recorder its answer (BackendAnswer) when it arrives in that sortie, so that the
// replay hears the same thing in the same frame.
class RecordingBackend : public Backend {
public:
    RecordingBackend(Backend& inner, const engine::World& world, engine::ReplayRecorder& recorder)
        : inner_(inner), world_(world), recorder_(recorder) {}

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
    struct Ticket {
        long sortie;
        int call;
        std::string operation;
    };
    // The number of a call made now, if a sortie is being recorded.
    std::optional<Ticket> ticket(const char* operation) const;
    void note(const std::optional<Ticket>& ticket, BackendAnswer answer) const;
    ErrorCallback noting(std::optional<Ticket> ticket, ErrorCallback onError) const;
    std::function<void()> notingDone(std::optional<Ticket> ticket, std::function<void()> onSuccess) const;
    template <class T>
    std::function<void(const T&)> notingResult(std::optional<Ticket> ticket, std::function<void(const T&)> onSuccess,
                                               nlohmann::json (*encode)(const T&)) const;

    Backend& inner_;
    const engine::World& world_;
    engine::ReplayRecorder& recorder_;
    // Calls are counted per sortie; isLoggedIn, which answers at once, counts too.
    mutable long sortie_ = 0;
    mutable int calls_ = 0;
};

}  // namespace services
