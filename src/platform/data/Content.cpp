/*
 * Turns JSON documents, read from disk or handed in, into dormant objects in a world: a scene's
 * roots, or a template's prototype that later instances are made from. A load makes the objects,
 * attaches parents, fills in components, models and overrides, then resolves and validates; the
 * order matters, since later steps rely on earlier ones. The steps share a load context with the
 * failure and the known ids. A template named in a document is loaded by the same reader, so loads
 * can nest. After a failure the objects made are destroyed and the caller gets the error.
 */
#include "platform/data/Content.hpp"

#include "platform/core/Text.hpp"

#include "platform/data/FieldTraits.hpp"
#include "platform/data/JsonText.hpp"
#include "platform/data/LoadContext.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace platform {

namespace {

// Builds the objects of one content document (a scene or a template) into a world, dormant.
class DocumentReader {
public:
    // Both arguments are kept by reference, so the context and the document must outlive the
    // reader.
    DocumentReader(LoadContext& ctx, const nlohmann::json& doc) : mCtx(ctx), mDoc(doc) {}

    // Returns the roots in file order; check ctx.failed().
    std::vector<GameObject*> read() {
        if (!mDoc.is_object()) {
            mCtx.fail("expected an object with an \"objects\" array, got " + describeJson(mDoc));
            return {};
        }
        for (const auto& [key, value] : mDoc.items()) {
            if (key != "objects" && key != "settings" && key != "comment") {
                PointerScope scope(mCtx, key);
                mCtx.fail("unknown key \"" + key + "\" (expected objects, settings, comment)");
                return {};
            }
        }
        const auto it = mDoc.find("objects");
        if (it == mDoc.end() || !it->is_array()) {
            mCtx.fail("expected an \"objects\" array");
            return {};
        }
        PointerScope objectsScope(mCtx, "objects");
        const auto& entries = *it;
        // One slot per entry, at the entry's index, so the later passes can match an entry to its
        // object. A slot stays null when its entry fails before an object is made.
        mObjects.assign(entries.size(), nullptr);
        // This pass makes every object and registers its id before any parent is looked up, so an
        // entry may name a parent that comes later in the file.
        for (std::size_t i = 0; i < entries.size() && !mCtx.failed(); ++i) {
            PointerScope scope(mCtx, i);
            createObject(entries[i], i);
        }
        for (std::size_t i = 0; i < entries.size() && !mCtx.failed(); ++i) {
            PointerScope scope(mCtx, i);
            attachToParent(entries[i], i);
        }
        for (std::size_t i = 0; i < entries.size() && !mCtx.failed(); ++i) {
            PointerScope scope(mCtx, i);
            fillObject(entries[i], *mObjects[i]);
        }
        // Parents below another object ("npc/Armature/Hips") exist once its model is placed.
        for (std::size_t i = 0; i < entries.size() && !mCtx.failed(); ++i) {
            PointerScope scope(mCtx, i);
            attachToParent(entries[i], i, true);
        }
        std::vector<GameObject*> roots;
        for (GameObject* go : mObjects) {
            // After a failure this can pick up objects that were never attached to their parent,
            // so the list means something only when the context has not failed.
            if (go != nullptr && go->transform().parent() == nullptr) {
                roots.push_back(go);
            }
        }
        return roots;
    }

    // Everything made so far, for clean-up after an error.
    std::vector<GameObject*> made() const {
        // Unlike the result of read(), this includes objects that already hang below a parent.
        std::vector<GameObject*> out;
        for (GameObject* go : mObjects) {
            if (go != nullptr) {
                out.push_back(go);
            }
        }
        return out;
    }

private:
    // "comment" is accepted but not read, so a file can carry notes. The error text in
    // createObject() spells the keys out by hand and has to follow a change here.
    static constexpr const char* kObjectKeys[] = {"id",       "name",      "tag",    "layer",
                                                  "active",   "transform", "parent", "components",
                                                  "template", "overrides", "model",  "comment"};

