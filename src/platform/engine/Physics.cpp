/*
 * Tracks trigger colliders and moving bodies, and reports each pair that starts to touch. A step
 * refreshes bodies from their transforms, compares the touching pairs with those of the step
 * before, and then moves the bodies; deliverContacts later calls the components. Bodies and
 * colliders enter and leave the world's lists through their own lifecycle calls. A pair is known
 * by its colliders' serial numbers, so giving a collider a new serial makes its existing touches
 * count as new.
 */
#include "platform/engine/Physics.hpp"

#include <algorithm>

#include "platform/engine/World.hpp"

namespace engine {
namespace {
// Boxes keep the thin rounded rim their corners have always had when meeting other shapes.
constexpr float kBoxRim = 0.01f;
// Keeps boxes and circles of zero size or scale from collapsing to nothing.
constexpr float kSmallestExtent = 0.001f;
}  // namespace

// The item remembers its place in the list, which lets unlist remove it without a search. An item
// can be in one such list, once.
template <class T>
void PhysicsWorld::enlist(std::vector<T*>& list, T* item) {
    item->index_ = list.size();
    list.push_back(item);
}

// Fills the gap with the last item: taking B from A, B, C, D leaves A, D, C. List order therefore
// changes, and no loop over the list may call this.
template <class T>
void PhysicsWorld::unlist(std::vector<T*>& list, T* item) {
    T* last = list.back();
    list[item->index_] = last;
    last->index_ = item->index_;
    list.pop_back();
}

PhysicsWorld::PhysicsWorld() {
    for (auto& m : masks_) m = 0xFFFF;
}

PhysicsWorld::~PhysicsWorld() {
    // Components may outlive this world during teardown; cut their links first.
    for (auto* b : bodies_) b->registered_ = false;
    for (auto* c : colliders_) c->joined_ = false;
}

// Contacts are found before the move, so they reflect where things stood at the start of the step.
void PhysicsWorld::step(float dt) {
    syncBodies();
    findContacts();
    moveBodies(dt);
}

void PhysicsWorld::syncBodies() {
    for (auto* b : bodies_) {
        if (!b->moving_) continue;
        // A version other than the one moveBodies recorded means someone else changed the
        // transform, and that change wins. A body under a parent is read anew each step.
        if (b->transform().version() != b->syncedVersion_ || b->gameObject().parent()) b->placeAtTransform();
    }
}

// Builds one proxy per collider taking part, lets the grid find overlapping pairs, and reports
// those absent from touching_. proxies_ and proxyColliders_ must stay parallel, as the pair
// indices are used on the latter.
void PhysicsWorld::findContacts() {
    proxies_.clear();
    proxyColliders_.clear();
    for (auto* c : colliders_) {
        Vec2 at;
        float radians;
        if (c->body_) {
            // A body that is switched off takes its colliders out of the test, though they stay in
            // the list.
            if (!c->body_->moving_) continue;
            at = c->body_->position_;
            radians = c->body_->radians_;
        } else {
            const Transform& t = c->transform();
            at = t.position().xy();
            radians = t.rotation() * kDegToRad;
        }
        const PlacedShape placed = PlacedShape::at(c->shape_, at, radians);
        proxies_.push_back({placed, placed.bounds(), static_cast<std::uint16_t>(1u << c->layer_), masks_[c->layer_],
                            c->body_});
        proxyColliders_.push_back(c);
    }
    grid_.findPairs(proxies_, pairs_);

    found_.clear();
    for (const auto& [i, j] : pairs_) {
        Collider2D* a = proxyColliders_[i];
        Collider2D* b = proxyColliders_[j];
        // Lower serial first gives a pair one key whichever way round the grid found it. Sorting
        // by that key also makes the delivery order independent of the grid and of the reshuffling
        // in unlist.
        if (a->serial_ > b->serial_) std::swap(a, b);
        found_.push_back({{a->serial_, b->serial_}, a, b});
    }
    std::sort(found_.begin(), found_.end(), [](const Found& x, const Found& y) { return x.touch < y.touch; });

    // A begin-contact is a touch of this step that the last step did not have.
    nextTouching_.clear();
    // Both lists are sorted, so one walk through them suffices. If the last step had (1,2), (1,5),
    // (3,4) and this one has (1,2), (3,4), (3,6), only (3,6) is reported.
    auto last = touching_.begin();
    for (const auto& f : found_) {
        nextTouching_.push_back(f.touch);
        while (last != touching_.end() && *last < f.touch) ++last;
        if (last != touching_.end() && *last == f.touch) continue;
        contacts_.push_back({f.a->gameObject().handle(), f.b->gameObject().handle()});
    }
    std::swap(touching_, nextTouching_);
}

void PhysicsWorld::moveBodies(float dt) {
    for (auto* b : bodies_) {
        if (!b->moving_) continue;
        if (b->velocity_.x == 0 && b->velocity_.y == 0) {
            b->syncedVersion_ = b->transform().version();
            continue;
        }
        b->position_ += b->velocity_ * dt;
        Transform& t = b->transform();
        t.setPosition({b->position_.x, b->position_.y, t.position().z});
        // Recorded after the write, or syncBodies would take the body's own move for an outside
        // change.
        b->syncedVersion_ = t.version();
    }
}

// Both masks are set so that the relation stays symmetric; layersTouch relies on this and reads
// just one. Layers outside 0 to 15 are ignored.
void PhysicsWorld::setLayersTouch(int a, int b, bool touch) {
    if (a < 0 || b < 0 || a >= kLayers || b >= kLayers) return;
    auto set = [touch](std::uint16_t& mask, int bit) {
        mask = touch ? static_cast<std::uint16_t>(mask | (1u << bit)) : static_cast<std::uint16_t>(mask & ~(1u << bit));
    };
    set(masks_[a], b);
    set(masks_[b], a);
}

bool PhysicsWorld::layersTouch(int a, int b) const {
    if (a < 0 || b < 0 || a >= kLayers || b >= kLayers) return false;
    return (masks_[a] >> b) & 1u;
}

// The list is moved out first, so the callbacks cannot disturb the loop. Contacts whose objects
// are gone or about to go are dropped.
void PhysicsWorld::deliverContacts() {
    const auto contacts = std::move(contacts_);
    contacts_.clear();
    for (const auto& c : contacts) {
        GameObject* a = c.a.get();
        GameObject* b = c.b.get();
        if (!a || !b || a->destroyPending() || b->destroyPending()) continue;
        // Indexed, with the size read each round, because a callback may add components.
        for (std::size_t i = 0; i < a->components().size(); ++i)
            if (auto& comp = a->components()[i]; comp->enabled()) comp->onTriggerEnter(*b);
        // The first object's callbacks may have destroyed either one, so the handles are asked
        // again.
        if (!c.b.get() || !c.a.get()) continue;
        for (std::size_t i = 0; i < b->components().size(); ++i)
            if (auto& comp = b->components()[i]; comp->enabled()) comp->onTriggerEnter(*a);
    }
}

// --- Body2D ---------------------------------------------------------------------------------

Body2D::~Body2D() { onDestroy(); }

void Body2D::onCreate() {
    placeAtTransform();
    PhysicsWorld::enlist(world().physics().bodies_, this);
    // Must be set before the loop below: join takes a body only once it is registered.
    registered_ = true;
    // Colliders added before this body rest where their transform is; move them onto it.
    for (const auto& c : gameObject().components()) {
        auto* col = dynamic_cast<Collider2D*>(c.get());
        if (!col || !col->joined_ || col->body_) continue;
        col->leave();
        if (col->isActiveAndEnabled()) col->join();
    }
}

void Body2D::placeAtTransform() {
    position_ = transform().position().xy();
    radians_ = transform().rotation() * kDegToRad;
    syncedVersion_ = transform().version();
}

// Brings moving_ in line with the simulated flag, the object's activity and the component's
// enabled state. Only the change from off to on takes the position afresh and renews serials.
void Body2D::applyEnabled() {
    if (!registered_) return;
    const bool on = simulated_ && gameObject().activeInHierarchy() && enabled();
    if (on && !moving_) {
        placeAtTransform();
        // Back in the world, what it overlaps is touched anew.
        auto& physics = world().physics();
        for (const auto& c : gameObject().components())
            if (auto* col = dynamic_cast<Collider2D*>(c.get()); col && col->body_ == this) col->serial_ = physics.nextSerial_++;
    }
    moving_ = on;
}

void Body2D::onEnable() { applyEnabled(); }
void Body2D::onDisable() { moving_ = false; }

// Safe to repeat, since the destructor calls it again. Colliders must leave first, as their body_
// would otherwise point at a destroyed body.
void Body2D::onDestroy() {
    if (!registered_) return;
    // Colliders resting on this body leave the world with it.
    for (const auto& c : gameObject().components())
        if (auto* col = dynamic_cast<Collider2D*>(c.get()); col && col->joined_ && col->body_ == this) col->leave();
    PhysicsWorld::unlist(world().physics().bodies_, this);
    registered_ = false;
    moving_ = false;
}

void Body2D::setSimulated(bool on) {
    simulated_ = on;
    applyEnabled();
}

// --- Colliders ------------------------------------------------------------------------------

Collider2D::~Collider2D() { leave(); }

// Creating a body may already have joined this collider; a second join would list it twice.
void Collider2D::onEnable() {
    if (!joined_) join();
}

// Scale is read here and baked into the shape, so a later change of scale shows only after the
// next join. Mirrored objects have negative scale, hence the absolute values.
void Collider2D::join() {
    auto& physics = world().physics();
    auto* rb = get<Body2D>();
    body_ = rb && rb->registered_ ? rb : nullptr;
    const Vec3 s = transform().lossyScale();
    shape_ = shape({std::abs(s.x), std::abs(s.y)});
    serial_ = physics.nextSerial_++;
    PhysicsWorld::enlist(physics.colliders_, this);
    joined_ = true;
}

void Collider2D::leave() {
    if (!joined_) return;
    PhysicsWorld::unlist(world().physics().colliders_, this);
    joined_ = false;
    body_ = nullptr;
}

// Read anew each step, so no rejoin is needed.
void Collider2D::setLayer(int layer) { layer_ = std::clamp(layer, 0, PhysicsWorld::kLayers - 1); }

void Collider2D::setOffset(Vec2 offset) {
    offset_ = offset;
    reshape();
}

// Rejoining gives a new serial, so whatever the collider still overlaps is reported again.
void Collider2D::reshape() {
    if (!joined_) return;
    leave();
    join();
}

void Collider2D::onDisable() { leave(); }
void Collider2D::onDestroy() { leave(); }

void BoxCollider::setSize(Vec2 size) {
    size_ = size;
    reshape();
}

void CircleCollider::setRadius(float radius) {
    radius_ = radius;
    reshape();
}

TriggerShape BoxCollider::shape(Vec2 scale) const {
    return {TriggerShape::Kind::Box,
            {offset_.x * scale.x, offset_.y * scale.y},
            {std::max(size_.x * scale.x, kSmallestExtent) / 2, std::max(size_.y * scale.y, kSmallestExtent) / 2},
            kBoxRim};
}

// A circle stays a circle under uneven scale by taking the larger axis: radius 0.5 at scale (2, 3)
// gives 1.5.
TriggerShape CircleCollider::shape(Vec2 scale) const {
    return {TriggerShape::Kind::Circle,
            {offset_.x * scale.x, offset_.y * scale.y},
            {},
            std::max(radius_ * std::max(scale.x, scale.y), kSmallestExtent)};
}

}  // namespace engine
