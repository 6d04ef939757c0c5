#include "platform/engine/Physics.hpp"

#include <algorithm>

#include <box2d/box2d.h>

#include "platform/engine/World.hpp"

namespace engine {
namespace {
b2Vec2 toB2(Vec3 v) { return {v.x, v.y}; }
template <class T>
void eraseValue(std::vector<T*>& v, T* x) {
    v.erase(std::remove(v.begin(), v.end(), x), v.end());
}
}  // namespace

// Box2D forbids changing the world inside its callbacks, so contacts are only recorded here.
class PhysicsWorld::Listener : public b2ContactListener {
public:
    explicit Listener(std::vector<Contact>& out) : out_(out) {}
    void BeginContact(b2Contact* contact) override {
        auto* a = reinterpret_cast<Collider2D*>(contact->GetFixtureA()->GetUserData().pointer);
        auto* b = reinterpret_cast<Collider2D*>(contact->GetFixtureB()->GetUserData().pointer);
        if (!a || !b) return;
        out_.push_back({a->gameObject().handle(), b->gameObject().handle()});
    }

private:
    std::vector<Contact>& out_;
};

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0, 0))), listener_(std::make_unique<Listener>(contacts_)) {
    for (auto& m : masks_) m = 0xFFFF;
    world_->SetAllowSleeping(false);
    // Everything is a sensor: no body ever needs time-of-impact solving.
    world_->SetContinuousPhysics(false);
    world_->SetContactListener(listener_.get());
}

PhysicsWorld::~PhysicsWorld() {
    // Components may outlive this world during teardown; cut their links first.
    for (auto* b : bodies_) b->body_ = nullptr;
    for (auto* c : staticColliders_) c->staticBody_ = nullptr;
    world_->SetContactListener(nullptr);
}

void PhysicsWorld::step(float dt) {
    for (auto* b : bodies_) {
        if (!b->body_ || !b->body_->IsEnabled()) continue;
        Transform& t = b->transform();
        if (t.version() != b->syncedVersion_ || b->gameObject().parent())
            b->body_->SetTransform(toB2(t.position()), t.rotation() * kDegToRad);
    }
    for (auto* c : staticColliders_) {
        if (!c->staticBody_) continue;
        const Vec3 p = c->transform().position();
        const b2Vec2 at = c->staticBody_->GetPosition();
        if (at.x != p.x || at.y != p.y) c->staticBody_->SetTransform(toB2(p), c->transform().rotation() * kDegToRad);
    }
    world_->Step(dt, 4, 2);
    for (auto* b : bodies_) {
        if (!b->body_ || !b->body_->IsEnabled()) continue;
        const b2Vec2 v = b->body_->GetLinearVelocity();
        b->velocity_ = {v.x, v.y};
        if (v.x == 0 && v.y == 0) {
            b->syncedVersion_ = b->transform().version();
            continue;
        }
        const b2Vec2 p = b->body_->GetPosition();
        Transform& t = b->transform();
        t.setPosition({p.x, p.y, t.position().z});
        b->syncedVersion_ = t.version();
    }
}

void PhysicsWorld::setLayersTouch(int a, int b, bool touch) {
    if (a < 0 || b < 0 || a >= kLayers || b >= kLayers) return;
    auto set = [touch](std::uint16_t& mask, int bit) {
        mask = touch ? static_cast<std::uint16_t>(mask | (1u << bit)) : static_cast<std::uint16_t>(mask & ~(1u << bit));
    };
    set(masks_[a], b);
    set(masks_[b], a);
    // Colliders that exist already follow the new matrix.
    for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext())
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            b2Filter filter = f->GetFilterData();
            int category = 0;
            while (category < kLayers - 1 && !(filter.categoryBits >> category & 1u)) ++category;
            filter.maskBits = masks_[category];
            f->SetFilterData(filter);
        }
}

bool PhysicsWorld::layersTouch(int a, int b) const {
    if (a < 0 || b < 0 || a >= kLayers || b >= kLayers) return false;
    return (masks_[a] >> b) & 1u;
}

void PhysicsWorld::deliverContacts() {
    const auto contacts = std::move(contacts_);
    contacts_.clear();
    for (const auto& c : contacts) {
        GameObject* a = c.a.get();
        GameObject* b = c.b.get();
        if (!a || !b || a->destroyPending() || b->destroyPending()) continue;
        for (std::size_t i = 0; i < a->components().size(); ++i)
            if (auto& comp = a->components()[i]; comp->enabled()) comp->onTriggerEnter(*b);
        if (!c.b.get() || !c.a.get()) continue;
        for (std::size_t i = 0; i < b->components().size(); ++i)
            if (auto& comp = b->components()[i]; comp->enabled()) comp->onTriggerEnter(*a);
    }
}

// --- Body2D ---------------------------------------------------------------------------------

Body2D::~Body2D() { onDestroy(); }

