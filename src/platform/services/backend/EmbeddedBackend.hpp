#pragma once
#include <filesystem>

#include "platform/services/backend/AsyncBackend.hpp"

namespace services {

// The default backend: the server's own service and storage running inside the game on a
// SQLite file in the data folder, so the game needs no server. Calls run on one worker thread.
class EmbeddedBackend : public AsyncBackend {
public:
    EmbeddedBackend(std::filesystem::path file, Dispatcher dispatcher);
};

}  // namespace services