    // Makes the entry's object from a template's prototype or as a new one, registers its id and
    // sets its plain properties. Parent, components, model and overrides wait for the later
    // passes.
    void createObject(const nlohmann::json& entry, std::size_t index) {
        if (!entry.is_object()) {
            mCtx.fail("expected an object, got " + describeJson(entry));
            return;
        }
        for (const auto& [key, value] : entry.items()) {
            if (std::find_if(std::begin(kObjectKeys), std::end(kObjectKeys),
                             [&name = key](const char* k) { return name == k; }) == std::end(kObjectKeys)) {
                PointerScope scope(mCtx, key);
                mCtx.fail("unknown key \"" + key +
                          "\" (expected id, name, tag, layer, active, transform, parent, components, template, "
                          "overrides, model)");
                return;
            }
        }
        GameObject* go = nullptr;
        if (const auto t = entry.find("template"); t != entry.end()) {
            PointerScope scope(mCtx, "template");
            if (!t->is_string() || t->get_ref<const std::string&>().empty()) {
                mCtx.fail("expected a template name, got " + describeJson(*t));
                return;
            }
            ContentError error;
            // This may load the template's own document first, and through it further templates.
            // The prototype stays with the world for the next instance; what this entry sets goes
            // on the new instance.
            GameObject* proto = mCtx.library().prototype(mCtx.world(), t->get<std::string>(), error);
            if (proto == nullptr) {
                mCtx.fail("template \"" + t->get<std::string>() + "\" could not be loaded: " + error.text());
                return;
            }
            go = &mCtx.world().instantiateDormant(*proto, nullptr);
        } else {
            if (entry.contains("overrides") && !entry.contains("model")) {
                PointerScope scope(mCtx, "overrides");
                mCtx.fail("\"overrides\" applies only to template instances and placed models");
                return;
            }
            go = &mCtx.world().createDormant("GameObject", nullptr);
        }
        // Stored before the id and the properties are read, so that made() still finds the object
        // for clean-up when one of those steps fails.
        mObjects[index] = go;
        if (const auto id = entry.find("id"); id != entry.end()) {
            PointerScope scope(mCtx, "id");
            if (!id->is_string() || id->get_ref<const std::string&>().empty()) {
                mCtx.fail("expected an id string, got " + describeJson(*id));
                return;
            }
            if (mCtx.hasObject(id->get<std::string>())) {
                mCtx.fail("duplicate id \"" + id->get<std::string>() + "\"");
                return;
            }
            mCtx.addObject(id->get<std::string>(), *go);
        }
        readObjectProperties(entry, *go);
    }

    // Touches only the properties that are present, so an instance keeps its template's values for
    // the rest. applyOverrides() uses it in the same way on the children of an instance or a
    // placed model.
    void readObjectProperties(const nlohmann::json& entry, GameObject& go) {
        if (const auto v = entry.find("name"); v != entry.end()) {
            PointerScope scope(mCtx, "name");
            std::string name;
            FieldTraits<std::string>::read(name, *v, mCtx);
            go.setName(std::move(name));
        }
        if (const auto v = entry.find("tag"); v != entry.end()) {
            PointerScope scope(mCtx, "tag");
            std::string tag;
            FieldTraits<std::string>::read(tag, *v, mCtx);
            go.setTag(std::move(tag));
        }
        if (const auto v = entry.find("layer"); v != entry.end()) {
            PointerScope scope(mCtx, "layer");
            int layer = 0;
            FieldTraits<int>::read(layer, *v, mCtx);
            if (!mCtx.failed() && (layer < 0 || layer > 31)) {
                mCtx.fail(fmt::format("expected a layer from 0 to 31, got {}", layer));
            }
            go.setLayer(layer);
        }
        if (const auto v = entry.find("active"); v != entry.end()) {
            PointerScope scope(mCtx, "active");
            bool active = true;
            FieldTraits<bool>::read(active, *v, mCtx);
            // Dormant objects take the flag without hooks; they wake when the load completes.
            go.setActive(active);
        }
        if (const auto v = entry.find("transform"); v != entry.end()) {
            PointerScope scope(mCtx, "transform");
            // The name was read further up, so errors in the transform carry the entry's new name
            // and not the one it was created with. It is cleared afterwards so that it does not
            // stick to whatever is read next.
            mCtx.setObjectName(go.name());
            readTransform(*v, go.transform());
            mCtx.setObjectName({});
        }
    }

