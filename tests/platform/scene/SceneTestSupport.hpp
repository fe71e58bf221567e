#pragma once
// A world with a recording behaviour registered: every hook call lands in one shared log as
// "Label.hook", and a test can hang actions on any hook to change the world from inside it.

#include "platform/scene/GameObject.hpp"
#include "platform/scene/World.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace scene_test {

constexpr float kDt = 1.0f / 60.0f;

using Log = std::vector<std::string>;

class Recorder : public platform::Behaviour {
public:
    using Action = std::function<void(Recorder&)>;

    /// Set by the registered type's create function.
    Log* log = nullptr;
    /// Defaults to the object's name.
    std::string label;
    /// Run inside the hook of that name, after it is recorded.
    std::map<std::string, Action, std::less<>> on;

    void awake() override { hook("awake"); }
    void onEnable() override { hook("onEnable"); }
    void start() override { hook("start"); }
    void fixedUpdate() override { hook("fixedUpdate"); }
    void update() override { hook("update"); }
    void lateUpdate() override { hook("lateUpdate"); }
    void onGUI() override { hook("onGUI"); }
    void onDisable() override { hook("onDisable"); }
    void onDestroy() override { hook("onDestroy"); }

    std::string name() const { return label.empty() ? gameObject().name() : label; }
    void note(const std::string& what) { log->push_back(name() + ": " + what); }

private:
    void hook(std::string_view hookName) {
        log->push_back(name() + "." + std::string(hookName));
        if (auto it = on.find(hookName); it != on.end()) {
            const Action action = it->second; // the action may replace itself
            action(*this);
        }
    }
};

/// A plain component that marks an object (for look-ups).
class Marker : public platform::Component {
public:
    int id = 0;
};

inline platform::TypeInfo recorderType(Log& log) {
    platform::TypeInfo info;
    info.name = "Recorder";
    info.type = typeid(Recorder);
    info.create = [&log] {
        auto r = std::make_unique<Recorder>();
        r->log = &log;
        return r;
    };
    info.isInstance = [](const platform::Component& c) { return dynamic_cast<const Recorder*>(&c) != nullptr; };
    info.hooks = platform::hooksOf<Recorder>();
    info.isBehaviour = true;
    // Handlers as the reflection builder makes them; "Ping" is declared without a parameter.
    info.messages["Hit"].call = [](platform::Component& c, const platform::MessageArg& arg) {
        const int* damage = std::get_if<int>(&arg);
        static_cast<Recorder&>(c).note("Hit " + (damage != nullptr ? std::to_string(*damage) : std::string("-")));
    };
    info.messages["Ping"].call = [](platform::Component& c, const platform::MessageArg&) {
        static_cast<Recorder&>(c).note("Ping");
    };
    info.messages["Die"].call = [](platform::Component& c, const platform::MessageArg&) {
        static_cast<Recorder&>(c).note("Die");
        c.world().destroyNow(c.gameObject());
    };
    info.operations["Fire"] = [](platform::Component& c) { static_cast<Recorder&>(c).note("Fire"); };
    return info;
}

inline platform::TypeInfo markerType() {
    platform::TypeInfo info;
    info.name = "Marker";
    info.type = typeid(Marker);
    info.create = [] { return std::make_unique<Marker>(); };
    info.isInstance = [](const platform::Component& c) { return dynamic_cast<const Marker*>(&c) != nullptr; };
    platform::FieldInfo id;
    id.name = "id";
    id.copy = [](platform::Component& to, const platform::Component& from, const platform::RemapTable&) {
        static_cast<Marker&>(to).id = static_cast<const Marker&>(from).id;
    };
    info.fields.push_back(std::move(id));
    return info;
}

/// A reference field's value in a copy: the copy of its target when that lies inside the copied
/// hierarchy, else the same target.
template <typename T>
platform::Handle<T> remapped(const platform::Handle<T>& h, const platform::RemapTable& remap) {
    T* target = h.get();
    return target == nullptr ? platform::Handle<T>{} : platform::Handle<T>(dynamic_cast<T*>(remap.map(target)));
}

class SceneTest : public ::testing::Test {
protected:
    SceneTest() {
        mTypes.add(recorderType(mLog));
        mTypes.add(markerType());
        platform::WorldConfig config;
        config.seed = 1;
        config.types = &mTypes;
        mWorld = std::make_unique<platform::World>(config);
    }

    platform::World& world() { return *mWorld; }

    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            mWorld->step(kDt);
        }
    }

    /// An object with a recorder whose actions are in place before its awake and onEnable run.
    Recorder& spawn(std::string name, std::map<std::string, Recorder::Action, std::less<>> actions = {},
                    platform::Transform* parent = nullptr) {
        platform::GameObject& go = mWorld->createDormant(std::move(name), parent);
        Recorder& r = go.add<Recorder>();
        r.on = std::move(actions);
        mWorld->wake(go);
        return r;
    }

    /// A dormant object with `count` recorders labelled Name#1, Name#2...; wake it to start them.
    platform::GameObject& dormantWithRecorders(std::string name, int count, platform::Transform* parent = nullptr) {
        platform::GameObject& go = mWorld->createDormant(name, parent);
        for (int i = 1; i <= count; ++i) {
            Recorder& r = go.add<Recorder>();
            r.label = count == 1 ? name : name + "#" + std::to_string(i);
        }
        return go;
    }

    /// The log entries for the given hooks only (e.g. {"awake", "start"}).
    Log only(std::initializer_list<std::string_view> hooks) const {
        const std::set<std::string_view> wanted(hooks);
        Log out;
        for (const std::string& e : mLog) {
            const auto dot = e.rfind('.');
            if (dot != std::string::npos && wanted.count(std::string_view(e).substr(dot + 1)) != 0) {
                out.push_back(e);
            }
        }
        return out;
    }

    /// The log entries of one label, without fixedUpdate (whose count per frame varies).
    Log of(std::string_view label) const {
        Log out;
        for (const std::string& e : mLog) {
            if (e.ends_with(".fixedUpdate")) {
                continue;
            }
            if (e.starts_with(std::string(label) + ".") || e.starts_with(std::string(label) + ":")) {
                out.push_back(e);
            }
        }
        return out;
    }

    /// The whole log without fixedUpdate.
    Log withoutFixedSteps() const {
        Log out;
        for (const std::string& e : mLog) {
            if (!e.ends_with(".fixedUpdate")) {
                out.push_back(e);
            }
        }
        return out;
    }

    Log mLog;
    platform::TypeRegistry mTypes;
    std::unique_ptr<platform::World> mWorld;
};

} // namespace scene_test
