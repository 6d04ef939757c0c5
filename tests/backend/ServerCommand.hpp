#pragma once
#include <string>
#include <vector>

namespace backend_test {

struct CommandOutput {
    int exitCode = -1;
    std::string out;  // stdout; stderr is kept apart
    std::string err;
};

// Runs pokotama-server with these arguments to its end (the operator's commands).
CommandOutput runServerCommand(const std::vector<std::string>& arguments);

}  // namespace backend_test