    // Each part is optional and starts from the current value. An entry that gives only "position"
    // moves a template instance and leaves its rotation and scale as the template has them.
    void readTransform(const nlohmann::json& j, Transform& t) {
        if (!j.is_object()) {
            mCtx.fail("expected {\"position\", \"rotation\", \"scale\"}, got " + describeJson(j));
            return;
        }
        for (const auto& [key, value] : j.items()) {
            PointerScope scope(mCtx, key);
            if (key == "position") {
                Vec3 p = t.localPosition();
                FieldTraits<Vec3>::read(p, value, mCtx);
                t.setLocalPosition(p);
            } else if (key == "rotation") {
                Quat q = t.localRotation();
                FieldTraits<Quat>::read(q, value, mCtx);
                t.setLocalRotation(q);
            } else if (key == "scale") {
                Vec3 s = t.localScale();
                FieldTraits<Vec3>::read(s, value, mCtx);
                t.setLocalScale(s);
            } else {
                mCtx.fail("unknown key \"" + key + "\" (expected position, rotation, scale)");
            }
            if (mCtx.failed()) {
                return;
            }
        }
    }

    // A parent is an id, or an id and a path of names below it ("npc/Armature/Hips"), which is
    // attached in a later pass (`belowPass`), once the objects' models have made their nodes.
    void attachToParent(const nlohmann::json& entry, std::size_t index, bool belowPass = false) {
        const auto p = entry.find("parent");
        if (p == entry.end() || p->is_null()) {
            return;
        }
        PointerScope scope(mCtx, "parent");
        if (!p->is_string()) {
            mCtx.fail("expected the parent's id, got " + describeJson(*p));
            return;
        }
        const std::string& name = p->get_ref<const std::string&>();
        const std::size_t slash = name.find('/');
        // This runs twice for each entry, and each pass skips what belongs to the other: "npc" is
        // attached in the first pass, "npc/Armature/Hips" in the second.
        if ((slash != std::string::npos) != belowPass) {
            return;
        }
        // For "npc/Armature/Hips" the slash is at 3, so the id is "npc" and the path below it
        // "Armature/Hips". Without a slash the count is npos and substr() takes the whole name.
        const std::string id = name.substr(0, slash);
        GameObject* parent = mCtx.object(id);
        if (parent == nullptr) {
            mCtx.fail("no object with id \"" + id + "\" to be the parent");
            return;
        }
        if (belowPass) {
            Transform* below = parent->transform().find(std::string_view(name).substr(slash + 1));
            if (below == nullptr) {
                mCtx.fail("object \"" + id + "\" has nothing at \"" + name.substr(slash + 1) + "\" to be the parent");
                return;
            }
            parent = &below->gameObject();
        }
        Transform& child = mObjects[index]->transform();
        // Checked before attaching: if A already hangs below B and B names A as its parent, B is
        // refused here. Otherwise the two would hold each other and neither would appear among the
        // roots.
        if (parent->transform().isChildOf(child)) {
            mCtx.fail("parent \"" + name + "\" lies below this object (a cycle)");
            return;
        }
        // The file gives local poses, relative to the parent.
        child.setParent(&parent->transform(), false);
    }

    void fillObject(const nlohmann::json& entry, GameObject& go) {
        addComponents(entry, go);
        // After the object's own components, so the model's clips join an Animation it declares.
        if (const auto m = entry.find("model"); m != entry.end() && !mCtx.failed()) {
            PointerScope scope(mCtx, "model");
            placeModel(*m, go);
        }
        // Overrides come last because their paths may lead to nodes that placeModel() has only
        // just made.
        if (const auto o = entry.find("overrides"); o != entry.end() && !mCtx.failed()) {
            PointerScope scope(mCtx, "overrides");
            applyOverrides(*o, go);
        }
    }

    // The entry's "components", added in order.
    void addComponents(const nlohmann::json& entry, GameObject& go) {
        const auto c = entry.find("components");
        if (c == entry.end()) {
            return;
        }
        PointerScope scope(mCtx, "components");
        if (!c->is_array()) {
            mCtx.fail("expected an array of components, got " + describeJson(*c));
            return;
        }
        for (std::size_t i = 0; i < c->size() && !mCtx.failed(); ++i) {
            PointerScope item(mCtx, i);
            mCtx.setObjectName(go.name());
            addComponent((*c)[i], go);
            mCtx.setObjectName({});
        }
    }

