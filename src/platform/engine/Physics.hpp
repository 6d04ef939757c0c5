#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/Handle.hpp"
#include "platform/engine/Math.hpp"

class b2Body;
class b2Fixture;
class b2World;

namespace engine {

class Collider2D;
class World;

// A moving body: dynamic, no gravity, rotation driven by the transform. Every object that moves
// and must touch something carries one.
class Body2D : public Component {
public:
    ~Body2D() override;
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    bool simulated() const { return simulated_; }
    void setSimulated(bool on);

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    b2Body* body() const { return body_; }

private:
    friend class PhysicsWorld;
    void applyEnabled();

    b2Body* body_ = nullptr;
    Vec2 velocity_{};
    bool simulated_ = true;
    unsigned syncedVersion_ = ~0u;
};

// A trigger shape. Without a Body2D on its object it rests on a static body of its own.
class Collider2D : public Component {
public:
    ~Collider2D() override;
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);
    // 0–15; which layers touch is set on the PhysicsWorld (all touch all by default).
    int layer() const { return layer_; }
    void setLayer(int layer);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    virtual void addShape(b2Body& body, Vec2 scale) = 0;
    void attachFixture(b2Body& body, const void* shape);
    // Gives an existing fixture the new shape; a collider not yet in the world takes it later.
    void reshape();
    Vec2 offset_{};

private:
    friend class PhysicsWorld;
    friend class Body2D;
    void release();

    b2Fixture* fixture_ = nullptr;
    b2Body* staticBody_ = nullptr;
    int layer_ = 0;
};

class BoxCollider : public Collider2D {
public:
    Vec2 size() const { return size_; }
    void setSize(Vec2 size);

protected:
    void addShape(b2Body& body, Vec2 scale) override;

private:
    Vec2 size_{1, 1};
};

class CircleCollider : public Collider2D {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);

protected:
    void addShape(b2Body& body, Vec2 scale) override;

private:
    float radius_ = 0.5f;
};

// The Box2D world of a game world and the begin-contacts of each step.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Moves bodies to their transforms, steps, moves transforms to the bodies.
    void step(float dt);
    // Delivers the begin-contacts found by the last step to both objects.
    void deliverContacts();

    b2World& box2d() { return *world_; }

    static constexpr int kLayers = 16;
    // Pairs of layers that never touch. Box2D then makes no contact for them at all, which keeps
    // crowds of things that cannot meet (enemy and enemy) cheap.
    void setLayersTouch(int a, int b, bool touch);
    bool layersTouch(int a, int b) const;

private:
    friend class Body2D;
    friend class Collider2D;
    struct Contact {
        Handle a, b;
    };
    class Listener;

    std::unique_ptr<b2World> world_;
    std::unique_ptr<Listener> listener_;
    std::vector<Body2D*> bodies_;
    std::vector<Collider2D*> staticColliders_;
    std::vector<Contact> contacts_;
    std::uint16_t masks_[kLayers];
};

}  // namespace engine
