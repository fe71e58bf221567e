/*
 * Implements the object world: it creates, copies, wakes, messages and destroys objects, and
 * drives their behaviours through a frame. Objects and components live in generation-counted
 * slots, so a handle is a number triple that stops resolving once its target's slot is released.
 * refreshActive and refreshEnabled turn state changes into awake, onEnable and onDisable calls,
 * and put behaviours on per-hook lists that the frame methods walk. Destruction has two stages:
 * destroyNow runs the hooks and releases the slots, while the memory stays until collectGarbage,
 * because lists and loops further up the call stack may still hold raw pointers. beginFrame,
 * dispatchGui and endFrame run in that order, and endFrame is where queued destroys and scene
 * loads take effect.
 */
#include "platform/scene/World.hpp"

#include "platform/core/Log.hpp"
#include "platform/store/KeyStore.hpp"

#include <algorithm>

namespace platform {

namespace {
/// mUnsettled's bit for the start queue (the hook lists use their Hook bits).
constexpr std::uint32_t kStartQueueBit = 1U << 31;

// Every world of the process by serial; entry 0 is "no world". Single-threaded like the worlds.
std::vector<World*>& worldsBySerial() {
    // Starts with one null entry, so the first world gets serial 1 and a handle with world 0
    // resolves to null without a special case.
    static std::vector<World*> worlds{nullptr};
    return worlds;
}
} // namespace

// Looks the world up by serial first, then lets it check index and generation. An unknown serial,
// or that of a world already torn down, gives null, so a handle may outlive its world.
Object* resolveHandle(std::uint32_t world, std::uint32_t index, std::uint32_t generation) {
    const auto& worlds = worldsBySerial();
    const World* w = world < worlds.size() ? worlds[world] : nullptr;
    return w == nullptr ? nullptr : w->resolve(index, generation);
}

std::string_view Component::typeName() const {
    return mType->name;
}

// ---- Behaviour ---------------------------------------------------------------------------

void Behaviour::setEnabled(bool enabled) {
    // Setting the same value again must not reach the hooks, so only a real change goes on to
    // refreshEnabled. Disabling a behaviour does not stop its routines here; deactivating or
    // destroying its object does.
    if (mEnabled == enabled) {
        return;
    }
    mEnabled = enabled;
    world().refreshEnabled(*this);
}

RoutineRef Behaviour::startRoutine(Routine body) {
    return startRoutine(std::string{}, std::move(body));
}

// Returns an empty ref, and drops the body, when the behaviour is destroyed or its object is
// inactive in the hierarchy. The behaviour's own enabled flag is not checked.
RoutineRef Behaviour::startRoutine(std::string name, Routine body) {
    // Like the hooks, routines run only for behaviours on active objects.
    if (isDestroyed() || !gameObject().activeInHierarchy()) {
        return {};
    }
    return world().routines().start(this, std::move(name), std::move(body));
}

void Behaviour::stopRoutine(std::string_view name) {
    world().routines().stop(this, name);
}
void Behaviour::stopRoutine(RoutineRef ref) {
    world().routines().stop(ref);
}
void Behaviour::stopAllRoutines() {
    world().routines().stopAll(this);
}

// ---- GameObject --------------------------------------------------------------------------

void GameObject::setLayer(int layer) {
    // Out-of-range layers are pulled to the nearest end: -1 is stored as 0 and 40 as 31.
    mLayer = std::clamp(layer, 0, 31);
}

// Changes only the object's own flag; refreshActive then works out the effective state from the
// parent. Activating an object below an inactive parent therefore runs no hooks until that parent
// becomes active.
void GameObject::setActive(bool active) {
    if (mActiveSelf == active || isDestroyed()) {
        return;
    }
    mActiveSelf = active;
    world().refreshActive(*this);
}

// ---- World -------------------------------------------------------------------------------

World::World(WorldConfig config) : mRandom(config.seed), mRoutines(*this) {
    // The serial must be set before the first createDormant below, since registerSlot copies it
    // into each object. It is the index this world is about to take in the process-wide list.
    mSerial = static_cast<std::uint32_t>(worldsBySerial().size());
    worldsBySerial().push_back(this);
    mTypes = config.types != nullptr ? config.types : &mEmptyTypes;
    if (config.store != nullptr) {
        mStore = config.store;
    } else {
        mOwnedStore = makeMemoryStore();
        mStore = mOwnedStore.get();
    }
    // The creator returns null because createDormant builds each transform itself and cloneTree
    // skips the original's transform. This type must exist before the first createDormant, which
    // attaches a transform with it.
    mTransformType = &typeFor(
        typeid(Transform), "Transform", [] { return std::unique_ptr<Component>(); }, 0, 0);
    // Objects below this root inherit its prototype flag and stay inactive because it is. Taking
    // it out of mRoots hides it from path look-ups and keeps scene loads from destroying it, since
    // both walk that list.
    mPrototypeRoot = &createDormant("<prototypes>", nullptr);
    mPrototypeRoot->mActiveSelf = false;
    mPrototypeRoot->mPrototype = true;
    rootRemoved(*mPrototypeRoot);
}

World::~World() {
    // Tear down without hooks: routines first (their frames may hold handles), then objects,
    // whose engine components may still talk to their systems, then the systems.
    mRoutines.clear();
    mObjects.clear();
    mSystems.clear();
    // The entry is cleared, not erased: erasing would shift the later worlds' serials and let a
    // new world reuse this one, so old handles could resolve to the wrong object.
    worldsBySerial()[mSerial] = nullptr;
}

// The registry wins over the arguments: a registered type keeps its own name, hooks and order. For
// others the first call creates an entry and later calls return it, ignoring their arguments.
const TypeInfo& World::typeFor(std::type_index type, const char* fallbackName,
                               std::function<std::unique_ptr<Component>()> create, std::uint32_t hooks, int order) {
    if (const TypeInfo* t = mTypes->find(type)) {
        return *t;
    }
    for (const auto& t : mLocalTypes) {
        if (t->type == type) {
            return *t;
        }
    }
    auto info = std::make_unique<TypeInfo>();
    info->name = fallbackName;
    info->type = type;
    info->create = std::move(create);
    info->hooks = hooks;
    info->executionOrder = order;
    // Components keep a raw pointer to their TypeInfo, so each entry is allocated on its own and
    // its address survives growth of the vector.
    mLocalTypes.push_back(std::move(info));
    return *mLocalTypes.back();
}

// Gives the object a slot, reusing the most recently freed one first, and copies world, index and
// generation into it so that handles can be made from it.
void World::registerSlot(Object& object) {
    std::uint32_t index = 0;
    if (!mFreeSlots.empty()) {
        index = mFreeSlots.back();
        mFreeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(mSlots.size());
        mSlots.emplace_back();
    }
    mSlots[index].object = &object;
    object.mWorld = this;
    object.mWorldSerial = mSerial;
    object.mSlot = index;
    object.mGeneration = mSlots[index].generation;
}

void World::releaseSlot(Object& object) {
    Slot& slot = mSlots[object.mSlot];
    // Only the slot's current owner may release it; a second release would bump the generation of
    // whoever holds the slot now and put the index on the free list twice.
    if (slot.object != &object) {
        return;
    }
    slot.object = nullptr;
    // Invalidates the old handles. If slot 5 was at generation 1, a handle (5, 1) fails the
    // comparison in resolve once the slot is at 2, even after a new object has moved in.
    ++slot.generation;
    mFreeSlots.push_back(object.mSlot);
}

// Builds the object with its transform and links it to a parent or the root list, but calls no
// hooks. The caller fills it in and then lets refreshActive wake it. The object takes the
// prototype flag of its parent.
GameObject& World::createDormant(std::string name, Transform* parent) {
    auto object = std::make_unique<GameObject>();
    GameObject& go = *object;
    registerSlot(go);
    go.mName = std::move(name);
    auto transform = std::make_unique<Transform>();
    go.mTransform = transform.get();
    attach(go, std::move(transform), *mTransformType);
    mObjects.push_back(std::move(object));
    if (parent != nullptr) {
        go.mTransform->mParent = parent;
        parent->mChildren.push_back(go.mTransform);
        go.mPrototype = parent->gameObject().mPrototype;
    } else {
        mRoots.push_back(&go);
    }
    return go;
}

// Does nothing if the tree is already active, or if it is inactive itself or below an inactive
// parent; in the latter case the hooks come when it is activated.
void World::wake(GameObject& root) {
    refreshActive(root);
}

GameObject& World::createObject(std::string name, Transform* parent) {
    GameObject& go = createDormant(std::move(name), parent);
    refreshActive(go);
    return go;
}

GameObject& World::createObject(Vec3 position, Quat rotation, std::string name) {
    GameObject& go = createDormant(std::move(name), nullptr);
    // The pose is set while the object is still dormant, so it is in place before refreshActive
    // marks the object active.
    go.transform().setPositionAndRotation(position, rotation);
    refreshActive(go);
    return go;
}

Transform& World::prototypeRoot() {
    return mPrototypeRoot->transform();
}

// Takes ownership of the component and fills in its links, without calling any hook. Hooks and
// execution order are copied from the type here, so they must be in place before registerHooks
// reads them.
Component& World::attach(GameObject& object, std::unique_ptr<Component> component, const TypeInfo& type) {
    Component& c = *component;
    registerSlot(c);
    c.mGameObject = &object;
    c.mType = &type;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        b->mHooks = type.hooks;
        b->mOrder = type.executionOrder;
    }
    object.mComponents.push_back(std::move(component));
    return c;
}