    void placeModel(const nlohmann::json& j, GameObject& go) {
        if (!j.is_string() || j.get_ref<const std::string&>().empty()) {
            mCtx.fail("expected a model name, got " + describeJson(j));
            return;
        }
        // The library may have no placer. Naming a model is then a load error with its own
        // message, while documents without models still load.
        const ContentLibrary::ModelPlacer& placer = mCtx.library().modelPlacer();
        if (!placer) {
            mCtx.fail("model \"" + j.get<std::string>() + "\": models cannot be placed here (no model library)");
            return;
        }
        std::string error;
        if (!placer(mCtx.world(), go, j.get<std::string>(), error)) {
            mCtx.fail(error);
        }
    }

    void addComponent(const nlohmann::json& j, GameObject& go) {
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
            mCtx.fail("expected a component {\"type\": \"Name\", fields...}, got " + describeJson(j));
            return;
        }
        const std::string typeName = j["type"].get<std::string>();
        const TypeInfo* type = mCtx.library().types().find(typeName);
        // Every object already has its Transform, which the entry's "transform" key sets, so it is
        // refused as a component even if the registry knows the type.
        if (type == nullptr || typeName == "Transform") {
            PointerScope scope(mCtx, "type");
            mCtx.fail("unknown component type \"" + typeName + "\"");
            return;
        }
        Component& c = mCtx.world().add(go, *type);
        readFields(j, c, {"type"});
        // Only noted here, since the check has to wait for resolveAll(). The component must stay
        // where it is until then. Components that come with a template instance are not in this
        // list; they were checked when the prototype was loaded.
        mValidate.push_back(&c);
    }

public:
    // Engine components check their values once everything is filled in and resolved.
    void validateComponents() {
        for (Component* c : mValidate) {
            if (mCtx.failed()) {
                return;
            }
            // A type without a validate function is accepted as it is; for the others an empty
            // string means there is no problem.
            if (c->type().validate) {
                if (std::string problem = c->type().validate(*c); !problem.empty()) {
                    // The scopes opened while reading are closed by now, so the message names the
                    // object and the component type instead of a place in the document.
                    mCtx.fail(
                        ContentError{mCtx.file(),
                                     {},
                                     "object \"" + c->gameObject().name() + "\", " + c->type().name + ": " + problem});
                }
            }
        }
    }

private:
    // Reads each key into the field of the same name. Fields that are not mentioned keep their
    // values, which lets an override change one field and leave the rest. `skip` holds keys that
    // the caller has already dealt with.
    void readFields(const nlohmann::json& j, Component& c, std::initializer_list<const char*> skip) {
        const TypeInfo& type = c.type();
        for (const auto& [key, value] : j.items()) {
            if (std::find_if(skip.begin(), skip.end(), [&name = key](const char* s) { return name == s; }) !=
                skip.end()) {
                continue;
            }
            PointerScope scope(mCtx, key);
            // Handled ahead of the type's own fields, so a field called "enabled" would not be
            // reached. On a component that is not a Behaviour the value must still be readable as
            // a bool but has no effect.
            if (key == "enabled") {
                auto* b = dynamic_cast<Behaviour*>(&c);
                bool enabled = true;
                FieldTraits<bool>::read(enabled, value, mCtx);
                if (b != nullptr) {
                    b->setEnabled(enabled);
                }
            } else if (const FieldInfo* f = type.field(key)) {
                f->read(c, value, mCtx);
            } else {
                std::vector<std::string> names;
                for (const FieldInfo& known : type.fields) {
                    names.push_back(known.name);
                }
                mCtx.fail("unknown field \"" + key + "\" of " + type.name + " (fields: " + joinNames(names) + ")");
            }
            if (mCtx.failed()) {
                return;
            }
        }
    }

