#pragma once
// The world: every object and component, the frame loop, clocks, randomness, routines, scenes
// and the engine systems. There is no global state; everything reaches the world through its
// objects (Object::world()).
//
// Frame order (one place, here and in World.cpp):
//   beginFrame: clocks; systems' beginFrame (input); pending starts; fixed steps (fixedUpdate, systems' fixedStep,
//   routines
//               waiting for a fixed step); pending starts; update; routines due; systems'
//               afterUpdate; lateUpdate; systems' afterLateUpdate
//   (the backend renders here and runs dispatchGui)
//   endFrame:   deferred and delayed destroys, then a requested scene load
// Structural changes during these walks are safe: new behaviours join the lists for the next
// pass, destroyed ones stop at once and are freed at the end of the frame.
//
// Execution order within a pass: every pass (pending starts, fixedUpdate, update, lateUpdate,
// onGUI, onApplicationPause) calls its behaviours by their type's execution order, lowest
// first, and behaviours of the same order in the order they joined (today's order, which is
// creation and component order). A type declares its order next to its reflection:
//     class PlayerMotor : public Behaviour {
//     public:
//         static constexpr int kExecutionOrder = -100; // before the player hub (order 0)
//     };
// The default is 0 (see executionOrderOf in Behaviour.hpp). Use it when one component reads a
// flag another sets in the same pass: the writer gets the lower order. Starts queued by other
// starts run after them in the same flush.

#include "platform/core/Random.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/SceneManager.hpp"
#include "platform/scene/System.hpp"
#include "platform/scene/TypeInfo.hpp"
#include "platform/time/Clock.hpp"
#include "platform/time/Routine.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class KeyStore;

struct WorldConfig {
    std::uint64_t seed = 1;
    /// The registered component types (nullptr: none; unregistered types still work through
    /// add<T>, without reflection).
    const TypeRegistry* types = nullptr;
    /// The persistent key store (nullptr: an in-memory store owned by the world).
    KeyStore* store = nullptr;
};

class World final : private RoutineScheduler::TimeSource {
public:
    explicit World(WorldConfig config = {});
    ~World() override;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Clock& clock() { return mClock; }
    const Clock& clock() const { return mClock; }
    Random& random() { return mRandom; }
    RoutineScheduler& routines() { return mRoutines; }
    SceneManager& scenes() { return mScenes; }
    const SceneManager& scenes() const { return mScenes; }
    KeyStore& store() { return *mStore; }
    const TypeRegistry& types() const { return *mTypes; }

    // ---- objects -------------------------------------------------------------------------
    /// A new active object (awake and onEnable of what is added later run at once).
    GameObject& createObject(std::string name = "GameObject", Transform* parent = nullptr);
    GameObject& createObject(Vec3 position, Quat rotation, std::string name = "GameObject");
    /// A deep copy of `original` and its subtree with every reflected field; references that
    /// point inside the original point inside the copy. Without a pose the copy takes the
    /// original's world pose. If the copy is active its awake and onEnable run inside the call.
    GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
    /// At the end of the frame; until then the object is alive and finishes the frame.
    void destroy(GameObject& object);
    /// After `seconds` of scaled time.
    void destroy(GameObject& object, float seconds);
    /// Gone before the call returns; none of its later hooks run.
    void destroyNow(GameObject& object);
    void keepAcrossLoads(GameObject& object);
    /// The one-kept-instance idiom, called from awake with the type's shared handle: when no
    /// live instance is kept, keeps this object across loads; otherwise, unless this is the kept
    /// one, destroys this object at once (its later hooks never run). True when this object is
    /// the kept instance.
    bool keepSingleInstance(Handle<GameObject>& kept, GameObject& self);

    template <typename T>
    T& add(GameObject& object);
    /// Adds a component of a registered type.
    Component& add(GameObject& object, const TypeInfo& type);

    /// By name ("Player") or by path from a root ("Rig/Camera/Gun"); active objects only.
    GameObject* find(std::string_view nameOrPath) const;
    /// As find, but an inactive object (or one below an inactive parent) is found too when no
    /// active one matches. For tools and automation, not for per-frame code.
    GameObject* findIncludingInactive(std::string_view nameOrPath) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <typename T>
    T* findObjectOfType() const;
    /// Root objects of the scene and the kept ones, in creation order.
    const std::vector<GameObject*>& roots() const { return mRoots; }
    /// Every live object (not prototypes).
    std::vector<GameObject*> allObjects() const;
    std::size_t objectCount() const;

    // ---- messages by name ----------------------------------------------------------------
    /// Every component of the object with a handler of that name, in component order. No
    /// receiver is fine; inactive objects receive nothing.
    void sendMessage(GameObject& object, std::string_view name, const MessageArg& arg = {});
    /// The object, then each ancestor.
    void sendMessageUpwards(GameObject& object, std::string_view name, const MessageArg& arg = {});
    /// The object and all its descendants.
    void broadcastMessage(GameObject& object, std::string_view name, const MessageArg& arg = {});
    /// Calls a button-callable operation (`Type.Operation`) on the first such component of the
    /// object. False when the object has no such component or the type no such operation.
    bool callOperation(GameObject& object, std::string_view typeName, std::string_view operation);

    // ---- frame ---------------------------------------------------------------------------
    /// A whole frame without rendering: beginFrame, dispatchGui, endFrame.
    void step(float unscaledDt);
    void beginFrame(float unscaledDt);
    void dispatchGui();
    void dispatchApplicationPause(bool paused);
    void endFrame();

    // ---- systems -------------------------------------------------------------------------
    template <typename S>
    S& addSystem(std::unique_ptr<S> system);
    /// The system of type S, or null.
    template <typename S>
    S* system() const;