Component& World::add(GameObject& object, const TypeInfo& type) {
    Component& c = attach(object, type.create(), type);
    auto* b = dynamic_cast<Behaviour*>(&c);
    // On a dormant or inactive object the component just waits: refreshActive later finds it with
    // mAwoken unset and wakes it then.
    if (b != nullptr && object.mActiveInHierarchy && object.mAwoken) {
        b->mAwoken = true;
        registerHooks(*b);
        b->awake();
        // Runs after awake and reads the state afresh, so a behaviour that disabled itself, or
        // whose object was deactivated or destroyed in awake, gets no onEnable.
        refreshEnabled(*b);
    }
    return c;
}

// Called once per behaviour, just before its awake. Disabling does not take it off the lists; the
// walks skip it by its flags, and only collectGarbage removes it.
void World::registerHooks(Behaviour& b) {
    if ((b.mHooks & kHookUpdate) != 0) {
        schedule(mUpdate, kHookUpdate, b);
    }
    if ((b.mHooks & kHookLateUpdate) != 0) {
        schedule(mLateUpdate, kHookLateUpdate, b);
    }
    if ((b.mHooks & kHookFixedUpdate) != 0) {
        schedule(mFixedUpdate, kHookFixedUpdate, b);
    }
    if ((b.mHooks & kHookGui) != 0) {
        schedule(mGui, kHookGui, b);
    }
    if ((b.mHooks & kHookApplicationPause) != 0) {
        schedule(mPauseListeners, kHookApplicationPause, b);
    }
}

