/*
 * Runs tweens from frame to frame. add stores an entry and hands out its id in a Tween; advance
 * steps the entries, and step waits out the delay, takes the start value, turns elapsed time into
 * a share of the way and shows it. Ending or killing a tween only marks it dead, and advance
 * erases the dead after its loop. Callbacks can therefore make and kill tweens while the loop
 * runs.
 */
#include "platform/engine/TweenManager.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/World.hpp"

namespace engine {
namespace {

// Frame times add up in floats; a tween counts as through a moment this close to it.
constexpr double kTimeSlack = 1e-6;

}  // namespace

// Entries are held by pointer, so the one being stepped stays in place when a callback's new tween
// makes the list grow.
struct TweenManager::Entry {
    Entry(std::uint64_t i, TweenTarget t, Motion m, double d)
        : id(i), target(std::move(t)), motion(std::move(m)), duration(d) {}

    std::uint64_t id;
    TweenTarget target;
    Motion motion;
    double duration;
    TweenOptions options;

    double waited = 0;   // of the delay
    double elapsed = 0;  // since the delay ended
    bool running = false;   // the delay is over
    bool captured = false;  // the start value is taken, once for all passes and restarts
    bool dead = false;
};

TweenManager::TweenManager() = default;
// Defined here, where Entry is complete, since destroying the list deletes entries.
TweenManager::~TweenManager() = default;

Tween TweenManager::add(TweenTarget target, Motion motion, float duration) {
    auto e = std::make_unique<Entry>(nextId_++, std::move(target), std::move(motion), std::max(0.0f, duration));
    // Made before the move below, which leaves e empty.
    const Tween handle(this, e->id);
    entries_.push_back(std::move(e));
    return handle;
}

// The pointer is good only until advance erases the entry, so look it up again rather than keep
// it.
TweenOptions* TweenManager::options(std::uint64_t id) const {
    Entry* e = find(id);
    return e ? &e->options : nullptr;
}

void TweenManager::kill(std::uint64_t id) {
    // Only marked, so onComplete does not run.
    if (Entry* e = find(id)) e->dead = true;
}

TweenManager::Entry* TweenManager::find(std::uint64_t id) const {
    // Handles are mostly used right after the tween is made, so look from the newest.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
        if ((*it)->id == id) return (*it)->dead ? nullptr : it->get();
    return nullptr;
}

Tween TweenManager::move(GameObject& object, Vec3 end, float duration) {
    Transform* t = &object.transform();
    // The target is a world position: setPosition converts it at each step, so it holds even while
    // the parent moves. The bare pointer t relies on step and restartAll checking that the target
    // is not gone before they use the motion.
    return to<Vec3>(object, [t] { return t->position(); }, [t](const Vec3& p) { t->setPosition(p); }, end, duration);
}

Tween TweenManager::moveLocal(GameObject& object, Vec3 end, float duration) {
    Transform* t = &object.transform();
    return to<Vec3>(object, [t] { return t->localPosition(); }, [t](const Vec3& p) { t->setLocalPosition(p); }, end,
                    duration);
}

Tween TweenManager::scale(GameObject& object, Vec3 end, float duration) {
    Transform* t = &object.transform();
    return to<Vec3>(object, [t] { return t->localScale(); }, [t](const Vec3& s) { t->setLocalScale(s); }, end,
                    duration);
}

Tween TweenManager::shakePosition(GameObject& object, float duration, float strength, int vibrato, float randomness,
                                  bool fadeOut) {
    // The way points of the shake: out from the start, swing after swing roughly back across it,
    // and home again at the end.
    Random& random = object.world().random();
    // vibrato counts swings per second: 10 over 0.5 seconds gives 5. At least two are needed for
    // one point away from the start.
    const int swings = std::max(2, static_cast<int>(std::lround(vibrato * duration)));
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    auto points = std::make_shared<std::vector<Vec3>>();
    points->push_back({});
    float angle = random.range(0.0f, 360.0f);
    for (int k = 1; k < swings; ++k) {
        // Turns to the opposite side, give or take randomness: 90 allows a turn of 90 to 270
        // degrees.
        if (k > 1) angle += 180 + random.range(-randomness, randomness);
        // With fadeOut, strength 1 and 5 swings, the reaches are 0.8, 0.6, 0.4 and 0.2.
        const float reach = fadeOut ? strength * static_cast<float>(swings - k) / static_cast<float>(swings) : strength;
        points->push_back({std::cos(angle * kDegToRad) * reach, std::sin(angle * kDegToRad) * reach, 0});
    }
    points->push_back({});

    Transform* t = &object.transform();
    // Shared by both functions: the first fills it when the delay is over, the second adds offsets
    // to it, so they do not pile up from frame to frame.
    auto origin = std::make_shared<Vec3>();
    Motion motion{[t, origin] { *origin = t->localPosition(); },
                  [t, origin, points](float share) {
                      const float along = share * static_cast<float>(points->size() - 1);
                      // At share 1 with six points, along is 5; capping k at 4 makes part 1, which
                      // lands on the last point without reading past it.
                      const auto k = std::min(static_cast<std::size_t>(along), points->size() - 2);
                      const float part = along - static_cast<float>(k);
                      t->setLocalPosition(*origin + lerp((*points)[k], (*points)[k + 1], part));
                  }};
    // The default ease would rush the first swings; Linear gives them all the same time.
    return add(object, std::move(motion), duration).ease(Ease::Linear);
}

void TweenManager::killAll(const TweenTarget& target) {
    for (auto& e : entries_)
        if (e->target.key() == target.key()) e->dead = true;
}

void TweenManager::restartAll(const TweenTarget& target) {
    for (auto& e : entries_) {
        if (e->dead || e->target.key() != target.key()) continue;
        // Goes back to the start value already taken, not the current one. A tween still in its
        // first delay has none yet and shows nothing.
        if (e->captured && !e->target.gone()) e->motion.show(0);
        e->waited = 0;
        e->elapsed = 0;
        e->running = false;
    }
}

std::size_t TweenManager::activeCount() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->dead; }));
}

