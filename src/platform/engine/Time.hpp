#pragma once
#include <cstdint>

namespace engine {

// The clocks of one world. Game time is the frame time times the global scale; unscaled time
// ignores the scale (fades that must run during a pause use it).
class Time {
public:
    static constexpr double kFixedStep = 0.02;

    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    float fixedDeltaTime() const { return static_cast<float>(kFixedStep); }
    std::int64_t frameCount() const { return frame_; }
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Called by the world at the start of a frame.
    void beginFrame(float frameDt) {
        ++frame_;
        unscaledDeltaTime_ = frameDt;
        deltaTime_ = frameDt * timeScale_;
        time_ += deltaTime_;
        unscaledTime_ += frameDt;
    }
    // Puts the clocks where a recorded run had them (replays).
    void restore(double time, double unscaledTime, std::int64_t frame, float timeScale) {
        time_ = time, unscaledTime_ = unscaledTime, frame_ = frame;
        setTimeScale(timeScale);
    }
    // Called while the fixed steps run, so fixedUpdate sees the step as its delta.
    void setDeltaTime(float dt) { deltaTime_ = dt; }

private:
    float timeScale_ = 1.0f;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0;
    double time_ = 0, unscaledTime_ = 0;
    std::int64_t frame_ = 0;
    int targetFrameRate_ = 60;
};

}  // namespace engine