void World::schedule(std::vector<Behaviour*>& list, std::uint32_t listBit, Behaviour& behaviour) {
    // Comparing with the last entry is enough, as a list that was in order stays so unless the
    // newcomer's order is lower. Appending -50 to orders -100, 0, 0 marks the list; appending
    // another 0 does not.
    if (!list.empty() && list.back()->mOrder > behaviour.mOrder) {
        mUnsettled |= listBit;
    }
    list.push_back(&behaviour);
}

void World::settle(std::vector<Behaviour*>& list, std::uint32_t listBit) {
    if ((mUnsettled & listBit) == 0) {
        return;
    }
    mUnsettled &= ~listBit;
    // A stable insertion pass: the list is in order but for the few that joined late, and
    // rotating them into place allocates nothing.
    const auto byOrder = [](int order, const Behaviour* b) { return order < b->mOrder; };
    for (auto it = list.begin() + 1; it < list.end(); ++it) {
        const int order = (*it)->mOrder;
        if ((*(it - 1))->mOrder > order) {
            // upper_bound finds the first entry with a higher order, so equal orders keep their
            // joining sequence. With -100, 0, 0, -50 it stops at index 1, and the rotation gives
            // -100, -50, 0, 0.
            std::rotate(std::upper_bound(list.begin(), it, order, byOrder), it, it + 1);
        }
    }
}

// Compares the wanted state with whether onEnable was last called, and calls a hook only on a
// change. That makes it cheap and harmless to call after any change of enabled, active or
// destroyed state.
void World::refreshEnabled(Behaviour& b) {
    const bool want = b.mEnabled && b.mAwoken && !b.mDestroyed && b.gameObject().mActiveInHierarchy;
    if (want && !b.mEnableCalled) {
        // Flags are set before the hook runs, so a hook that toggles the behaviour re-enters with
        // consistent state and onEnable is not repeated by accident.
        b.mEnableCalled = true;
        // A behaviour that has already started runs again at once when re-enabled; a new one stays
        // off the walks until flushStarts has called its start. mStartQueued prevents a second
        // queue entry when it is toggled before then.
        b.mRunnable = b.mStarted;
        if (!b.mStarted && !b.mStartQueued) {
            b.mStartQueued = true;
            schedule(mStartQueue, kStartQueueBit, b);
        }
        b.onEnable();
    } else if (!want && b.mEnableCalled) {
        b.mEnableCalled = false;
        b.mRunnable = false;
        b.onDisable();
    }
}