void TweenManager::advance(const Time& time) {
    // Callbacks may make or kill tweens: new ones wait for the next frame, dead ones go after.
    const std::size_t count = entries_.size();
    // By index, since an iterator would not survive the list growing in a callback.
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        if (e.dead) continue;
        step(e, e.options.unscaled ? time.unscaledDeltaTime() : time.deltaTime());
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->dead; }),
                   entries_.end());
}

void TweenManager::step(Entry& e, double dt) {
    if (e.target.gone()) {
        e.dead = true;
        return;
    }
    const TweenOptions& o = e.options;
    if (!e.running) {
        e.waited += dt;
        if (e.waited + kTimeSlack < o.delay) return;
        // What is left of the frame after the delay counts as running time: a delay of 0.5 with
        // 0.52 waited leaves 0.02.
        dt = std::max(0.0, e.waited - o.delay);
        e.running = true;
        // Taken only now, so the tween starts from wherever its target is once the delay is over.
        if (!e.captured) e.motion.begin();
        e.captured = true;
    }
    e.elapsed += dt;
    // A tween of no length cannot loop: it shows its end value once and is done.
    const bool endless = o.loops < 0 && e.duration > 0;
    // Infinity makes a tween of no length pass the end test below at once.
    const double passes = e.duration > 0 ? e.elapsed / e.duration : std::numeric_limits<double>::infinity();
    if (!endless && passes + kTimeSlack >= std::max(1, o.loops)) {
        // An even number of yoyo passes finishes on a backward one, so the final value is the
        // start value.
        const bool endsBack = e.duration > 0 && o.loopType == LoopType::Yoyo && o.loops % 2 == 0;
        e.motion.show(endsBack ? 0.0f : 1.0f);
        // Dead before the callback, so its handle already reads as inactive there.
        e.dead = true;
        if (o.onComplete) o.onComplete();
        return;
    }
    // With a duration of 2 and 2.5 elapsed, passes is 1.25: pass 1, share 0.25. Under Yoyo odd
    // passes run back, so the ease gets 0.75 and the way back retraces the same curve.
    const double pass = std::floor(passes);
    const auto share = static_cast<float>(passes - pass);
    const bool back = o.loopType == LoopType::Yoyo && static_cast<long long>(pass) % 2 == 1;
    e.motion.show(applyEase(o.ease, back ? 1 - share : share));
}

}  // namespace engine
