#pragma once
// State of one content load: where in the document the reader is (for error messages), the
// objects by id, and the references still to resolve once every object exists.

#include "platform/data/ContentError.hpp"
#include "platform/scene/Handle.hpp"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class GameObject;
class Component;
class World;
class ContentLibrary;

class LoadContext {
public:
    LoadContext(World& world, ContentLibrary& library, std::string file)
        : mWorld(&world), mLibrary(&library), mFile(std::move(file)) {}

    World& world() const { return *mWorld; }
    ContentLibrary& library() const { return *mLibrary; }
    const std::string& file() const { return mFile; }

    /// JSON pointer of what is being read ("/objects/3/components/1/speed").
    std::string pointer() const;
    void push(std::string token) { mPath.push_back(std::move(token)); }
    void push(std::size_t index) { mPath.push_back(std::to_string(index)); }
    void pop() { mPath.pop_back(); }

    /// The object being read, named in messages about its values; empty between objects.
    void setObjectName(std::string name) { mObjectName = std::move(name); }

    /// Records the first error (later ones are usually consequences of it).
    void fail(std::string message);
    void fail(const ContentError& error);
    bool failed() const { return mError.has_value(); }
    const ContentError& error() const { return *mError; }

    void addObject(const std::string& id, GameObject& object) { mObjects[id] = &object; }
    GameObject* object(const std::string& id) const;
    bool hasObject(const std::string& id) const { return mObjects.count(id) != 0; }

    /// Resolves `reference` ("#id", "#id/Child", "#id:Type", "#id/Child:Type") once every
    /// object exists; `apply` receives the object and the type name after the colon (may be
    /// empty) and returns an error message, or empty when it took the target.
    using Apply = std::function<std::string(GameObject& target, const std::string& typeName)>;
    void defer(const std::string& reference, Apply apply);
    /// Work to do once every object exists (template references, for example).
    void later(std::function<void()> work);
    void resolveAll();

private:
    struct Pending {
        std::string reference;
        std::string pointer;
        Apply apply;
    };

    World* mWorld;
    ContentLibrary* mLibrary;
    std::string mFile;
    std::vector<std::string> mPath;
    std::string mObjectName;
    std::optional<ContentError> mError;
    std::map<std::string, GameObject*> mObjects;
    std::vector<Pending> mPending;
    std::vector<std::pair<std::string, std::function<void()>>> mLater;
};

/// RAII step into the JSON pointer.
class PointerScope {
public:
    template <typename Token>
    PointerScope(LoadContext& ctx, Token token) : mCtx(ctx) {
        mCtx.push(token);
    }
    ~PointerScope() { mCtx.pop(); }
    PointerScope(const PointerScope&) = delete;
    PointerScope& operator=(const PointerScope&) = delete;

private:
    LoadContext& mCtx;
};

} // namespace platform
