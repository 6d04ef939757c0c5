/*
 * Runs one game world frame by frame and owns the objects in it. tick() moves clock, physics,
 * routines, tweens and component callbacks on in one order, and leaves queued destruction and
 * scene changes until its component passes are over. Destroying takes two stages: destroy() flags
 * and queues, then runDeferred() sends the last callbacks and erases. First start() calls wait in
 * a queue as well. The passes share objects_, and the flags on each object and component decide
 * who takes part.
 */
#include "platform/engine/World.hpp"

#include <algorithm>

#include "platform/engine/Input.hpp"
#include "platform/engine/ObjectPool.hpp"
#include "platform/engine/Physics.hpp"
#include "platform/engine/Renderer.hpp"
#include "platform/engine/Tween.hpp"
#include "platform/engine/audio/AudioEngine.hpp"

namespace engine {

World::World()
    : physics_(std::make_unique<PhysicsWorld>()),
      pool_(std::make_unique<ObjectPool>(*this)),
      tweens_(std::make_unique<TweenManager>()),
      input_(std::make_unique<Input>()) {}

World::~World() {
    // Objects go first: their components still talk to physics and routines while they end.
    for (auto& o : objects_)
        if (o->awake_)
            for (auto& c : o->components_) c->stopAllRoutines();
    // The routines of all awake objects were stopped before the first onDestroy, so none of those
    // is still waiting on a component that has ended.
    for (auto& o : objects_)
        if (o->awake_)
            for (auto& c : o->components_) c->onDestroy();
    objects_.clear();
}

GameObject& World::makeObject(std::string name, GameObject* parent, bool awake) {
    auto object = std::make_shared<GameObject>(*this, std::move(name));
    // The object lives on the heap, so this reference stays good when objects_ grows and moves its
    // pointers.
    GameObject& ref = *object;
    ref.awake_ = awake;
    objects_.push_back(std::move(object));
    if (parent) ref.setParent(parent, false);
    return ref;
}

GameObject& World::createObject(std::string name, GameObject* parent) { return makeObject(std::move(name), parent, true); }

GameObject& World::createDormant(std::string name, GameObject* parent) {
    return makeObject(std::move(name), parent, false);
}

void World::awaken(GameObject& root) {
    std::vector<GameObject*> tree{&root};
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (auto* child : tree[i]->children_) tree.push_back(child);
    // The whole tree is flagged awake before the first onCreate, and all its onCreate calls come
    // before any object is told it is enabled.
    for (auto* o : tree) o->awake_ = true;
    for (auto* o : tree)
        for (std::size_t i = 0; i < o->components_.size(); ++i) o->components_[i]->onCreate();
    for (auto* o : tree)
        if (o->activeInHierarchy_) o->notifyEnabled();
}

GameObject& World::instantiate(const std::string& templateName, Vec3 position, float rotation, GameObject* parent) {
    if (!templateFactory_) throw std::logic_error("no template factory for \"" + templateName + "\"");
    return templateFactory_(*this, templateName, position, rotation, parent);
}

void World::destroy(GameObject& object) {
    // The flag makes a second call do nothing. The object still takes part in this frame's passes
    // until runDeferred() reaches it.
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    pendingDestroys_.push_back(object.handle());
    for (auto* child : object.children_) destroy(*child);
}

void World::keepAcrossScenes(GameObject& object) {
    // A child stands for its root, because unloadScene() judges each object by the root above it.
    GameObject* root = &object;
    while (root->parent_) root = root->parent_;
    if (std::find(persistent_.begin(), persistent_.end(), root) == persistent_.end()) persistent_.push_back(root);
}

GameObject* World::find(std::string_view name) const {
    for (const auto& o : objects_)
        if (o->activeInHierarchy_ && o->name_ == name) return o.get();
    return nullptr;
}

GameObject* World::findByPath(std::string_view path, bool includeInactive) const {
    // Only the first slash splits here: "Ship/Deck/Gun" looks for a root "Ship" and hands
    // "Deck/Gun" to findChild. A matching root that lacks the rest does not end the search;
    // another root of the same name gets its turn.
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const auto& o : objects_) {
        if (o->parent_ || o->destroyPending_ || o->name_ != head) continue;
        GameObject* found = slash == std::string_view::npos ? o.get() : o->findChild(path.substr(slash + 1));
        if (found && (includeInactive || found->activeInHierarchy_)) return found;
    }
    return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (o->activeInHierarchy_ && o->tag_ == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (o->activeInHierarchy_ && o->tag_ == tag) out.push_back(o.get());
    return out;
}

void World::queueStart(Component& c) {
    c.startQueued_ = true;
    // The handle guards the raw component pointer, which is followed only while the object still
    // resolves.
    pendingStarts_.push_back({c.object_->handle(), &c});
}

void World::runPendingStarts() {
    // start may activate further objects; those start in this same pass.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        // Copied, because start() can queue more entries and so move the vector's storage.
        const PendingStart p = pendingStarts_[i];
        if (!p.object.get()) continue;
        Component& c = *p.component;
        if (c.started_) continue;
        if (!c.isActiveAndEnabled()) {
            c.startQueued_ = false;  // queued again when it becomes active
            continue;
        }
        c.started_ = true;
        c.startQueued_ = false;
        c.start();
    }
    pendingStarts_.clear();
}

