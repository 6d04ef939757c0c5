#include "window/MouseSession.hpp"

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>
#include <vector>
#include <algorithm>

#include <SDL_image.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace window_tests {
namespace {

namespace fs = std::filesystem;

void sleepFor(double seconds) { std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(seconds * 1000))); }

pid_t spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, const fs::path& log) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
    unsetenv("SDL_VIDEODRIVER");
    if (FILE* out = std::fopen(log.c_str(), "a")) {
        dup2(fileno(out), 1);
        dup2(fileno(out), 2);
    }
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

// The number a line of the pipe gives, or -1 when none comes within the time.
int readDisplay(int fd, double seconds) {
    std::string digits;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd waiting{fd, POLLIN, 0};
        if (poll(&waiting, 1, 50) <= 0) continue;
        char c = 0;
        if (read(fd, &c, 1) != 1) return -1;  // Xvfb ended without a display
        if (c == '\n') return digits.empty() ? -1 : std::atoi(digits.c_str());
        digits += c;
    }
    return -1;
}

void end(pid_t& pid, int signal) {
    if (pid <= 0) return;
    ::kill(pid, signal);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
}

}  // namespace

bool appears(const fs::path& file, double seconds) {
    for (int i = 0; i < seconds / 0.05 && !fs::exists(file); ++i) sleepFor(0.05);
    return fs::exists(file);
}

bool MouseSession::available() {
    return std::system("command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") == 0;
}

std::string MouseSession::x(const std::string& command) const {
    const std::string line = "DISPLAY=:" + std::to_string(display_) + " " + command + " 2>/dev/null";
    std::string out;
    if (FILE* p = popen(line.c_str(), "r")) {
        std::array<char, 256> buffer{};
        while (std::fgets(buffer.data(), buffer.size(), p)) out += buffer.data();
        pclose(p);
    }
    return out;
}

MouseSession::MouseSession(const fs::path& dataDir, const std::string& scene) : dataDir_(dataDir) {
    // Now and then, on a loaded two-core machine, a start shows no window at all: the game writes
    // nothing to its log, not even its first line. A start that shows no window in time is given
    // up and made again, and the log says so.
    constexpr int kStarts = 3;
    for (int attempt = 1; attempt <= kStarts && !start(scene); ++attempt) {
        stop();
        end(server_, SIGTERM);
        if (FILE* log = std::fopen((dataDir / "game.log").c_str(), "a")) {
            std::fprintf(log, "[test] start %d of %d showed no window in time\n", attempt, kStarts);
            std::fclose(log);
        }
    }
    if (!window_) return;
    std::istringstream geometry(x("xdotool getwindowgeometry --shell " + std::to_string(window_)));
    for (std::string line; std::getline(geometry, line);) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        const int value = std::atoi(line.c_str() + eq + 1);
        if (key == "X") left_ = value;
        else if (key == "Y") top_ = value;
        else if (key == "WIDTH") width_ = value;
        else if (key == "HEIGHT") height_ = value;
    }
    // The game answers F12 once it draws frames; then its scene's fade is given time to end.
    for (int i = 0; i < 20 && !screenshot().surface; ++i) sleepFor(0.25);
    sleepFor(1.0);
}

bool MouseSession::start(const std::string& scene) {
    // Xvfb takes a free display itself and writes its number once it accepts clients, so that
    // tests running side by side never start two servers on one display.
    int ready[2];
    if (pipe(ready) != 0) return false;
    server_ = spawn({"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0", "1920x1080x24", "-nolisten", "tcp"}, {},
                    dataDir_ / "xvfb.log");
    close(ready[1]);
    // Generous waits: on a loaded two-core machine a sanitizer build takes seconds to open its window.
    display_ = readDisplay(ready[0], 10);
    close(ready[0]);
    if (display_ < 0) return false;
    const std::string d = ":" + std::to_string(display_);
    game_ = spawn({POKOTAMA_GAME_BINARY, "--data", dataDir_.string(), "--content", std::string(POKOTAMA_SOURCE_DIR) + "/content",
                   "--assets", std::string(POKOTAMA_BINARY_DIR) + "/assets", "--scene", scene},
                  {"DISPLAY=" + d, "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"}, dataDir_ / "game.log");
    for (int i = 0; i < 400 && window_ == 0; ++i) {
        sleepFor(0.05);
        window_ = std::strtoul(x("xdotool search --name .").c_str(), nullptr, 10);
    }
    return window_ != 0;
}

MouseSession::~MouseSession() {
    stop();
    end(server_, SIGTERM);
}

void MouseSession::click(float rx, float ry, double settle) {
    const float scale = std::min(width_ / 1920.0f, height_ / 1080.0f);
    const float offX = (width_ - 1920 * scale) / 2, offY = (height_ - 1080 * scale) / 2;
    const int px = left_ + static_cast<int>(offX + rx * scale);
    const int py = top_ + static_cast<int>(offY + (1080 - ry) * scale);
    x("xdotool mousemove " + std::to_string(px) + " " + std::to_string(py) + " mousedown 1 sleep 0.1 mouseup 1");
    sleepFor(settle);
}

MouseSession::Shot MouseSession::screenshot() {
    // F12 numbers its pictures in the folder; with the folder emptied the next one is the first.
    const fs::path folder = dataDir_ / "screenshots";
    const fs::path file = folder / "shot-1.png";
    std::error_code ec;
    fs::remove_all(folder, ec);
    x("xdotool key --window " + std::to_string(window_) + " F12");
    appears(file, 15);
    Shot shot;
    if (SDL_Surface* raw = IMG_Load(file.c_str())) {
        shot.surface.reset(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
        SDL_FreeSurface(raw);
        shot.scale = shot.surface->w / 1920.0f;
    }
    return shot;
}

bool MouseSession::showsWithin(double seconds, const std::function<bool(const Shot&)>& shows) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    do {
        const Shot shot = screenshot();
        if (shot.surface && shows(shot)) return true;
        sleepFor(0.25);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

std::uint32_t MouseSession::Shot::at(float rx, float ry) const {
    const int px = std::clamp(static_cast<int>(rx * scale), 0, surface->w - 1);
    const int py = std::clamp(static_cast<int>((1080 - ry) * scale), 0, surface->h - 1);
    const auto* p = static_cast<const Uint8*>(surface->pixels) + py * surface->pitch + px * 4;
    return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
}

int MouseSession::Shot::count(std::uint32_t rgb, float x0, float y0, float x1, float y1, int tolerance) const {
    int n = 0;
    for (float y = y0; y < y1; y += 1 / scale)
        for (float xx = x0; xx < x1; xx += 1 / scale) {
            const std::uint32_t c = at(xx, y);
            const int dr = static_cast<int>(c >> 16) - static_cast<int>(rgb >> 16);
            const int dg = static_cast<int>(c >> 8 & 0xFF) - static_cast<int>(rgb >> 8 & 0xFF);
            const int db = static_cast<int>(c & 0xFF) - static_cast<int>(rgb & 0xFF);
            n += std::abs(dr) <= tolerance && std::abs(dg) <= tolerance && std::abs(db) <= tolerance;
        }
    return n;
}

void MouseSession::stop() {
    end(game_, SIGTERM);
    window_ = 0;
}

}  // namespace window_tests
