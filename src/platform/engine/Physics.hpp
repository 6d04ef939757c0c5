#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/Handle.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/TriggerGrid.hpp"
#include "platform/engine/TriggerProxy.hpp"
#include "platform/engine/TriggerShape.hpp"

namespace engine {

class Collider2D;
class World;

// A moving body: no gravity, rotation driven by the transform. Every object that moves and must
// touch something carries one.
class Body2D : public Component {
public:
    ~Body2D() override;
    Vec2 velocity() const { return velocity_; }
    void setVelocity(Vec2 v) { velocity_ = v; }
    bool simulated() const { return simulated_; }
    void setSimulated(bool on);

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsWorld;
    friend class Collider2D;
    void applyEnabled();
    void placeAtTransform();

    Vec2 position_{};
    float radians_ = 0;
    Vec2 velocity_{};
    bool simulated_ = true;
    bool registered_ = false;
    bool moving_ = false;  // simulated, active and enabled: it moves and touches
    std::size_t index_ = 0;
    unsigned syncedVersion_ = ~0u;
};

// A trigger shape. Without a Body2D on its object it rests where its transform is.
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
    // The shape at the object's present scale.
    virtual TriggerShape shape(Vec2 scale) const = 0;
    // Gives a collider in the world its new shape at once; one not yet in the world takes it later.
    void reshape();
    Vec2 offset_{};

private:
    friend class PhysicsWorld;
    friend class Body2D;
    void join();
    void leave();

    TriggerShape shape_{};
    Body2D* body_ = nullptr;  // what it rests on; none: its own transform
    bool joined_ = false;
    std::size_t index_ = 0;
    // Renewed whenever it (re)enters the world, so touching again after that is a new contact.
    std::uint64_t serial_ = 0;
    int layer_ = 0;
};

class BoxCollider : public Collider2D {
public:
    Vec2 size() const { return size_; }
    void setSize(Vec2 size);

protected:
    TriggerShape shape(Vec2 scale) const override;

private:
    Vec2 size_{1, 1};
};

class CircleCollider : public Collider2D {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);

protected:
    TriggerShape shape(Vec2 scale) const override;

private:
    float radius_ = 0.5f;
};

// Moves the bodies of a game world and finds the begin-contacts of its triggers each step.
// Nothing is ever solved: every collider is a trigger.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Takes the bodies from their transforms, finds the contacts where things are, then moves the
    // bodies on and the transforms with them.
    void step(float dt);
    // Delivers the begin-contacts found by the last step to both objects.
    void deliverContacts();

    static constexpr int kLayers = 16;
    // Pairs of layers that never touch; they are never even tried, which keeps crowds of things
    // that cannot meet (enemy and enemy) cheap.
    void setLayersTouch(int a, int b, bool touch);
    bool layersTouch(int a, int b) const;

private:
    friend class Body2D;
    friend class Collider2D;
    struct Contact {
        Handle a, b;
    };
    struct Touch {
        std::uint64_t lo, hi;  // serials of the two colliders
        auto operator<=>(const Touch&) const = default;
    };
    struct Found {
        Touch touch;
        Collider2D* a;
        Collider2D* b;
    };

    void syncBodies();
    void findContacts();
    void moveBodies(float dt);
    template <class T>
    static void enlist(std::vector<T*>& list, T* item);
    template <class T>
    static void unlist(std::vector<T*>& list, T* item);

    std::vector<Body2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<TriggerProxy> proxies_;
    std::vector<Collider2D*> proxyColliders_;
    std::vector<TriggerGrid::Pair> pairs_;
    std::vector<Found> found_;
    std::vector<Touch> touching_;  // sorted; the touches of the last step
    std::vector<Touch> nextTouching_;
    std::vector<Contact> contacts_;
    TriggerGrid grid_;
    std::uint64_t nextSerial_ = 1;
    std::uint16_t masks_[kLayers];
};

}  // namespace engine
