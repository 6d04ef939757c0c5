#pragma once
#include <cstdint>
#include <functional>

#include "platform/engine/TweenEase.hpp"

namespace engine {

class TweenManager;

// Restart: every pass runs from the start value to the end value. Yoyo: every other pass runs
// back, so the value goes back and forth.
enum class LoopType { Restart, Yoyo };

// How a tween runs, beyond its values and length.
struct TweenOptions {
    Ease ease = kDefaultEase;
    int loops = 1;  // -1: without end
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    double delay = 0;
    std::function<void()> onComplete;
};

// A handle to a running tween, made by TweenManager. The setters shape the tween and are meant
// right after it is made (it takes its start value once its delay is over); on a tween that has
// ended they do nothing. Copies name the same tween.
class Tween {
public:
    Tween() = default;

    Tween& ease(Ease e);
    // count passes (-1: without end), each restarting or going back and forth.
    Tween& loops(int count, LoopType type = LoopType::Restart);
    // Unscaled tweens run on real time, also while the time scale is 0 (pause, cut-in).
    Tween& unscaled(bool on = true);
    Tween& delay(float seconds);
    // Runs once when the last pass ends; never for a tween that is killed or whose object goes.
    Tween& onComplete(std::function<void()> fn);

    void kill();
    bool active() const;

private:
    friend class TweenManager;
    Tween(TweenManager* manager, std::uint64_t id) : manager_(manager), id_(id) {}

    TweenManager* manager_ = nullptr;
    std::uint64_t id_ = 0;
};

}  // namespace engine

#include "platform/engine/TweenManager.hpp"
