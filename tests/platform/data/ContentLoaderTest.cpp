/*
 * Drives scene loading from JSON text to live objects, and from bad input to an error message. The
 * good cases check values, hierarchy, references and the moment awake runs. The table of bad
 * scenes checks that each failure names the file, the place and the expectation, and adds no
 * object to the world. The last tests go through the scene manager and through very deep nesting,
 * where a failure must leave the running scene alone or end as an ordinary error.
 */
#include "ContentFixture.hpp"

#include <gmock/gmock.h>

namespace platform::test {
namespace {

using ::testing::HasSubstr;

TEST_F(ContentTest, loads_objects_with_hierarchy_transform_and_fields) {
    // The text covers the different spellings of a value: a colour by name, a mask as a list of
    // layer numbers, an enumeration as its number and a reference as # followed by an id. Ids are
    // separate from names: the references use ids, while world.find below uses names.
    writeScene("Room", R"({"objects": [
        {"id": "room", "name": "Room", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]}},
        {"id": "hinge", "name": "Hinge", "parent": "room", "layer": 13, "tag": "Usable",
         "transform": {"position": [0, 0, 2]}},
        {"id": "door", "name": "Door", "parent": "room", "components": [
            {"type": "Door", "openAngle": 45.5, "uses": 3, "locked": true, "label": "front",
             "axis": [1, 0, 0], "tint": "red", "mask": [0, 10, 11], "hinge": "#hinge",
             "owner": "#room", "neighbours": ["#room", "#hinge"], "swing": 1}]}
    ]})");
    ASSERT_TRUE(load("Room"));
    GameObject* door = world.find("Door");
    ASSERT_NE(door, nullptr);
    Door* d = door->get<Door>();
    ASSERT_NE(d, nullptr);
    EXPECT_FLOAT_EQ(d->openAngle, 45.5f);
    EXPECT_EQ(d->uses, 3);
    EXPECT_EQ(d->awakeSawUses, 3) << "awake sees the loaded values";
    EXPECT_TRUE(d->locked);
    EXPECT_EQ(d->label, "front");
    EXPECT_EQ(d->tint, Color::red());
    // Each listed layer sets one bit, so 0, 10 and 11 give 1 + 1024 + 2048 = 3073.
    EXPECT_EQ(d->mask.bits, (1u << 0) | (1u << 10) | (1u << 11));
    GameObject* hinge = world.find("Room/Hinge");
    ASSERT_NE(hinge, nullptr);
    // The field is a Transform handle, so the plain reference to the object resolves to that
    // object's transform. The owner field has the same kind of text but gets the object itself.
    EXPECT_EQ(d->hinge.get(), &hinge->transform());
    EXPECT_EQ(d->owner.get(), world.find("Room"));
    ASSERT_EQ(d->neighbours.size(), 2u);
    EXPECT_EQ(d->neighbours[1].get(), hinge);
    EXPECT_EQ(d->swing, Swing::outward);
    EXPECT_EQ(hinge->layer(), 13);
    EXPECT_EQ(hinge->tag(), "Usable");
    // Local pose under a parent turned 90 degrees about up: +Z becomes +X.
    const Vec3 p = hinge->transform().position();
    // The local offset (0, 0, 2) turns into (2, 0, 0) and is added to the room's position (1, 2,
    // 3), giving (3, 2, 3).
    EXPECT_NEAR(p.x, 3.0f, 1e-4f);
    EXPECT_NEAR(p.y, 2.0f, 1e-4f);
    EXPECT_NEAR(p.z, 3.0f, 1e-4f);
}

// The first object points at the second, which does not exist yet when the file is read from top
// to bottom. References can therefore be resolved only after the objects and their components have
// been created. The part after the colon picks the component type.
TEST_F(ContentTest, references_resolve_to_objects_declared_later_and_to_components_by_type) {
    writeScene("Refs", R"({"objects": [
        {"id": "a", "name": "A", "components": [{"type": "Holder", "door": "#b:Door"}]},
        {"id": "b", "name": "B", "components": [{"type": "Door"}]}
    ]})");
    ASSERT_TRUE(load("Refs"));
    EXPECT_EQ(world.find("A")->get<Holder>()->door.get(), world.find("B")->get<Door>());
}

TEST_F(ContentTest, creation_hooks_wait_until_the_whole_scene_is_filled_in) {
    writeScene("Late", R"({"objects": [
        {"id": "a", "name": "A", "components": [{"type": "Door", "uses": 7}]},
        {"id": "b", "name": "B", "active": false, "components": [{"type": "Door"}]}
    ]})");
    ASSERT_TRUE(load("Late"));
    // A hook that ran before the fields were filled would have recorded 0, and one that never ran
    // would have left -1.
    EXPECT_EQ(world.find("A")->get<Door>()->awakeSawUses, 7);
    EXPECT_EQ(world.find("B"), nullptr) << "inactive objects are not found";
}

