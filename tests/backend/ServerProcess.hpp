#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace backend_test {

// A pokotama-server child on a free loopback port. Its log goes to a file (appended across
// restarts); url() is known once the server has said it listens.
class ServerProcess {
public:
    ServerProcess(const std::string& db, const std::vector<std::string>& extraArguments,
                  const std::filesystem::path& logFile);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    const std::string& url() const { return url_; }
    int port() const { return port_; }
    // SIGKILL: no chance to flush or close anything.
    void kill9();
    // SIGTERM and wait; the exit status.
    int stop();
    // SIGTERM without waiting.
    void askToStop();
    // Waits for the process to end; its wait status.
    int waitForExit();
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::string url_;
};

}  // namespace backend_test
