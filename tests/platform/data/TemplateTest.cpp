/*
 * Checks templates placed by a scene and templates copied at run time, then several further paths
 * through the loader. The shared template has two objects that refer to each other, so the tests
 * can tell whether a copy points into itself, into another copy or back at the prototype. Errors
 * in overrides and in the template file must be reported where they arise. The remaining tests
 * cover messages and operations, a component that rejects its values, and scene settings.
 */
#include "ContentFixture.hpp"
#include "platform/data/Reflect.hpp"

namespace platform::test {
namespace {

class TemplateTest : public ContentTest {
protected:
    // The base constructor has already created the templates folder, so the file can be written
    // here. The root's Door refers to the hinge, and the hinge's Holder refers back to that Door,
    // so neither object can have its references settled before the other exists.
    TemplateTest() {
        writeTemplate("cabinet", R"({"objects": [
            {"id": "root", "name": "Cabinet", "components": [
                {"type": "Door", "openAngle": 30, "hinge": "#hinge", "owner": "#root"}]},
            {"id": "hinge", "name": "Hinge", "parent": "root", "transform": {"position": [0, 1, 0]},
             "components": [{"type": "Holder", "door": "#root:Door"}]}
        ]})");
    }
};

TEST_F(TemplateTest, a_scene_instance_takes_overrides_and_keeps_references_inside_the_copy) {
    // An override key is a child path, a colon and a component type. An empty path means the
    // template's root, so the first key changes the root's Door; a key without a colon changes the
    // child object itself, here its tag. The right instance has no overrides and serves as the
    // control.
    writeScene("Shop", R"({"objects": [
        {"id": "left", "template": "cabinet", "name": "Left", "transform": {"position": [-5, 0, 0]},
         "overrides": {":Door": {"openAngle": 60}, "Hinge": {"tag": "Usable"}}},
        {"id": "right", "template": "cabinet", "name": "Right"},
        {"name": "Watcher", "components": [{"type": "Holder", "door": "#right:Door"}]}
    ]})");
    ASSERT_TRUE(load("Shop"));
    GameObject* left = world.find("Left");
    GameObject* right = world.find("Right");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    Door* leftDoor = left->get<Door>();
    EXPECT_FLOAT_EQ(leftDoor->openAngle, 60.0f);
    EXPECT_FLOAT_EQ(right->get<Door>()->openAngle, 30.0f);
    EXPECT_EQ(leftDoor->hinge.get(), left->transform().findChild("Hinge"));
    EXPECT_EQ(leftDoor->owner.get(), left);
    // Follows the reference from the child back to the root. It must reach the left copy's own
    // Door, which would fail if the handles were copied unchanged from the template.
    EXPECT_EQ(left->transform().findChild("Hinge")->gameObject().get<Holder>()->door.get(), leftDoor);
    EXPECT_EQ(left->transform().findChild("Hinge")->gameObject().tag(), "Usable");
    EXPECT_EQ(right->transform().findChild("Hinge")->gameObject().tag(), "Untagged");
    EXPECT_EQ(world.find("Watcher")->get<Holder>()->door.get(), right->get<Door>());
    // The hinge's local offset is (0, 1, 0), so its world x comes entirely from the instance's own
    // position of -5.
    EXPECT_NEAR(left->transform().findChild("Hinge")->position().x, -5.0f, 1e-5f);
}

TEST_F(TemplateTest, instantiate_at_run_time_copies_fields_and_remaps_internal_references) {
    writeScene("Spawner",
               R"({"objects": [{"name": "Spawner", "components": [{"type": "Door", "spawn": "@cabinet"}]}]})");
    ASSERT_TRUE(load("Spawner"));
    Door* spawner = world.find("Spawner")->get<Door>();
    ASSERT_TRUE(spawner->spawn);
    // Two copies are made from one prototype, so a reference that leaked from one copy to the
    // other would show up in the checks below.
    GameObject& a = world.instantiate(*spawner->spawn.get(), Vec3{1, 0, 0}, Quat{1, 0, 0, 0});
    GameObject& b = world.instantiate(*spawner->spawn.get(), Vec3{2, 0, 0}, Quat{1, 0, 0, 0});
    EXPECT_NE(&a, &b);
    EXPECT_EQ(a.get<Door>()->hinge.get(), a.transform().findChild("Hinge"));
    EXPECT_EQ(b.get<Door>()->owner.get(), &b);
    EXPECT_FLOAT_EQ(b.get<Door>()->openAngle, 30.0f);
    // The template leaves uses at its default, so 0 is the copied value; -1 would mean that awake
    // had not run by the time instantiate returned.
    EXPECT_EQ(a.get<Door>()->awakeSawUses, 0) << "awake ran inside instantiate with copied fields";
    EXPECT_FALSE(a.isPrototype());
    EXPECT_TRUE(spawner->spawn.get()->isPrototype());
    EXPECT_EQ(world.find("Cabinet"), &a) << "prototypes are never found; copies are";
}