// Recomputes the effective state from the object's own flag and its parent's state, then runs the
// hooks here and descends. If nothing changed it stops, without visiting the children, so a parent
// must be updated before them.
void World::refreshActive(GameObject& go) {
    const Transform* parent = go.mTransform->mParent;
    const bool want =
        go.mActiveSelf && !go.mDestroyed && (parent == nullptr || parent->gameObject().mActiveInHierarchy);
    if (want == go.mActiveInHierarchy) {
        return;
    }
    go.mActiveInHierarchy = want;
    if (want) {
        const bool first = !go.mAwoken;
        // Set before the awakes, so that a component added from inside one of them is woken by
        // add() straight away. When the loop reaches it, its mAwoken is already set and awake is
        // not called twice.
        go.mAwoken = true;
        // Components added by these hooks get their own hooks from add(); index, since the list may grow.
        for (std::size_t i = 0; i < go.mComponents.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(go.mComponents[i].get());
            if (b == nullptr) {
                continue;
            }
            if (first || !b->mAwoken) {
                if (!b->mAwoken) {
                    b->mAwoken = true;
                    registerHooks(*b);
                    b->awake();
                }
                if (!go.mActiveInHierarchy) {
                    return; // deactivated by its own awake: takes no further part
                }
            }
            refreshEnabled(*b);
            // onEnable may have deactivated or destroyed the object as well. The nested call has
            // then already dealt with its components and children, so carrying on would work on an
            // outdated state.
            if (!go.mActiveInHierarchy) {
                return;
            }
        }
    } else {
        for (std::size_t i = 0; i < go.mComponents.size(); ++i) {
            if (auto* b = dynamic_cast<Behaviour*>(go.mComponents[i].get())) {
                refreshEnabled(*b);
                mRoutines.stopAll(b);
            }
        }
    }
    if (go.mTransform->mChildren.empty()) {
        return;
    }
    // The hooks may destroy or re-parent children (a child detaching itself in awake): walk a
    // snapshot, so that a sibling is never skipped, and leave out those that have gone.
    std::vector<Handle<GameObject>> children;
    children.reserve(go.mTransform->mChildren.size());
    for (Transform* child : go.mTransform->mChildren) {
        children.emplace_back(&child->gameObject());
    }
    for (const Handle<GameObject>& h : children) {
        // A child may have been destroyed, or moved to another parent, by a hook of an earlier
        // sibling; parentChanged takes care of the moved ones.
        if (GameObject* child = h.get(); child != nullptr && child->mTransform->mParent == go.mTransform) {
            refreshActive(*child);
        }
    }
}

// Moving a tree under the prototype root makes the whole tree prototypes, and moving it out clears
// the flag again. This comes before refreshActive, so that hooks woken by the move already see the
// new flag.
void World::parentChanged(Transform& child) {
    GameObject& go = child.gameObject();
    const bool prototype = child.mParent != nullptr && child.mParent->gameObject().mPrototype;
    if (prototype != go.mPrototype) {
        markPrototype(go, prototype);
    }
    refreshActive(go);
}

void World::rootAdded(GameObject& object) {
    mRoots.push_back(&object);
}
void World::rootRemoved(GameObject& object) {
    std::erase(mRoots, &object);
}

void World::keepAcrossLoads(GameObject& object) {
    // Only whole trees survive a load: keep the root.
    object.transform().root().gameObject().mKept = true;
}

// The handle stops resolving when the kept instance is destroyed, so the next caller can take its
// place. When false is returned, self is already destroyed and the calling awake should do no more
// with it.
bool World::keepSingleInstance(Handle<GameObject>& kept, GameObject& self) {
    if (GameObject* current = kept.get(); current != nullptr && current != &self) {
        destroyNow(self);
        return false;
    }
    kept = Handle<GameObject>(&self);
    keepAcrossLoads(self);
    return true;
}

// ---- instantiate -------------------------------------------------------------------------

