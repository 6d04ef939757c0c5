/*
 * Simulates short-lived particles on the CPU and hands them to the renderer in sorted order. play
 * starts a pass, and update feeds game time to advance, which ages, moves and removes particles
 * before emitDue adds new ones. The emission state (emitting_, elapsed_, emitCredit_) is separate
 * from the particle list, so stopping or restarting leaves living particles alone. Positions are
 * stored in world space except for the aura, so drawing code has to go through worldPosition.
 */
#include "platform/engine/ParticleEffect.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/World.hpp"

namespace engine {
namespace {

constexpr float kTwoPi = 6.28318530718f;
// How fast a burst's particles lose their speed (share of it a second, continuously).
constexpr float kBurstDrag = 2.5f;

}  // namespace

void ParticleEffect::play() {
    emitting_ = true;
    elapsed_ = 0;
    emitCredit_ = 0;
    if (shape != ParticleShape::Burst) return;
    for (int i = 0; i < count; ++i) emit(transform().position().xy());
    // A single burst is given out all at once; a looping one bursts again each `duration`.
    emitting_ = loop;
}

void ParticleEffect::stop() { emitting_ = false; }

void ParticleEffect::clear() { particles_.clear(); }

// The written form of the test also turns away a NaN dt. Emission comes last, so a new particle
// shows at its starting place with age 0 before it is first moved.
void ParticleEffect::advance(float dt) {
    if (!(dt > 0)) return;
    // The exponential makes the slowdown independent of frame rate: two steps of 0.1 s scale the
    // speed just as one of 0.2 s does. After 0.5 s about 29% is left, exp(-1.25).
    const float drag = shape == ParticleShape::Burst ? std::exp(-kBurstDrag * dt) : 1.0f;
    for (Particle& p : particles_) {
        p.age += dt;
        p.position += p.velocity * dt;
        p.velocity = p.velocity * drag;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (emitting_) emitDue(dt);
}

// Advances the current pass. Only the part of dt that still lies within `duration` earns
// particles, so a long last frame does not overshoot the count.
void ParticleEffect::emitDue(float dt) {
    const float left = std::max(0.0f, duration - elapsed_);
    const float emittingTime = std::min(dt, left);
    if (shape != ParticleShape::Burst) {
        // Whole particles are paid out and the fraction is carried over. With count 24 and dt 1/60
        // a frame earns 0.4, so the third reaches 1.2, emits one and keeps 0.2.
        emitCredit_ += static_cast<float>(count) * emittingTime;
        for (; emitCredit_ >= 1; emitCredit_ -= 1) emit(transform().position().xy());
    }
    elapsed_ += dt;
    if (elapsed_ < duration) return;
    // A looping effect without a positive duration ends here too, as fmod by zero would turn
    // elapsed_ into NaN.
    if (!loop || !(duration > 0)) {
        emitting_ = false;
        return;
    }
    // Keeps the overshoot so that passes stay in rhythm: 1.05 with duration 1 goes on from 0.05. A
    // frame spanning several passes still gives one burst.
    elapsed_ = std::fmod(elapsed_, duration);
    if (shape == ParticleShape::Burst)
        for (int i = 0; i < count; ++i) emit(transform().position().xy());
}

void ParticleEffect::emit(Vec2 origin) {
    Random& rnd = world().random();
    Particle p;
    p.lifetime = lifetime * rnd.range(0.7f, 1.0f);
    p.sizeFactor = rnd.range(0.6f, 1.0f);
    const float angle = rnd.range(0.0f, kTwoPi);
    const Vec2 dir{std::cos(angle), std::sin(angle)};
    switch (shape) {
        case ParticleShape::Burst:
            p.position = origin;
            p.velocity = dir * (speed * rnd.range(0.5f, 1.0f));
            break;
        case ParticleShape::Sparkle:
            // The square root spreads points evenly over the disc. Without it they would crowd the
            // centre: the inner half of the radius holds just a quarter of the area.
            p.position = origin + dir * (radius * std::sqrt(rnd.value()));
            break;
        case ParticleShape::Aura:
            p.position = dir * radius;  // from the object, so the aura goes where it goes
            p.velocity = {0, speed * rnd.range(0.5f, 1.0f)};
            break;
        case ParticleShape::Trail:
            p.position = origin;
            break;
    }
    particles_.push_back(p);
}

Vec2 ParticleEffect::worldPosition(const Particle& p) const {
    return shape == ParticleShape::Aura ? transform().position().xy() + p.position : p.position;
}

Color ParticleEffect::colorOf(const Particle& p) const { return lerp(startColor, endColor, clamp01(p.age / p.lifetime)); }

// The sparkle's sine covers half a turn over the lifetime: nothing at birth, full startSize
// halfway, nothing again at death. endSize plays no part in it.
float ParticleEffect::sizeOf(const Particle& p) const {
    const float t = clamp01(p.age / p.lifetime);
    // A sparkle swells and fades away again; the others go from their start size to their end size.
    const float size = shape == ParticleShape::Sparkle ? startSize * std::sin(t * kTwoPi / 2) : lerp(startSize, endSize, t);
    return size * p.sizeFactor;
}

// Runs on each enabling, so an effect on a reused object plays again.
void ParticleEffect::onEnable() {
    if (playOnAwake) play();
}

void ParticleEffect::update() { advance(world().time().deltaTime()); }

// The pointers are borrowed from the world's components, so use the list before any of them can be
// destroyed. Effects equal in layer and order keep the world's object order, which stops them from
// swapping places between frames.
std::vector<const ParticleEffect*> ParticleEffect::drawOrder(const World& world) {
    std::vector<const ParticleEffect*> out;
    for (const auto& o : world.objects()) {
        if (!o->awake() || !o->activeInHierarchy() || o->destroyPending()) continue;
        for (const auto& c : o->components())
            if (auto* e = dynamic_cast<const ParticleEffect*>(c.get()); e && e->enabled() && !e->particles_.empty())
                out.push_back(e);
    }
    std::stable_sort(out.begin(), out.end(), [](const ParticleEffect* a, const ParticleEffect* b) {
        return a->sortingLayer != b->sortingLayer ? a->sortingLayer < b->sortingLayer : a->sortingOrder < b->sortingOrder;
    });
    return out;
}

void registerParticleComponents() {
    ComponentRegistry::instance()
        .add<ParticleEffect>("ParticleEffect")
        .field("shape", &ParticleEffect::shape)
        .field("sprite", &ParticleEffect::sprite)
        .field("startColor", &ParticleEffect::startColor)
        .field("endColor", &ParticleEffect::endColor)
        .field("startSize", &ParticleEffect::startSize)
        .field("endSize", &ParticleEffect::endSize)
        .field("lifetime", &ParticleEffect::lifetime)
        .field("speed", &ParticleEffect::speed)
        .field("count", &ParticleEffect::count)
        .field("duration", &ParticleEffect::duration)
        .field("loop", &ParticleEffect::loop)
        .field("radius", &ParticleEffect::radius)
        .field("playOnAwake", &ParticleEffect::playOnAwake)
        .field("sortingLayer", &ParticleEffect::sortingLayer)
        .field("sortingOrder", &ParticleEffect::sortingOrder)
        .op("Play", &ParticleEffect::play)
        .op("Stop", &ParticleEffect::stop)
        .op("Clear", &ParticleEffect::clear);
}

}  // namespace engine