TEST_F(TemplateTest, an_instance_override_of_an_unknown_child_or_component_is_an_error) {
    writeScene("Bad1", R"({"objects": [{"template": "cabinet", "overrides": {"Arm:Door": {"openAngle": 1}}}]})");
    // The first scene fails while looking for the child. In the second the child exists but
    // carries only a Holder, so the search for the component fails.
    writeScene("Bad2", R"({"objects": [{"template": "cabinet", "overrides": {"Hinge:Door": {"openAngle": 1}}}]})");
    std::string error;
    EXPECT_FALSE(load("Bad1", &error));
    EXPECT_NE(error.find("no child \"Arm\""), std::string::npos) << error;
    EXPECT_FALSE(load("Bad2", &error));
    EXPECT_NE(error.find("has no Door component"), std::string::npos) << error;
}

TEST_F(TemplateTest, a_broken_template_reports_its_own_file) {
    // The scene that uses this template is itself well formed, so the error must name the
    // template's file and give a pointer within it, not the place in the scene where it was used.
    writeTemplate("broken", R"({"objects": [{"components": [{"type": "Door", "uses": "many"}]}]})");
    writeScene("UsesBroken", R"({"objects": [{"template": "broken"}]})");
    std::string error;
    EXPECT_FALSE(load("UsesBroken", &error));
    EXPECT_NE(error.find("broken.json"), std::string::npos) << error;
    EXPECT_NE(error.find("/objects/0/components/0/uses"), std::string::npos) << error;
}

TEST_F(ContentTest, messages_and_operations_registered_by_reflection_reach_the_component) {
    writeScene("Msg", R"({"objects": [{"id": "p", "name": "P"}, {"name": "C", "parent": "p",
        "components": [{"type": "Door"}]}]})");
    ASSERT_TRUE(load("Msg"));
    GameObject* child = world.find("P/C");
    // The message carries an object as its argument, although PickUpItem is registered without a
    // parameter.
    world.sendMessageUpwards(*child, "PickUpItem", Handle<GameObject>(world.find("P")));
    EXPECT_EQ(child->get<Door>()->uses, 1) << "a handler without a parameter still receives the message";
    EXPECT_TRUE(world.callOperation(*child, "Door", "Lock"));
    EXPECT_TRUE(child->get<Door>()->locked);
    // An operation name that was not registered gives false, so a caller can detect a misspelt
    // name in data.
    EXPECT_FALSE(world.callOperation(*child, "Door", "Explode"));
    // Reads the field through its registered name. The scene does not set the label, so the text
    // is the default from the member initialiser.
    EXPECT_EQ(child->get<Door>()->type().field("label")->text(*child->get<Door>()), "door");
}

} // namespace
} // namespace platform::test

namespace platform::test {
namespace {

struct Crate : Behaviour {
    float mass = 1.0f;
    // An empty string means the values are accepted; any other text is the reason for refusal.
    // Testing for mass > 0 also refuses a value that is not a number, since that comparison is
    // false.
    std::string validate() const { return mass > 0.0f ? std::string{} : "mass must be above 0"; }
    static void reflect(TypeBuilder<Crate>& t) { t.field("mass", &Crate::mass); }
};

TEST_F(ContentTest, a_component_that_rejects_its_values_refuses_the_scene_naming_the_object) {
    // Registered in this test only, and before the load, since an unknown type would stop the
    // scene with a different error.
    registerType<Crate>(types, "Crate");
    writeScene("Crates", R"({"objects": [{"name": "Good", "components": [{"type": "Crate", "mass": 2}]},
        {"name": "Weightless", "components": [{"type": "Crate", "mass": 0}]}]})");
    std::string error;
    EXPECT_FALSE(load("Crates", &error));
    EXPECT_NE(error.find("Crates.json"), std::string::npos) << error;
    EXPECT_NE(error.find("object \"Weightless\", Crate: mass must be above 0"), std::string::npos) << error;
    // The first crate is valid, so its absence shows that one rejected component refuses the whole
    // scene.
    EXPECT_EQ(world.find("Good"), nullptr);
}

TEST_F(ContentTest, scene_settings_reach_the_world_for_the_systems) {
    writeScene("Nav", R"({"settings": {"navigation": {"agentRadius": 0.4}}, "objects": []})");
    ASSERT_TRUE(load("Nav"));
    // The settings are reached through a pointer, so it is checked before the next line
    // dereferences it.
    ASSERT_NE(world.sceneSettings(), nullptr);
    EXPECT_FLOAT_EQ((*world.sceneSettings())["navigation"]["agentRadius"].get<float>(), 0.4f);
}

} // namespace
} // namespace platform::test
