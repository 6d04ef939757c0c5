#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <SDL.h>
#include <sys/types.h>

namespace window_tests {

// Waits up to `seconds` for a file the game writes; whether it came.
bool appears(const std::filesystem::path& file, double seconds);

// The game binary in its own window on a virtual X server of its own, played with the mouse
// through xdotool. Places are given on the reference screen (1920 × 1080, origin bottom-left)
// and mapped through the window's position and scale. F12 makes the game save what it shows.
class MouseSession {
public:
    static bool available();

    MouseSession(const std::filesystem::path& dataDir, const std::string& scene);
    ~MouseSession();
    MouseSession(const MouseSession&) = delete;
    MouseSession& operator=(const MouseSession&) = delete;

    bool running() const { return window_ != 0; }
    // Presses and releases the left button there, then lets the game run `settle` seconds.
    void click(float x, float y, double settle = 0.4);
    // The picture the game saved on F12, scaled back to the reference screen's size by lookup.
    struct Shot {
        std::shared_ptr<SDL_Surface> surface;
        float scale = 1;
        // The colour at a reference place, as 0xRRGGBB.
        std::uint32_t at(float x, float y) const;
        // Places in a reference box whose colour is within `tolerance` of `rgb`.
        int count(std::uint32_t rgb, float x0, float y0, float x1, float y1, int tolerance = 30) const;
    };
    Shot screenshot();
    // Takes screenshots until one shows what `shows` looks for, for up to `seconds`; whether one did.
    bool showsWithin(double seconds, const std::function<bool(const Shot&)>& shows);
    // Ends the game the way closing its window does; its save data is on disk afterwards.
    void stop();

private:
    // Starts Xvfb and the game in it; whether the game's window appeared in time.
    bool start(const std::string& scene);
    std::string x(const std::string& command) const;

    std::filesystem::path dataDir_;
    int display_ = 0;
    pid_t server_ = -1;
    pid_t game_ = -1;
    unsigned long window_ = 0;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
};

}  // namespace window_tests
