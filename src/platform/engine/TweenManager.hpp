#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/engine/Math.hpp"
#include "platform/engine/Tween.hpp"
#include "platform/engine/TweenTarget.hpp"

namespace engine {

class GameObject;
class Time;

namespace detail {
template <class T>
T tweenBetween(const T& a, const T& b, float share) {
    return a + (b - a) * share;
}
inline Color tweenBetween(const Color& a, const Color& b, float share) { return lerp(a, b, share); }
}  // namespace detail

// Runs every tween of a world, in the order they were made; advanced once a frame after the
// routines. A tween made during a frame's updates takes its first step in that frame's advance;
// one made by a completion callback waits for the next frame.
class TweenManager {
public:
    TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;
    ~TweenManager();

    // Any value with a getter and a setter: floats, Vec2 (sizes), Vec3, Color, opacity.
    template <class T>
    Tween to(TweenTarget target, std::type_identity_t<std::function<T()>> get,
             std::type_identity_t<std::function<void(const T&)>> set, T end, float duration);

    Tween move(GameObject& object, Vec3 end, float duration);       // world position
    Tween moveLocal(GameObject& object, Vec3 end, float duration);  // local position
    Tween scale(GameObject& object, Vec3 end, float duration);      // local scale
    // Shakes the local position in the plane and ends where it began. vibrato: swings per second;
    // randomness: how far, in degrees, each swing may turn away from straight back; fadeOut: the
    // swings shrink to nothing. The swings are drawn from the world's Random when the shake is
    // made, so a run with the same seed shakes the same way.
    Tween shakePosition(GameObject& object, float duration, float strength, int vibrato = 10,
                        float randomness = 90, bool fadeOut = true);

    void killAll(const TweenTarget& target);
    // Every tween of the target starts over: back to its start value, its delay and first pass.
    void restartAll(const TweenTarget& target);
    std::size_t activeCount() const;

    void advance(const Time& time);

private:
    friend class Tween;
    struct Entry;
    // A tween seen from the clock: take the start value, then show an eased share of the way.
    struct Motion {
        std::function<void()> begin;
        std::function<void(float share)> show;
    };

    Tween add(TweenTarget target, Motion motion, float duration);
    Entry* find(std::uint64_t id) const;
    // For the handles: the options of a live tween (nullptr once it has ended), and ending it.
    TweenOptions* options(std::uint64_t id) const;
    void kill(std::uint64_t id);
    void step(Entry& e, double dt);

    std::vector<std::unique_ptr<Entry>> entries_;
    std::uint64_t nextId_ = 1;
};

template <class T>
Tween TweenManager::to(TweenTarget target, std::type_identity_t<std::function<T()>> get,
                       std::type_identity_t<std::function<void(const T&)>> set, T end, float duration) {
    auto from = std::make_shared<T>();
    Motion motion{[from, get = std::move(get)] { *from = get(); },
                  [from, set = std::move(set), end](float share) { set(detail::tweenBetween(*from, end, share)); }};
    return add(std::move(target), std::move(motion), duration);
}

}  // namespace engine