void Body2D::onCreate() {
    auto& physics = world().physics();
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.gravityScale = 0;
    def.fixedRotation = true;
    def.enabled = false;
    def.position = toB2(transform().position());
    body_ = physics.box2d().CreateBody(&def);
    physics.bodies_.push_back(this);
    // Colliders added before this body rest on static bodies of their own; move them here.
    for (const auto& c : gameObject().components()) {
        auto* col = dynamic_cast<Collider2D*>(c.get());
        if (!col || !col->staticBody_) continue;
        col->release();
        if (col->isActiveAndEnabled()) col->onEnable();
    }
}

void Body2D::applyEnabled() {
    if (!body_) return;
    const bool on = simulated_ && gameObject().activeInHierarchy() && enabled();
    if (on && !body_->IsEnabled()) {
        body_->SetTransform(toB2(transform().position()), transform().rotation() * kDegToRad);
        syncedVersion_ = transform().version();
    }
    body_->SetEnabled(on);
    if (on) body_->SetLinearVelocity({velocity_.x, velocity_.y});
}

void Body2D::onEnable() { applyEnabled(); }
void Body2D::onDisable() {
    if (body_) body_->SetEnabled(false);
}

void Body2D::onDestroy() {
    if (!body_) return;
    auto& physics = world().physics();
    // Colliders resting on this body lose their fixtures with it.
    for (const auto& c : gameObject().components())
        if (auto* col = dynamic_cast<Collider2D*>(c.get()); col && !col->staticBody_) col->fixture_ = nullptr;
    physics.box2d().DestroyBody(body_);
    eraseValue(physics.bodies_, this);
    body_ = nullptr;
}

Vec2 Body2D::velocity() const { return velocity_; }

void Body2D::setVelocity(Vec2 v) {
    velocity_ = v;
    if (body_ && body_->IsEnabled()) body_->SetLinearVelocity({v.x, v.y});
}

void Body2D::setSimulated(bool on) {
    simulated_ = on;
    applyEnabled();
}

// --- Colliders ------------------------------------------------------------------------------

Collider2D::~Collider2D() { release(); }

void Collider2D::onEnable() {
    if (fixture_) return;
    auto& physics = world().physics();
    b2Body* body = nullptr;
    if (auto* rb = get<Body2D>(); rb && rb->body()) {
        body = rb->body();
    } else {
        if (!staticBody_) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = toB2(transform().position());
            def.angle = transform().rotation() * kDegToRad;
            staticBody_ = physics.box2d().CreateBody(&def);
            physics.staticColliders_.push_back(this);
        }
        body = staticBody_;
    }
    const Vec3 s = transform().lossyScale();
    addShape(*body, {std::abs(s.x), std::abs(s.y)});
}

void Collider2D::attachFixture(b2Body& body, const void* shape) {
    b2FixtureDef def;
    def.shape = static_cast<const b2Shape*>(shape);
    def.isSensor = true;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    def.filter.categoryBits = static_cast<std::uint16_t>(1u << layer_);
    def.filter.maskBits = world().physics().masks_[layer_];
    fixture_ = body.CreateFixture(&def);
}

void Collider2D::setLayer(int layer) {
    layer_ = std::clamp(layer, 0, PhysicsWorld::kLayers - 1);
    if (!fixture_) return;
    b2Filter filter = fixture_->GetFilterData();
    filter.categoryBits = static_cast<std::uint16_t>(1u << layer_);
    filter.maskBits = world().physics().masks_[layer_];
    fixture_->SetFilterData(filter);
}

void Collider2D::setOffset(Vec2 offset) {
    offset_ = offset;
    reshape();
}

void Collider2D::reshape() {
    if (!fixture_) return;
    b2Body* body = fixture_->GetBody();
    body->DestroyFixture(fixture_);
    fixture_ = nullptr;
    const Vec3 s = transform().lossyScale();
    addShape(*body, {std::abs(s.x), std::abs(s.y)});
}

void BoxCollider::setSize(Vec2 size) {
    size_ = size;
    reshape();
}

void CircleCollider::setRadius(float radius) {
    radius_ = radius;
    reshape();
}

void Collider2D::onDisable() {
    if (!fixture_) return;
    fixture_->GetBody()->DestroyFixture(fixture_);
    fixture_ = nullptr;
}

void Collider2D::onDestroy() { release(); }

void Collider2D::release() {
    if (fixture_) {
        fixture_->GetBody()->DestroyFixture(fixture_);
        fixture_ = nullptr;
    }
    if (staticBody_) {
        auto& physics = world().physics();
        physics.box2d().DestroyBody(staticBody_);
        eraseValue(physics.staticColliders_, this);
        staticBody_ = nullptr;
    }
}

void BoxCollider::addShape(b2Body& body, Vec2 scale) {
    b2PolygonShape shape;
    shape.SetAsBox(std::max(size_.x * scale.x, 0.001f) / 2, std::max(size_.y * scale.y, 0.001f) / 2,
                   {offset_.x * scale.x, offset_.y * scale.y}, 0);
    attachFixture(body, &shape);
}

void CircleCollider::addShape(b2Body& body, Vec2 scale) {
    b2CircleShape shape;
    shape.m_radius = std::max(radius_ * std::max(scale.x, scale.y), 0.001f);
    shape.m_p = {offset_.x * scale.x, offset_.y * scale.y};
    attachFixture(body, &shape);
}

}  // namespace engine
