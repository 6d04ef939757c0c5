#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/backend/Backend.hpp"

namespace game {

class SaveData;

// The backend's copy of the progress, read and checked as a whole before any of it reaches the
// device: every mirrored key must be there as a decimal 32-bit integer, or the pull is refused
// and the device keeps what it has.
class UserDataPull {
public:
    // Reads the map; on a missing or malformed value `problem()` names the key.
    explicit UserDataPull(const services::UserData& data);

    bool ok() const { return problem_.empty(); }
    const std::string& problem() const { return problem_; }

    bool blocked() const { return blocked_; }
    std::int32_t present() const { return present_; }
    std::int32_t startupBonus() const;

    // Overwrites the mirrored device keys with the backend's values (only when ok()).
    void apply(const SaveData& save) const;

private:
    std::int32_t read(const services::UserData& data, const std::string& key);

    std::vector<std::pair<std::string, std::int32_t>> values_;  // device key, value, in pull order
    bool blocked_ = false;
    std::int32_t present_ = 0;
    std::string problem_;
};

}  // namespace game
