#pragma once
#include <cstddef>
#include <string>

#include "server/storage/Storage.hpp"

namespace server {

// What the service accepts from a client. Each check throws ServiceError(InvalidRequest) with a
// message that says what is wrong without echoing a custom id.
class InputRules {
public:
    static constexpr std::size_t kMaxIdLength = 64;
    // Counted in UTF-16 code units, as the game pads names to three of them.
    static constexpr std::size_t kMinNameLength = 3;
    static constexpr std::size_t kMaxNameLength = 25;
    static constexpr std::size_t kMaxKeysPerWrite = 10;
    static constexpr std::size_t kMaxKeysPerPlayer = 300;
    static constexpr std::size_t kMaxKeyLength = 64;  // characters
    static constexpr std::size_t kMaxValueBytes = 1000;
    static constexpr std::size_t kMaxStatisticNameLength = 64;
    static constexpr int kMaxLeaderboardEntries = 100;

    // 1 to 64 of the letters A–Z, a–z, the digits and '_' '-'.
    static void checkCustomId(const std::string& id);
    // 3 to 25 UTF-16 units of UTF-8 text without control, format or text-direction characters,
    // and not only spaces.
    static void checkDisplayName(const std::string& name);
    // 1 to 10 keys; keys 1 to 64 characters without controls; values UTF-8 without NUL, at most
    // 1000 bytes.
    static void checkUserDataWrite(const UserData& entries);
    // Same alphabet as custom ids.
    static void checkStatisticName(const std::string& name);
    static void checkLeaderboardRange(int start, int maxEntries);
};

}  // namespace server
