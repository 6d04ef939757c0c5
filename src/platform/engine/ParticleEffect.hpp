#pragma once
#include <array>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/FieldCodec.hpp"
#include "platform/engine/Math.hpp"

namespace engine {

// How an effect gives out its particles.
enum class ParticleShape {
    Burst,    // `count` at once from the object, flying outwards and slowing down
    Sparkle,  // `count` a second at random points within `radius`, twinkling in place
    Aura,     // `count` a second on a ring of `radius`, rising gently and following the object
    Trail,    // `count` a second where the object is, left behind as it moves
};

template <>
struct EnumNames<ParticleShape> {
    static constexpr std::array names{"Burst", "Sparkle", "Aura", "Trail"};
};

// A simple particle effect in the world. It simulates without a window (tests read its
// particles); the window draws them with the sprites, by sorting layer and order. It advances
// by game time in update; code that must keep it moving while the game is frozen (the cut-in)
// calls advance with the unscaled frame time instead.
class ParticleEffect : public Component {
public:
    struct Particle {
        Vec2 position;  // world units: in the world, or from the object for an aura
        Vec2 velocity;
        float age = 0;
        float lifetime = 1;
        float sizeFactor = 1;  // each particle's own variation
    };

    ParticleShape shape = ParticleShape::Burst;
    SpriteRef sprite;  // none: a soft round dot
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float startSize = 0.25f;  // world units
    float endSize = 0.05f;
    float lifetime = 0.8f;     // seconds a particle lives
    float speed = 3;           // world units a second (burst: at the start; aura: rising)
    int count = 24;            // burst: particles per burst; the others: particles a second
    float duration = 1;        // seconds the effect gives out particles per play
    bool loop = false;         // starts over after `duration` until stopped
    float radius = 0.5f;       // sparkle area, aura ring
    bool playOnAwake = true;
    int sortingLayer = 0;
    int sortingOrder = 0;

    // Starts over from the first particle; particles still alive stay.
    void play();
    // No new particles; those alive live out their lives.
    void stop();
    // Removes every particle at once.
    void clear();
    void advance(float dt);

    bool emitting() const { return emitting_; }
    // Emitting or with particles still alive.
    bool alive() const { return emitting_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Where a particle is drawn, in world units.
    Vec2 worldPosition(const Particle& p) const;
    Color colorOf(const Particle& p) const;
    float sizeOf(const Particle& p) const;

    void onEnable() override;
    void update() override;

    // The active, enabled effects with particles to show, back to front like sprites.
    static std::vector<const ParticleEffect*> drawOrder(const World& world);

private:
    void emit(Vec2 origin);
    void emitDue(float dt);

    std::vector<Particle> particles_;
    bool emitting_ = false;
    float elapsed_ = 0;      // into the current pass of `duration`
    float emitCredit_ = 0;   // fractional particles owed to the rate
};

// Makes ParticleEffect known to content.
void registerParticleComponents();

}  // namespace engine
