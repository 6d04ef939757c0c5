/*
 * Starts the server as a child process, learns its port from the line it prints, and ends and
 * reaps it again. The child writes stdout to a pipe, read only until that line arrives, and stderr
 * to the log file. The constructor returns once the URL can be used, or kills the child and
 * throws. pid_ is above zero while there is a child to signal or reap and -1 afterwards, so the
 * stopping methods can be called repeatedly.
 */
#include "backend/ServerProcess.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace backend_test {
namespace {

constexpr int kStartTimeoutMs = 30000;

// Reads stdout up to the "listening on HOST:PORT" line.
std::string readListeningLine(int fd) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    while (line.empty() || line.back() != '\n') {
        // The deadline covers the whole line, so the time left is worked out again for each byte.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd poller{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&poller, 1, static_cast<int>(left.count())) <= 0)
            throw std::runtime_error("pokotama-server did not say it listens within 30 s");
        char c;
        if (read(fd, &c, 1) != 1) throw std::runtime_error("pokotama-server ended before it listened: " + line);
        line.push_back(c);
    }
    return line;
}

}  // namespace

ServerProcess::ServerProcess(const std::string& db, const std::vector<std::string>& extraArguments,
                             const std::filesystem::path& logFile) {
    std::vector<std::string> arguments = {POKOTAMA_SERVER_BINARY, "--listen", "127.0.0.1", "--port", "0", "--db", db};
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of arguments, which must not change until execv.
    for (auto& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    // The copies made by dup2 lose the close-on-exec flag, so the server keeps only its stdout and
    // stderr.
    if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (log < 0) throw std::runtime_error("cannot open " + logFile.string());
    pid_ = fork();
    if (pid_ == 0) {
        dup2(out[1], STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        execv(argv[0], argv.data());
        // Leaves without running the parent's exit handlers or flushing its copied buffers.
        _exit(127);
    }
    // With this end still open here, a child that died early would never show as end of file.
    close(out[1]);
    close(log);
    if (pid_ < 0) {
        close(out[0]);
        throw std::runtime_error("fork failed");
    }
    try {
        const std::string line = readListeningLine(out[0]);
        const auto colon = line.rfind(':');
        port_ = std::stoi(line.substr(colon + 1));
        url_ = "http://127.0.0.1:" + std::to_string(port_);
    } catch (...) {
        close(out[0]);
        // No destructor runs after a constructor throws, so the child is reaped here.
        kill9();
        throw;
    }
    close(out[0]);
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) stop();
}

void ServerProcess::kill9() {
    // Calling kill with -1 would signal every process this user may signal.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    waitForExit();
}

int ServerProcess::stop() {
    if (pid_ <= 0) return -1;
    ::kill(pid_, SIGTERM);
    return waitForExit();
}

void ServerProcess::askToStop() {
    if (pid_ > 0) ::kill(pid_, SIGTERM);
}

int ServerProcess::waitForExit() {
    if (pid_ <= 0) return -1;
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // Once reaped, the number may be given to another process.
    pid_ = -1;
    return status;
}

}  // namespace backend_test
