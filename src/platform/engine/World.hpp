#pragma once
#include <functional>
#include <stdexcept>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/MainThreadQueue.hpp"
#include "platform/engine/Random.hpp"
#include "platform/engine/RoutineScheduler.hpp"
#include "platform/engine/ScreenSize.hpp"
#include "platform/engine/Time.hpp"

namespace engine {

class PhysicsWorld;
class ObjectPool;
class TweenManager;
class Input;
class Renderer;

// Builds the objects of a scene into the world; throws ContentError when the scene is bad.
using SceneLoader = std::function<void(World&, const std::string& sceneName)>;
// Makes an awake copy of a template at a place; throws ContentError for an unknown template.
using TemplateFactory =
    std::function<GameObject&(World&, const std::string& templateName, Vec3 position, float rotation, GameObject* parent)>;

// Everything of one running game: objects, clocks, routines, physics, tweens, input, and the
// services the platform provides. tick() is one frame, in a fixed order.
class World {
public:
    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    // One frame: fixed steps, input, start/update, routines, tweens, lateUpdate, deferred work,
    // render.
    void tick(float frameDt);

    // Objects made by code are awake at once: a component added later gets onCreate then.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    // Objects made by the content loader are built first and woken together.
    GameObject& createDormant(std::string name, GameObject* parent = nullptr);
    // onCreate for every component of the tree, then onEnable where active.
    void awaken(GameObject& root);
    // A new copy of a template (effects, pop-up numbers); pooled things go through pool().
    GameObject& instantiate(const std::string& templateName, Vec3 position, float rotation = 0,
                            GameObject* parent = nullptr);
    void setTemplateFactory(TemplateFactory factory) { templateFactory_ = std::move(factory); }
    // Destroys the object and its children at the end of the frame.
    void destroy(GameObject& object);
    // Keeps a root object alive across scene loads.
    void keepAcrossScenes(GameObject& object);

    GameObject* find(std::string_view name) const;  // active objects only
    GameObject* findByPath(std::string_view path, bool includeInactive = true) const;  // "Root/Child"
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }

    // Loads a scene at the end of this frame; every object not kept across scenes goes.
    void loadScene(std::string name) { pendingScene_ = std::move(name); }
    // Loads a scene now (start-up and tests).
    void loadSceneNow(const std::string& name);
    void setSceneLoader(SceneLoader loader) { sceneLoader_ = std::move(loader); }
    const std::string& activeSceneName() const { return activeScene_; }
    bool sceneLoadPending() const { return !pendingScene_.empty(); }

    // Tells every component that the application went to or came back from the background.
    void applicationPause(bool paused);

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    RoutineScheduler& routines() { return routines_; }
    PhysicsWorld& physics() { return *physics_; }
    ObjectPool& pool() { return *pool_; }
    TweenManager& tweens() { return *tweens_; }
    Input& input() { return *input_; }
    // The window's drawing size, which its renderer keeps up to date.
    ScreenSize& screen() { return screen_; }
    const ScreenSize& screen() const { return screen_; }
    void setRenderer(Renderer* r) { renderer_ = r; }
    // Called at the start of every tick with its frame time (the replay recorder).
    void setTickObserver(std::function<void(float frameDt)> observer) { tickObserver_ = std::move(observer); }
    // Called when a scene is about to be built, after the old one went (the replay recorder).
    void setSceneObserver(std::function<void(const std::string& sceneName)> observer) { sceneObserver_ = std::move(observer); }
    // Game time not yet spent on fixed steps; a replay starts from the recorded remainder.
    double fixedAccumulator() const { return fixedAccumulator_; }
    void setFixedAccumulator(double seconds) { fixedAccumulator_ = seconds; }
    // Runs fn on the main thread in a later frame, before update (safe from any thread).
    void post(std::function<void()> fn) { mainThread_.post(std::move(fn)); }
    MainThreadQueue& mainThread() { return mainThread_; }

    // Services the platform provides (store, audio, backend, ads, analytics, ...), by type.
    template <class T>
    void provide(T* service) { services_[std::type_index(typeid(T))] = service; }
    template <class T>
    T* service() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }
    template <class T>
    T& require() const;

    // Runs start for components that became active; the frame does this before update.
    void runPendingStarts();

private:
    friend class GameObject;
    friend class Component;
    GameObject& makeObject(std::string name, GameObject* parent, bool awake);
    struct PendingStart {
        Handle object;
        Component* component;
    };
    void queueStart(Component& c);
    void forEachActiveComponent(const std::function<void(Component&)>& fn);
    void runFixedSteps(float frameDt);
    void runDeferred();
    void destroyNow(GameObject& object);
    void eraseDestroyed();
    void unloadScene();

    Time time_;
    Random random_;
    RoutineScheduler routines_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<ObjectPool> pool_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<Input> input_;
    Renderer* renderer_ = nullptr;
    ScreenSize screen_;
    MainThreadQueue mainThread_;
    std::vector<std::shared_ptr<GameObject>> objects_;
    std::vector<GameObject*> persistent_;
    std::vector<PendingStart> pendingStarts_;
    std::vector<Handle> pendingDestroys_;
    std::string pendingScene_;
    std::string activeScene_;
    SceneLoader sceneLoader_;
    TemplateFactory templateFactory_;
    double fixedAccumulator_ = 0;
    std::function<void(float)> tickObserver_;
    std::function<void(const std::string&)> sceneObserver_;
    std::unordered_map<std::type_index, void*> services_;
};

template <class T>
T& World::require() const {
    T* s = service<T>();
    if (!s) throw std::logic_error(std::string("service not provided: ") + typeid(T).name());
    return *s;
}

}  // namespace engine
