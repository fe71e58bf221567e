/*
 * Gives each content test its own folder on disk, a type registry, a world and a library that
 * reads from that folder. A test writes scene and template JSON as text, calls load, and then
 * inspects the world. Door has a field of nearly every kind the loader must convert, and Holder
 * refers to a Door, so references between components can be tested. The folder is emptied before
 * the test and removed after it.
 */
#pragma once
// A content folder in a temporary directory, with a few small component types registered.

#include "SceneData.hpp"
#include "platform/data/Content.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace platform::test {

enum class Swing { inward, outward };

struct Door : Behaviour {
    float openAngle = 90.0f;
    int uses = 0;
    bool locked = false;
    std::string label = "door";
    Vec3 axis{0, 1, 0};
    Color tint = Color::white();
    LayerMask mask;
    Handle<Transform> hinge;
    Handle<GameObject> owner;
    std::vector<Handle<GameObject>> neighbours;
    TemplateRef spawn;
    Swing swing = Swing::inward;
    // Starts at -1 so that a test can tell three cases apart: awake never ran (-1), awake ran
    // before the fields were filled (0, the default of uses), or awake saw the loaded number.
    int awakeSawUses = -1;

    void awake() override { awakeSawUses = uses; }
    void PickUpItem() { ++uses; }
    void Lock() { locked = true; }

    static void reflect(TypeBuilder<Door>& t) {
        // These strings are the keys a scene file must use. awakeSawUses is left out, so it stays
        // a probe that scene data does not set.
        t.field("openAngle", &Door::openAngle)
            .field("uses", &Door::uses)
            .field("locked", &Door::locked)
            .field("label", &Door::label)
            .field("axis", &Door::axis)
            .field("tint", &Door::tint)
            .field("mask", &Door::mask)
            .field("hinge", &Door::hinge)
            .field("owner", &Door::owner)
            .field("neighbours", &Door::neighbours)
            .field("spawn", &Door::spawn)
            .field("swing", &Door::swing);
        t.message("PickUpItem", &Door::PickUpItem);
        t.operation("Lock", &Door::Lock);
    }
};

struct Holder : Behaviour {
    Handle<Door> door;
    static void reflect(TypeBuilder<Holder>& t) { t.field("door", &Holder::door); }
};

class ContentTest : public ::testing::Test {
protected:
    // The members are already built when this body runs, so the types are registered after the
    // world and library receive the registry but before a test loads anything. Clearing first
    // drops files left by an earlier run that ended without its destructor.
    ContentTest() {
        registerType<Door>(types, "Door");
        registerType<Holder>(types, "Holder");
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "templates");
    }
    ~ContentTest() override { std::filesystem::remove_all(root); }

    void writeScene(const std::string& name, const std::string& json) {
        write(root / "scenes" / (name + ".json"), json);
    }
    void writeTemplate(const std::string& name, const std::string& json) {
        write(root / "templates" / (name + ".json"), json);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // load reads it.
    static void write(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }

    /// Loads and wakes a scene; returns false (with the error) when it does not load.
    bool load(const std::string& name, std::string* error = nullptr) {
        return loadSceneFile(world, library, name, error);
    }

    // The process id and test name keep tests that run in parallel out of each other's folders.
    // gtest constructs the fixture while its test is current, so the test info is not null here.
    static std::filesystem::path makeRoot() {
        return std::filesystem::temp_directory_path() /
               ("escapade-content-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    // Declaration order matters: the world and library take the registry, and the library also
    // takes the root, so both must be initialised first. Destruction runs in reverse, which keeps
    // the registry alive until its users are gone.
    TypeRegistry types;
    std::filesystem::path root = makeRoot();
    World world{WorldConfig{1, &types, nullptr}};
    ContentLibrary library{root, types};
};

} // namespace platform::test