// One bad scene and what its error must contain. The pointer is the JSON path of the offending
// value. It is empty for text that fails to parse, where there is no path to report; an empty
// substring matches any message, so the line and column in the message do the checking there.
struct BadScene {
    const char* name;
    const char* json;
    const char* pointer;
    const char* message;
};

// Adds the parameter to the existing fixture, so each row gets a fresh folder, world and library.
class ContentErrorTest : public ContentTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(ContentErrorTest, reports_file_pointer_and_expectation_and_loads_nothing) {
    const BadScene& c = GetParam();
    writeScene("Bad", c.json);
    // Counted before the load rather than assumed to be zero, so the check below holds whatever a
    // new world contains.
    const std::size_t before = world.allObjects().size();
    std::string error;
    EXPECT_FALSE(load("Bad", &error));
    EXPECT_THAT(error, HasSubstr("Bad.json"));
    EXPECT_THAT(error, HasSubstr(c.pointer));
    EXPECT_THAT(error, HasSubstr(c.message));
    EXPECT_EQ(world.allObjects().size(), before) << "a bad scene never half-loads";
}

// Number limits fail at two stages. 1e400 is beyond a double, so parsing stops with a line and
// column; column 24 is where the number starts, counted from 1. 1e39 fits a double but not a
// float, whose limit is about 3.4e38, so it is refused when the value is converted and the error
// has a pointer. Likewise 3000000000 is a valid JSON number but exceeds 2147483647. In the cycle
// row either object could be blamed; the expected pointer fixes it to the second.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentErrorTest,
    ::testing::Values(
        BadScene{"unknown_type", R"({"objects": [{"id": "a"}, {"id": "b", "components": [{"type": "Nope"}]}]})",
                 "/objects/1/components/0/type", "unknown component type \"Nope\""},
        BadScene{"unknown_field", R"({"objects": [{"components": [{"type": "Door", "speed": 1}]}]})",
                 "/objects/0/components/0/speed", "unknown field \"speed\" of Door"},
        BadScene{"wrong_type", R"({"objects": [{"components": [{"type": "Door", "openAngle": "wide"}]}]})",
                 "/objects/0/components/0/openAngle", "expected a number, got a string"},
        BadScene{"fraction_for_int", R"({"objects": [{"components": [{"type": "Door", "uses": 1.5}]}]})",
                 "/objects/0/components/0/uses", "expected a whole number"},
        BadScene{"int_beyond_range", R"({"objects": [{"components": [{"type": "Door", "uses": 3000000000}]}]})",
                 "/objects/0/components/0/uses",
                 "expected a whole number from -2147483648 to 2147483647, got 3000000000"},
        BadScene{"fraction_for_enum", R"({"objects": [{"components": [{"type": "Door", "swing": 0.5}]}]})",
                 "/objects/0/components/0/swing", "expected a whole number (enumeration), got 0.5"},
        BadScene{"number_for_bool", R"({"objects": [{"components": [{"type": "Door", "locked": 1}]}]})",
                 "/objects/0/components/0/locked", "expected true or false, got a number"},
        BadScene{"number_for_string", R"({"objects": [{"components": [{"type": "Door", "label": 7}]}]})",
                 "/objects/0/components/0/label", "expected a string, got a number"},
        BadScene{"string_for_array", R"({"objects": [{"components": [{"type": "Door", "neighbours": "#a"}]}]})",
                 "/objects/0/components/0/neighbours",
                 "expected an array of an object reference \"#id\", got a string"},
        BadScene{"bad_array_entry",
                 R"({"objects": [{"id": "a", "components": [{"type": "Door", "neighbours": ["#a", 5]}]}]})",
                 "/objects/0/components/0/neighbours/1", "expected a reference \"#id\""},
        BadScene{"typed_object_reference",
                 R"({"objects": [{"id": "a", "components": [{"type": "Door", "owner": "#a:Door"}]}]})",
                 "/objects/0/components/0/owner", "an object reference names no component type"},
        BadScene{"reference_to_unknown_type",
                 R"({"objects": [{"id": "a", "components": [{"type": "Holder", "door": "#a:Nope"}]}]})",
                 "/objects/0/components/0/door", "unknown component type \"Nope\""},
        BadScene{"reference_to_absent_type",
                 R"({"objects": [{"id": "a", "components": [{"type": "Holder", "door": "#a:Door"}]}]})",
                 "/objects/0/components/0/door", "has no Door component"},
        BadScene{"short_vector", R"({"objects": [{"components": [{"type": "Door", "axis": [1, 2]}]}]})",
                 "/objects/0/components/0/axis", "expected an array of 3"},
        BadScene{"dangling_reference", R"({"objects": [{"components": [{"type": "Door", "owner": "#ghost"}]}]})",
                 "/objects/0/components/0/owner", "dangling reference \"#ghost\""},
        BadScene{"dangling_child", R"({"objects": [{"id": "a", "components": [{"type": "Door", "hinge": "#a/Arm"}]}]})",
                 "/objects/0/components/0/hinge", "no child \"Arm\""},
        BadScene{"missing_component", R"({"objects": [{"id": "a", "components": [{"type": "Holder", "door": "#a"}]}]})",
                 "/objects/0/components/0/door", "has no matching component"},
        BadScene{"missing_template", R"({"objects": [{"template": "nothing"}]})", "/objects/0/template",
                 "template \"nothing\" could not be loaded"},
        BadScene{"duplicate_id", R"({"objects": [{"id": "a"}, {"id": "a"}]})", "/objects/1/id", "duplicate id \"a\""},
        BadScene{"parent_cycle", R"({"objects": [{"id": "a", "parent": "b"}, {"id": "b", "parent": "a"}]})",
                 "/objects/1/parent", "cycle"},
        BadScene{"bad_layer", R"({"objects": [{"layer": 40}]})", "/objects/0/layer", "from 0 to 31"},
        BadScene{"unknown_object_key", R"({"objects": [{"nmae": "x"}]})", "/objects/0/nmae", "unknown key"},
        BadScene{"not_json", R"({"objects": [)", "", "line 1, column"},
        BadScene{"number_beyond_double", R"({"objects": [{"layer": 1e400}]})", "",
                 "line 1, column 24: the number 1e400"},
        BadScene{"position_beyond_float", R"({"objects": [{"transform": {"position": [1e39, 0, 0]}}]})",
                 "/objects/0/transform/position/0", "expected a number from"},
        BadScene{"field_beyond_float", R"({"objects": [{"components": [{"type": "Door", "openAngle": -1e39}]}]})",
                 "/objects/0/components/0/openAngle", "expected a number from"},
        BadScene{"template_path", R"({"objects": [{"template": "../scenes/Bad"}]})", "/objects/0/template",
                 "\"../scenes/Bad\" is a path"},
        BadScene{"template_reference_path", R"({"objects": [{"components": [{"type": "Door", "spawn": "@/etc/x"}]}]})",
                 "/objects/0/components/0/spawn", "\"/etc/x\" is a path"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContentTest, a_failed_load_through_the_scene_manager_keeps_the_running_scene) {
    writeScene("Good", R"({"objects": [{"name": "Keeper"}]})");
    writeScene("Broken", R"({"objects": [{"components": [{"type": "Nope"}]}]})");
    writeScene("Huge", R"({"objects": [{"name": "Huge", "transform": {"position": [1e400, 0, 0]}}]})");
    // The manager needs the scene names and the loader before the first loadSceneNow. The bad
    // scenes are listed too, so they fail because of their content and not because their names are
    // unknown.
    world.scenes().setExtraScenes({"Good", "Broken", "Huge"});
    world.scenes().setLoader(library.sceneLoader());
    ASSERT_TRUE(world.loadSceneNow("Good"));
    // The two scenes fail at different stages: Broken parses but names an unknown component type,
    // while the number in Huge cannot be parsed at all. Both must leave the object and the active
    // scene name of Good in place.
    for (const char* bad : {"Broken", "Huge"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(world.loadSceneNow(bad));
        EXPECT_NE(world.find("Keeper"), nullptr);
        EXPECT_EQ(world.scenes().activeSceneName(), "Good");
    }
}

// Nesting this deep would overflow the stack in the recursive copy of a scene's settings block.
std::string nested(const std::string& before, int depth, const std::string& after) {
    // Wraps the number 1 in the given count of objects. A depth of 2 produces {"a": {"a": 1}}
    // between the two outer pieces.
    std::string text = before;
    for (int i = 0; i < depth; ++i) {
        text += R"({"a": )";
    }
    text += "1";
    // One closing brace for each object opened in the loop; the caller's last argument closes
    // whatever its first argument opened.
    text.append(static_cast<std::size_t>(depth), '}');
    return text + after;
}

TEST_F(ContentTest, nesting_deeper_than_the_limit_is_an_ordinary_error) {
    // The deep value is placed once in the settings block and once inside an object entry, so the
    // limit is shown to cover the whole document. Both errors carry a line and column, as other
    // parse errors do.
    const std::string deepSettings = nested(R"({"objects": [], "settings": )", 100000, "}");
    const std::string deepObject = nested(R"({"objects": [{"comment": )", 100000, "}]}");
    for (const std::string* text : {&deepSettings, &deepObject}) {
        writeScene("Deep", *text);
        // Both texts are written under the same scene name, so each gets a new library and nothing
        // held from the first can answer for the second.
        ContentLibrary fresh(root, types);
        std::vector<GameObject*> roots;
        ContentError error;
        EXPECT_FALSE(fresh.loadScene(world, "Deep", roots, error));
        EXPECT_THAT(error.text(), HasSubstr("Deep.json: line 1, column"));
        EXPECT_THAT(error.text(), HasSubstr("nested deeper than 64 levels"));
    }
    // The outer object adds one level to the 60 nested ones, which makes 61 and stays under the
    // limit of 64.
    writeScene("Shallow", nested(R"({"objects": [], "settings": )", 60, "}"));
    EXPECT_TRUE(load("Shallow")) << "the limit leaves room for any real scene";
}

} // namespace
} // namespace platform::test