    // "overrides": {"Child/Grandchild:Type": {field: value}, "Child": {object properties}};
    // an empty path (or ":Type") is the instance's root.
    void applyOverrides(const nlohmann::json& j, GameObject& root) {
        if (!j.is_object()) {
            mCtx.fail("expected an object of overrides, got " + describeJson(j));
            return;
        }
        for (const auto& [key, value] : j.items()) {
            PointerScope scope(mCtx, key);
            std::string path = key;
            std::string typeName;
            // "Door/Knob:Light" is cut at the first colon into the path "Door/Knob" and the type
            // "Light". Without a colon, or with nothing after it, the type stays empty and the
            // values are object properties.
            if (const auto colon = key.find(':'); colon != std::string::npos) {
                path = key.substr(0, colon);
                typeName = key.substr(colon + 1);
            }
            GameObject* target = &root;
            if (!path.empty()) {
                Transform* t = root.transform().find(path);
                if (t == nullptr) {
                    mCtx.fail("the template has no child \"" + path + "\"");
                    return;
                }
                target = &t->gameObject();
            }
            if (!value.is_object()) {
                mCtx.fail("expected an object of values, got " + describeJson(value));
                return;
            }
            if (typeName.empty()) {
                for (const auto& [prop, v] : value.items()) {
                    // These keys are used by the passes over the document's own entries, not by
                    // the calls below, so they are refused here instead of being silently ignored.
                    if (prop == "id" || prop == "parent" || prop == "template" || prop == "model") {
                        PointerScope p(mCtx, prop);
                        mCtx.fail("\"" + prop + "\" cannot be overridden");
                        return;
                    }
                }
                readObjectProperties(value, *target);
                // Components named here join the child's own (a model's drawer gets its behaviour).
                if (!mCtx.failed()) {
                    addComponents(value, *target);
                }
            } else {
                Component* found = nullptr;
                // The first component of the type wins, so when an object has two of the same type
                // an override reaches only the first.
                for (const auto& c : target->components()) {
                    if (c->typeName() == typeName) {
                        found = c.get();
                        break;
                    }
                }
                if (found == nullptr) {
                    mCtx.fail("object \"" + target->name() + "\" of the template has no " + typeName + " component");
                    return;
                }
                // Nothing is skipped, because the type already stands in the override's key. A
                // "type" among the values is looked up as a field like any other name.
                readFields(value, *found, {});
            }
            if (mCtx.failed()) {
                return;
            }
        }
    }

    LoadContext& mCtx;
    const nlohmann::json& mDoc;
    std::vector<GameObject*> mObjects;
    std::vector<Component*> mValidate;
};

// The list can hold a parent along with its children, and destroying one object may take others
// with it. The handles are therefore all made first, while every pointer is still valid, and an
// object that has gone in the meantime is passed over.
void destroyAll(World& world, const std::vector<GameObject*>& objects) {
    std::vector<Handle<GameObject>> handles(objects.begin(), objects.end());
    for (auto& h : handles) {
        if (GameObject* go = h.get()) {
            world.destroyNow(*go);
        }
    }
}

} // namespace

// Keeps a pointer to the registry, which must outlive the library.
ContentLibrary::ContentLibrary(std::filesystem::path root, const TypeRegistry& types)
    : mRoot(std::move(root)), mTypes(&types) {}

std::vector<std::string> ContentLibrary::sceneNames() const {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code, a missing or unreadable folder gives an empty list instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(mRoot / "scenes", ec)) {
        if (entry.path().extension() == ".json") {
            out.push_back(entry.path().stem().string());
        }
    }
    // Directories are listed in no particular order, so sorting keeps the result the same from one
    // run to the next.
    std::sort(out.begin(), out.end());
    return out;
}

std::filesystem::path ContentLibrary::scenePath(const std::string& name) const {
    return mRoot / "scenes" / (name + ".json");
}

std::filesystem::path ContentLibrary::templatePath(const std::string& name) const {
    return mRoot / "templates" / (name + ".json");
}