GameObject& World::cloneTree(const GameObject& original, Transform* parent, RemapTable& remap,
                             std::vector<std::pair<const Component*, Component*>>& pairs) {
    GameObject& copy = createDormant(original.mName, parent);
    copy.mTag = original.mTag;
    copy.mLayer = original.mLayer;
    copy.mActiveSelf = original.mActiveSelf;
    const Transform& from = *original.mTransform;
    copy.mTransform->mLocalPosition = from.mLocalPosition;
    copy.mTransform->mLocalRotation = from.mLocalRotation;
    copy.mTransform->mLocalScale = from.mLocalScale;
    // The pose fields were written directly, so the change has to be announced here.
    Transform::rotationsChanged();
    remap.add(&original, &copy);
    remap.add(original.mTransform, copy.mTransform);
    for (const auto& c : original.mComponents) {
        // The copy already got its transform from createDormant. Components whose type has no
        // creator cannot be made again and are left out of the copy.
        if (c.get() == original.mTransform || !c->mType->create) {
            continue;
        }
        Component& made = attach(copy, c->mType->create(), *c->mType);
        if (auto* b = dynamic_cast<Behaviour*>(&made)) {
            b->mEnabled = static_cast<const Behaviour&>(*c).mEnabled;
        }
        remap.add(c.get(), &made);
        pairs.emplace_back(c.get(), &made);
    }
    for (const Transform* child : from.mChildren) {
        cloneTree(child->gameObject(), copy.mTransform, remap, pairs);
    }
    return copy;
}

// Reads the world pose of the original, so a copy under a different parent still appears in the
// same place as the original.
GameObject& World::instantiate(const GameObject& original, Transform* parent) {
    const Transform& t = original.transform();
    return instantiate(original, t.position(), t.rotation(), parent);
}

GameObject& World::instantiateDormant(const GameObject& original, Transform* parent) {
    RemapTable remap;
    std::vector<std::pair<const Component*, Component*>> pairs;
    GameObject& copy = cloneTree(original, parent, remap, pairs);
    markPrototype(copy, parent != nullptr && parent->gameObject().mPrototype);
    // Only a root that is not a prototype adds the suffix: copying a root "Crate" gives
    // "Crate(Clone)", while a prototype "Crate" or a child object keeps its plain name.
    if (!original.mPrototype && original.mTransform->mParent == nullptr) {
        copy.mName += "(Clone)";
    }
    // Fields are copied only after the whole tree exists. A reference from the first component to
    // one in the last child could not be remapped earlier, as its copy would not be in the table
    // yet.
    for (auto& [from, to] : pairs) {
        for (const FieldInfo& f : from->mType->fields) {
            if (f.copy) {
                f.copy(*to, *from, remap);
            }
        }
    }
    return copy;
}

GameObject& World::instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    GameObject& copy = instantiateDormant(original, parent);
    // Must come before refreshActive, so that awake and onEnable see the final pose rather than
    // the local one copied from the original.
    copy.mTransform->setPositionAndRotation(position, rotation);
    refreshActive(copy);
    return copy;
}

void World::markPrototype(GameObject& object, bool prototype) {
    object.mPrototype = prototype;
    for (Transform* child : object.mTransform->mChildren) {
        markPrototype(child->gameObject(), prototype);
    }
}

// ---- destroy -----------------------------------------------------------------------------

void World::destroy(GameObject& object) {
    if (!object.mDestroyed) {
        mPendingDestroy.emplace_back(&object);
    }
}

void World::destroy(GameObject& object, float seconds) {
    if (!object.mDestroyed) {
        // The due time is fixed now on the world's clock. At time 10.0 with 2.5 seconds it is
        // 12.5, and the object goes in the first endFrame whose time has reached that. Zero
        // seconds means the end of this frame.
        mDelayedDestroy.push_back({Handle<GameObject>(&object), mClock.time() + static_cast<double>(seconds)});
    }
}

void World::markDying(GameObject& go) {
    go.mDestroyed = true;
    for (Transform* child : go.mTransform->mChildren) {
        markDying(child->gameObject());
    }
}