    // ---- for the scene loader --------------------------------------------------------------
    /// An object whose hooks are held back until wake() (so a whole scene or copy can be
    /// filled in first).
    GameObject& createDormant(std::string name, Transform* parent);
    /// A copy like instantiate's, at the original's local pose, left dormant.
    GameObject& instantiateDormant(const GameObject& original, Transform* parent);
    /// Runs the held-back creation hooks of a dormant tree (if it is active).
    void wake(GameObject& root);
    /// The hidden inactive parent of template prototypes.
    Transform& prototypeRoot();
    /// The "settings" object of the scene being loaded or running (navigation, lighting...), or
    /// null. Systems read it in sceneCreated.
    const nlohmann::json* sceneSettings() const { return mSceneSettings.get(); }
    void setSceneSettings(std::shared_ptr<const nlohmann::json> settings) { mSceneSettings = std::move(settings); }
    /// Loads the requested scene now (normally done by endFrame).
    bool loadSceneNow(const std::string& name);

    /// This world's number for handles (never reused in a process).
    std::uint32_t serial() const { return mSerial; }
    /// Resolves a handle's slot; used by Handle<T>.
    Object* resolve(std::uint32_t index, std::uint32_t generation) const {
        return index < mSlots.size() && mSlots[index].generation == generation ? mSlots[index].object : nullptr;
    }

private:
    friend class Behaviour;
    friend class GameObject;
    friend class Transform;

    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    struct DelayedDestroy {
        Handle<GameObject> object;
        double due = 0.0;
    };

    double now() const override { return mClock.time(); }
    std::int64_t frame() const override { return mClock.frameCount(); }

    void registerSlot(Object& object);
    void releaseSlot(Object& object);
    const TypeInfo& typeFor(std::type_index type, const char* fallbackName,
                            std::function<std::unique_ptr<Component>()> create, std::uint32_t hooks, int order);
    Component& attach(GameObject& object, std::unique_ptr<Component> component, const TypeInfo& type);
    void refreshActive(GameObject& object);
    void refreshEnabled(Behaviour& behaviour);
    void registerHooks(Behaviour& behaviour);
    void flushStarts();
    template <auto Hook>
    void dispatch(std::vector<Behaviour*>& list, std::uint32_t listBit);
    /// Appends keeping the list in execution order (a later-joining lower order marks it for
    /// settling before its next walk).
    void schedule(std::vector<Behaviour*>& list, std::uint32_t listBit, Behaviour& behaviour);
    void settle(std::vector<Behaviour*>& list, std::uint32_t listBit);
    void markDying(GameObject& object);
    void markPrototype(GameObject& object, bool prototype);
    void collectGarbage();
    void parentChanged(Transform& child);
    void rootAdded(GameObject& object);
    void rootRemoved(GameObject& object);
    GameObject& cloneTree(const GameObject& original, Transform* parent, RemapTable& remap,
                          std::vector<std::pair<const Component*, Component*>>& pairs);

    std::uint32_t mSerial = 0;
    Clock mClock;
    Random mRandom;
    RoutineScheduler mRoutines;
    SceneManager mScenes;
    std::unique_ptr<KeyStore> mOwnedStore;
    KeyStore* mStore = nullptr;
    TypeRegistry mEmptyTypes;
    const TypeRegistry* mTypes = nullptr;
    std::vector<std::unique_ptr<TypeInfo>> mLocalTypes;
    const TypeInfo* mTransformType = nullptr;

    std::vector<Slot> mSlots;
    std::vector<std::uint32_t> mFreeSlots;
    std::vector<std::unique_ptr<GameObject>> mObjects;
    std::vector<GameObject*> mRoots;
    GameObject* mPrototypeRoot = nullptr;

    std::vector<Behaviour*> mUpdate;
    std::vector<Behaviour*> mLateUpdate;
    std::vector<Behaviour*> mFixedUpdate;
    std::vector<Behaviour*> mGui;
    std::vector<Behaviour*> mPauseListeners;
    std::vector<Behaviour*> mStartQueue;
    /// Lists (by their Hook bit, kStartQueueBit for the start queue) holding behaviours out of
    /// execution order since they last ran.
    std::uint32_t mUnsettled = 0;
    std::vector<Handle<GameObject>> mPendingDestroy;
    std::vector<DelayedDestroy> mDelayedDestroy;
    std::vector<std::unique_ptr<System>> mSystems;
    std::shared_ptr<const nlohmann::json> mSceneSettings;
    bool mHasGarbage = false;
};

template <typename T>
T& World::add(GameObject& object) {
    static_assert(std::is_base_of_v<Component, T> && !std::is_same_v<T, Transform>);
    std::uint32_t hooks = 0;
    int order = 0;
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        hooks = hooksOf<T>();
        order = executionOrderOf<T>();
    }
    const TypeInfo& type = typeFor(
        typeid(T), typeid(T).name(), [] { return std::make_unique<T>(); }, hooks, order);
    return static_cast<T&>(add(object, type));
}

template <typename T>
T& GameObject::add() {
    return world().add<T>(*this);
}

template <typename T>
T* World::findObjectOfType() const {
    for (const auto& o : mObjects) {
        if (!o->mDestroyed && !o->mPrototype && o->mActiveInHierarchy) {
            if (T* t = o->get<T>()) {
                return t;
            }
        }
    }
    return nullptr;
}

template <typename S>
S& World::addSystem(std::unique_ptr<S> system) {
    S& ref = *system;
    mSystems.push_back(std::move(system));
    return ref;
}

template <typename S>
S* World::system() const {
    for (const auto& s : mSystems) {
        if (auto* found = dynamic_cast<S*>(s.get())) {
            return found;
        }
    }
    return nullptr;
}

} // namespace platform