// Parses a file on first use and then answers from the stored copy, so later edits to the file are
// not seen. A failure is not stored, and the next call tries the file again.
const nlohmann::json* ContentLibrary::document(const std::filesystem::path& path, ContentError& error) {
    if (auto it = mDocuments.find(path); it != mDocuments.end()) {
        return &it->second;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = ContentError{path.string(), {}, "cannot be read (missing or not readable)"};
        return nullptr;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    JsonTextError problem;
    std::optional<nlohmann::json> parsed = parseJsonText(buffer.str(), problem);
    if (!parsed) {
        error = ContentError{path.string(), {}, problem.text()};
        return nullptr;
    }
    // The caller may still be reading this document while a template it names is added here, so
    // the container has to keep its elements in place when it grows.
    return &mDocuments.emplace(path, std::move(*parsed)).first->second;
}

bool ContentLibrary::loadScene(World& world, const std::string& name, std::vector<GameObject*>& roots,
                               ContentError& error) {
    if (std::string problem = plainNameProblem(name); !problem.empty()) {
        error = ContentError{(mRoot / "scenes").string(), {}, "scene " + problem};
        return false;
    }
    const nlohmann::json* doc = document(scenePath(name), error);
    if (doc == nullptr) {
        return false;
    }
    return loadScene(world, *doc, scenePath(name).string(), roots, error);
}

// Roots and scene settings change only on success. After a failure the objects of this document
// are destroyed, while prototypes that loaded completely on the way stay in the world for later
// use.
bool ContentLibrary::loadScene(World& world, const nlohmann::json& document, const std::string& label,
                               std::vector<GameObject*>& roots, ContentError& error) {
    LoadContext ctx(world, *this, label);
    DocumentReader reader(ctx, document);
    std::vector<GameObject*> made = reader.read();
    if (!ctx.failed()) {
        ctx.resolveAll();
        reader.validateComponents();
    }
    if (ctx.failed()) {
        destroyAll(world, reader.made());
        error = ctx.error();
        return false;
    }
    roots = std::move(made);
    if (const auto settings = document.find("settings"); settings != document.end()) {
        // The settings are copied, so the world does not depend on the document living on. A scene
        // without settings clears those of the scene before it.
        world.setSceneSettings(std::make_shared<const nlohmann::json>(*settings));
    } else {
        world.setSceneSettings(nullptr);
    }
    return true;
}

SceneManager::Loader ContentLibrary::sceneLoader() {
    // The loader captures this library by pointer, so the library must stay alive and in place for
    // as long as the loader is used.
    return [this](World& world, const std::string& name, std::vector<GameObject*>& roots, std::string& error) {
        ContentError e;
        if (!loadScene(world, name, roots, e)) {
            error = e.text();
            return false;
        }
        return true;
    };
}

// Returns the world's single prototype of a template and builds it on first use. Another world
// builds its own, but from the same stored document.
GameObject* ContentLibrary::prototype(World& world, const std::string& name, ContentError& error) {
    if (std::string problem = plainNameProblem(name); !problem.empty()) {
        error = ContentError{(mRoot / "templates").string(), {}, "template " + problem};
        return nullptr;
    }
    // Each template's prototype sits under its own holder, named after the template, below the
    // world's hidden prototype root.
    Transform& shelf = world.prototypeRoot();
    // The holder is made before the document is read and gets its child only after that, so an
    // empty holder means the template is still loading further up the call chain. If a uses b and
    // b uses a, loading a makes its holder, b asks for a again, finds the holder empty and stops
    // instead of recursing forever.
    if (Transform* holder = shelf.findChild(name)) {
        if (Transform* proto = holder->child(0)) {
            return &proto->gameObject();
        }
        error = ContentError{templatePath(name).string(), {}, "template refers to itself"};
        return nullptr;
    }
    const nlohmann::json* doc = document(templatePath(name), error);
    if (doc == nullptr) {
        return nullptr;
    }
    GameObject& holder = world.createDormant(name, &shelf);
    LoadContext ctx(world, *this, templatePath(name).string());
    DocumentReader reader(ctx, *doc);
    std::vector<GameObject*> roots = reader.read();
    if (!ctx.failed() && roots.size() != 1) {
        ctx.fail(fmt::format("a template has exactly one root object, this one has {}", roots.size()));
    }
    if (!ctx.failed()) {
        // From here on the holder has its child, so a lookup of this template finds the prototype.
        roots.front()->transform().setParent(&holder.transform(), false);
        ctx.resolveAll();
        reader.validateComponents();
    }
    if (ctx.failed()) {
        destroyAll(world, reader.made());
        // The holder has to go as well: left behind empty, it would make the next attempt report
        // that the template refers to itself.
        world.destroyNow(holder);
        error = ctx.error();
        return nullptr;
    }
    return roots.front();
}

} // namespace platform