// Works in passes over the whole subtree: detach, mark, every onDisable, every onDestroy, then
// release. Slots are released last, so resolve still finds the tree's objects while the hooks run.
// Memory is kept until collectGarbage.
void World::destroyNow(GameObject& object) {
    if (object.mDestroyed) {
        return;
    }
    if (object.mTransform->mParent != nullptr) {
        std::erase(object.mTransform->mParent->mChildren, object.mTransform);
        object.mTransform->mParent = nullptr;
        Transform::rotationsChanged();
    } else {
        rootRemoved(object);
    }
    // Dying objects count as inactive: onDisable runs, routines go, nothing can wake them again.
    markDying(object);
    // Listed breadth-first up front, parents before children, so the passes below share one fixed
    // set whatever the hooks do to the hierarchy.
    std::vector<GameObject*> tree;
    tree.push_back(&object);
    for (std::size_t i = 0; i < tree.size(); ++i) {
        for (Transform* child : tree[i]->mTransform->mChildren) {
            tree.push_back(&child->gameObject());
        }
    }
    for (GameObject* go : tree) {
        go->mActiveInHierarchy = false;
        for (auto& c : go->mComponents) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                refreshEnabled(*b);
                mRoutines.stopAll(b);
            }
        }
    }
    for (GameObject* go : tree) {
        for (auto& c : go->mComponents) {
            // A behaviour that was never woken gets no onDestroy, so the hook can count on its
            // awake having run.
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b != nullptr && b->mAwoken) {
                b->onDestroy();
                mRoutines.stopAll(b);
            }
        }
    }
    for (GameObject* go : tree) {
        for (auto& c : go->mComponents) {
            c->mDestroyed = true;
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                b->mRunnable = false;
            }
            releaseSlot(*c);
        }
        releaseSlot(*go);
    }
    mHasGarbage = true;
}

// Frees destroyed objects, so it must not run while a list walk is in progress. The lists hold raw
// pointers and have to be purged first, because their test reads the behaviours that erasing from
// mObjects frees.
void World::collectGarbage() {
    if (!mHasGarbage) {
        return;
    }
    mHasGarbage = false;
    auto dead = [](const Behaviour* b) { return b->isDestroyed(); };
    std::erase_if(mUpdate, dead);
    std::erase_if(mLateUpdate, dead);
    std::erase_if(mFixedUpdate, dead);
    std::erase_if(mGui, dead);
    std::erase_if(mPauseListeners, dead);
    std::erase_if(mStartQueue, dead);
    std::erase_if(mObjects, [](const std::unique_ptr<GameObject>& o) { return o->mDestroyed; });
}

// ---- look-up -----------------------------------------------------------------------------

GameObject* World::find(std::string_view nameOrPath) const {
    const auto slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view head = nameOrPath.substr(0, slash);
        for (GameObject* root : mRoots) {
            if (root->mActiveInHierarchy && root->mName == head) {
                if (Transform* t = root->mTransform->find(nameOrPath.substr(slash + 1));
                    t != nullptr && t->gameObject().mActiveInHierarchy) {
                    return &t->gameObject();
                }
            }
        }
        return nullptr;
    }
    for (const auto& o : mObjects) {
        if (!o->mDestroyed && !o->mPrototype && o->mActiveInHierarchy && o->mName == nameOrPath) {
            return o.get();
        }
    }
    return nullptr;
}

GameObject* World::findIncludingInactive(std::string_view nameOrPath) const {
    // Active matches take precedence, so an inactive object that was created earlier does not hide
    // an active one of the same name.
    if (GameObject* active = find(nameOrPath)) {
        return active;
    }
    const auto slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        const std::string_view head = nameOrPath.substr(0, slash);
        for (GameObject* root : mRoots) {
            if (!root->mDestroyed && root->mName == head) {
                if (Transform* t = root->mTransform->find(nameOrPath.substr(slash + 1)); t != nullptr) {
                    return &t->gameObject();
                }
            }
        }
        return nullptr;
    }
    for (const auto& o : mObjects) {
        if (!o->mDestroyed && !o->mPrototype && o->mName == nameOrPath) {
            return o.get();
        }
    }
    return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
    for (const auto& o : mObjects) {
        if (!o->mDestroyed && !o->mPrototype && o->mActiveInHierarchy && o->mTag == tag) {
            return o.get();
        }
    }
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : mObjects) {
        if (!o->mDestroyed && !o->mPrototype && o->mActiveInHierarchy && o->mTag == tag) {
            out.push_back(o.get());
        }
    }
    return out;
}

// Includes inactive objects, unlike the tag look-ups. The pointers are valid only until the next
// collectGarbage, so keep handles for longer use.
std::vector<GameObject*> World::allObjects() const {
    std::vector<GameObject*> out;
    for (const auto& o : mObjects) {
        if (!o->mDestroyed && !o->mPrototype) {
            out.push_back(o.get());
        }
    }
    return out;
}

std::size_t World::objectCount() const {
    return allObjects().size();
}

// ---- messages ----------------------------------------------------------------------------