void World::forEachActiveComponent(const std::function<void(Component&)>& fn) {
    // The count is fixed here, so objects made by a callback wait for the next pass. The active
    // flag is read again before each call: a callback that switches its object off silences the
    // components after it.
    const std::size_t count = objects_.size();
    for (std::size_t i = 0; i < count; ++i) {
        GameObject& o = *objects_[i];
        if (!o.activeInHierarchy_ || !o.awake_) continue;
        for (std::size_t k = 0; k < o.components_.size(); ++k) {
            Component& c = *o.components_[k];
            if (c.enabled_ && c.started_ && o.activeInHierarchy_) fn(c);
        }
    }
}

void World::runFixedSteps(float frameDt) {
    fixedAccumulator_ += static_cast<double>(frameDt) * time_.timeScale();
    // fixedUpdate() sees the fixed step as its delta time, so the frame's own value is kept aside
    // for the update() that follows.
    const float frameDelta = time_.deltaTime();
    // The small margin counts a sum that rounding left just short of a step. A frame worth two and
    // a half steps runs two and carries the half over; at time scale 0 nothing is added.
    while (fixedAccumulator_ + 1e-9 >= Time::kFixedStep) {
        fixedAccumulator_ -= Time::kFixedStep;
        physics_->step(static_cast<float>(Time::kFixedStep));
        time_.setDeltaTime(static_cast<float>(Time::kFixedStep));
        forEachActiveComponent([](Component& c) { c.fixedUpdate(); });
        physics_->deliverContacts();
    }
    time_.setDeltaTime(frameDelta);
}

void World::tick(float frameDt) {
    if (tickObserver_) tickObserver_(frameDt);
    time_.beginFrame(frameDt);
    // Sound runs on real time: fades and cue ends go on while the game is paused.
    if (auto* audio = service<AudioEngine>()) audio->update(frameDt);
    runFixedSteps(frameDt);
    input_->publish(*this);
    mainThread_.drain();
    runPendingStarts();
    forEachActiveComponent([](Component& c) { c.update(); });
    routines_.resumeAll(time_);
    tweens_->advance(time_);
    forEachActiveComponent([](Component& c) { c.lateUpdate(); });
    runDeferred();
    if (renderer_) renderer_->render(*this);
}

void World::destroyNow(GameObject& object) {
    if (object.awake_) {
        for (auto& c : object.components_) c->stopAllRoutines();
        if (object.activeInHierarchy_)
            for (auto& c : object.components_)
                if (c->enabled_) c->onDisable();
        for (auto& c : object.components_) c->onDestroy();
    }
    object.activeInHierarchy_ = false;
}

void World::runDeferred() {
    if (!pendingDestroys_.empty()) {
        // onDestroy may destroy more objects; those go in this same pass.
        while (!pendingDestroys_.empty()) {
            // Taken out as a batch, since an onDestroy that calls destroy() appends to
            // pendingDestroys_ during the loop.
            const auto doomed = std::move(pendingDestroys_);
            pendingDestroys_.clear();
            for (const auto& h : doomed)
                if (GameObject* o = h.get()) destroyNow(*o);
        }
        eraseDestroyed();
    }
    if (!pendingScene_.empty()) {
        // Emptied before loading, so a scene asked for while this one is built is kept for the
        // next frame's end.
        const std::string next = std::move(pendingScene_);
        pendingScene_.clear();
        loadSceneNow(next);
    }
}

void World::eraseDestroyed() {
    for (const auto& o : objects_) {
        if (!o->destroyPending_) continue;
        // A surviving parent would keep a dangling child pointer; a parent that goes too needs no
        // tidying.
        if (o->parent_ && !o->parent_->destroyPending_) {
            auto& siblings = o->parent_->children_;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), o.get()), siblings.end());
        }
        persistent_.erase(std::remove(persistent_.begin(), persistent_.end(), o.get()), persistent_.end());
    }
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return o->destroyPending_; }),
                   objects_.end());
}

void World::unloadScene() {
    auto isKept = [this](GameObject* o) {
        while (o->parent_) o = o->parent_;
        return std::find(persistent_.begin(), persistent_.end(), o) != persistent_.end();
    };
    // Every flag is set before the first callback, so an onDestroy that calls destroy() on another
    // leaving object changes nothing.
    for (const auto& o : objects_)
        if (!isKept(o.get())) o->destroyPending_ = true;
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i]->destroyPending_) destroyNow(*objects_[i]);
    pendingDestroys_.clear();
    eraseDestroyed();
    pool_->clear();
}

void World::loadSceneNow(const std::string& name) {
    // Checked before unloading, so a missing loader leaves the current scene standing.
    if (!sceneLoader_) throw std::logic_error("no scene loader for \"" + name + "\"");
    unloadScene();
    if (sceneObserver_) sceneObserver_(name);
    // Set before the loader runs, so components woken by it already read the new scene's name.
    activeScene_ = name;
    sceneLoader_(*this, name);
}

void World::applicationPause(bool paused) {
    forEachActiveComponent([paused](Component& c) { c.onApplicationPause(paused); });
}

}  // namespace engine
