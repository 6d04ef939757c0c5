#pragma once
#include <filesystem>
#include <string>

namespace server {

// The server's key for custom ids, in a file only its owner may read (0600). The first start
// creates it; servers sharing a database must share the file. Throws std::runtime_error when
// the file cannot be made or read, or when others may read it.
class ServerSecret {
public:
    static std::string loadOrCreate(const std::filesystem::path& file);
};

}  // namespace server