void World::sendMessage(GameObject& object, std::string_view name, const MessageArg& arg) {
    if (!object.mActiveInHierarchy) {
        return;
    }
    // Indexed, as a handler may add components, which then receive the message too. Destroying the
    // object ends the delivery; merely deactivating it does not, since the active check is made
    // only once.
    for (std::size_t i = 0; i < object.mComponents.size() && !object.mDestroyed; ++i) {
        Component& c = *object.mComponents[i];
        if (const MessageInfo* m = c.mType->message(name)) {
            m->call(c, arg);
        }
    }
}

void World::sendMessageUpwards(GameObject& object, std::string_view name, const MessageArg& arg) {
    Handle<GameObject> current(&object);
    while (GameObject* go = current.get()) {
        Transform* parent = go->mTransform->mParent;
        // The parent is noted before the handlers run, so the walk follows the chain as it was
        // even if one of them moves or destroys this object. An inactive ancestor receives nothing
        // but does not end the walk.
        Handle<GameObject> next(parent != nullptr ? &parent->gameObject() : nullptr);
        sendMessage(*go, name, arg);
        current = next;
    }
}

void World::broadcastMessage(GameObject& object, std::string_view name, const MessageArg& arg) {
    // The tree is collected breadth-first as handles before anything is sent. Objects created by a
    // handler are not reached, and those destroyed by one are skipped.
    std::vector<Handle<GameObject>> tree;
    tree.emplace_back(&object);
    for (std::size_t i = 0; i < tree.size(); ++i) {
        if (GameObject* go = tree[i].get()) {
            for (Transform* child : go->mTransform->mChildren) {
                tree.emplace_back(&child->gameObject());
            }
        }
    }
    for (auto& h : tree) {
        if (GameObject* go = h.get()) {
            sendMessage(*go, name, arg);
        }
    }
}

bool World::callOperation(GameObject& object, std::string_view typeName, std::string_view operation) {
    // The named type's operation, on the first component that is one (derived types included).
    const TypeInfo* named = mTypes->find(typeName);
    for (const auto& c : object.mComponents) {
        // Uses the registry's instance test when there is one, and otherwise compares the
        // component's exact type name, which does not match derived types.
        const bool match = named != nullptr && named->isInstance ? named->isInstance(*c) : c->mType->name == typeName;
        if (match) {
            const TypeInfo& type = named != nullptr ? *named : *c->mType;
            if (const auto* op = type.operation(operation)) {
                (*op)(*c);
                return true;
            }
            // The first matching component decides: if the type lacks the operation, later
            // components are not tried.
            return false;
        }
    }
    return false;
}

// ---- frame -------------------------------------------------------------------------------

void World::flushStarts() {
    // Starts may enable or create behaviours that queue more starts: those run in this flush too.
    settle(mStartQueue, kStartQueueBit);
    for (std::size_t i = 0; i < mStartQueue.size(); ++i) {
        Behaviour* b = mStartQueue[i];
        // Cleared even when the start is skipped, so that a behaviour disabled before its start is
        // queued again the next time it is enabled.
        b->mStartQueued = false;
        if (b->mDestroyed || !b->mEnableCalled || b->mStarted) {
            continue;
        }
        b->mStarted = true;
        b->start();
        // start may have disabled or destroyed the behaviour, so the flag is derived again instead
        // of being set to true.
        b->mRunnable = b->mEnableCalled && !b->mDestroyed;
    }
    mStartQueue.clear();
    // Starts queued during the loop may have marked the queue as out of order; it is empty now, so
    // the mark must go with it.
    mUnsettled &= ~kStartQueueBit;
}

// Calls one hook on each runnable behaviour in the list, after settling the order. Indexing
// tolerates a list that grows and reallocates. A behaviour disabled or destroyed by an earlier one
// has lost mRunnable, so it is skipped in this same walk.
template <auto Hook>
void World::dispatch(std::vector<Behaviour*>& list, std::uint32_t listBit) {
    settle(list, listBit);
    // Behaviours that join during the walk wait for the next pass.
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (b->mRunnable) {
            (b->*Hook)();
        }
    }
}

void World::beginFrame(float unscaledDt) {
    mClock.beginFrame(unscaledDt);
    for (auto& s : mSystems) {
        s->beginFrame(*this, unscaledDt);
    }
    flushStarts();
    // Runs zero or more times per frame, depending on the clock. Starts are flushed after each
    // step, so a behaviour created in one fixed step has started before the next.
    while (mClock.consumeFixedStep()) {
        dispatch<&Behaviour::fixedUpdate>(mFixedUpdate, kHookFixedUpdate);
        for (auto& s : mSystems) {
            s->fixedStep(*this, mClock.fixedDeltaTime());
        }
        mRoutines.resumeAfterFixedStep();
        flushStarts();
    }
    flushStarts();
    // Behaviours created in update or later are not started until the next beginFrame, so they get
    // no lateUpdate in this frame.
    dispatch<&Behaviour::update>(mUpdate, kHookUpdate);
    mRoutines.resumeDue();
    for (auto& s : mSystems) {
        s->afterUpdate(*this);
    }
    dispatch<&Behaviour::lateUpdate>(mLateUpdate, kHookLateUpdate);
    for (auto& s : mSystems) {
        s->afterLateUpdate(*this);
    }
}

void World::dispatchGui() {
    dispatch<&Behaviour::onGUI>(mGui, kHookGui);
}

void World::dispatchApplicationPause(bool paused) {
    settle(mPauseListeners, kHookApplicationPause);
    const std::size_t n = mPauseListeners.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = mPauseListeners[i];
        // Tests mEnableCalled rather than mRunnable, so a behaviour that is enabled but has not
        // had its start yet is told as well.
        if (b->mEnableCalled) {
            b->onApplicationPause(paused);
        }
    }
}

void World::endFrame() {
    // Destroys requested by the destroys' own hooks run in this pass too.
    for (std::size_t i = 0; i < mPendingDestroy.size(); ++i) {
        if (GameObject* go = mPendingDestroy[i].get()) {
            destroyNow(*go);
        }
    }
    mPendingDestroy.clear();
    if (!mDelayedDestroy.empty()) {
        const double now = mClock.time();
        // The due entries are moved out first, because hooks run by destroyNow may add to
        // mDelayedDestroy while it would still be being walked. Delays added that way are looked
        // at in the next endFrame.
        std::vector<Handle<GameObject>> due;
        std::erase_if(mDelayedDestroy, [&](const DelayedDestroy& d) {
            if (d.due <= now) {
                due.push_back(d.object);
                return true;
            }
            return false;
        });
        for (auto& h : due) {
            if (GameObject* go = h.get()) {
                destroyNow(*go);
            }
        }
    }
    if (mScenes.mPending) {
        std::string name = std::move(*mScenes.mPending);
        // The request is cleared before loading, so a scene requested by a hook during this load
        // is kept for the next endFrame instead of being wiped.
        mScenes.mPending.reset();
        loadSceneNow(name);
    }
    collectGarbage();
}

void World::step(float unscaledDt) {
    beginFrame(unscaledDt);
    dispatchGui();
    endFrame();
}

// Builds the new scene first and destroys the old one only if the loader succeeds, so a failed
// load leaves the old roots in place. The new objects are woken last.
bool World::loadSceneNow(const std::string& name) {
    if (!mScenes.mLoader) {
        log::error("cannot load scene \"{}\": no scene loader is set", name);
        return false;
    }
    // Collected before the loader runs, so the new roots are not among them. Kept roots stay out
    // of the list, and their whole trees survive with them.
    std::vector<GameObject*> oldRoots;
    for (GameObject* root : mRoots) {
        if (!root->mKept) {
            oldRoots.push_back(root);
        }
    }
    std::vector<GameObject*> created;
    std::string error;
    if (!mScenes.mLoader(*this, name, created, error)) {
        log::error("cannot load scene \"{}\": {}", name, error);
        collectGarbage();
        return false;
    }
    for (GameObject* root : oldRoots) {
        // A root that a previous root's hooks already destroyed is still readable here, since
        // nothing is freed before collectGarbage, and destroyNow returns at once for it.
        destroyNow(*root);
    }
    // Requests for the old scene's objects are void now; those for kept objects still stand.
    std::erase_if(mPendingDestroy, [](const Handle<GameObject>& h) { return !h.alive(); });
    std::erase_if(mDelayedDestroy, [](const DelayedDestroy& d) { return !d.object.alive(); });
    mClock.markSceneLoad();
    mScenes.mActive = name;
    // Systems hear of the new objects before those are woken below, so hooks run by the wake-up
    // find the systems already informed.
    for (auto& s : mSystems) {
        s->sceneCreated(*this, created);
    }
    // Held as handles because waking one object may destroy another further down the list.
    std::vector<Handle<GameObject>> handles(created.begin(), created.end());
    for (auto& h : handles) {
        if (GameObject* go = h.get()) {
            refreshActive(*go);
        }
    }
    for (const auto& listener : mScenes.mListeners) {
        listener(name);
    }
    collectGarbage();
    return true;
}

} // namespace platform
