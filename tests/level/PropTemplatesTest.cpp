// Every prop template loads with the game's models and carries the behaviour its maps rely on.

#include "InteractablesFixture.hpp"

#include <gmock/gmock.h>

#include <filesystem>

namespace interactables_test {
namespace {

struct TemplateCase {
    const char* name;
    /// A component type the template's root must carry.
    const char* rootType;
};

constexpr TemplateCase kTemplates[] = {
    {"barrel", "ExplosiveObject"},
    {"gascan", "ExplosiveObject"},
    {"crate", "BreakableObject"},
    {"bottles", "BreakableObject"},
    {"commode", "BoxCollider"},
    {"bedsidetable", "BoxCollider"},
    {"bedsidetable2", "BoxCollider"},
    {"cabinet", "BoxCollider"},
    {"wardrobe", "BoxCollider"},
    {"bookshelf", "Animation"},
    {"fridge", "BoxCollider"},
    {"door", "opendoor"},
    {"doorLocked", "opendoor"},
    {"mysterybox", "Ammopickupmore"},
    {"bottleStand", "selectweap"},
    {"knifeStand", "selectweap"},
    {"cashstand", "selectweap"},
    {"football", "ExplosiveObject"},
    {"footballPlaced", "SphereCollider"},
    {"kickzone", "detectsoccer"},
    {"goal", "BoxCollider"},
    {"landmine", "Landmine"},
    {"fallingApple", "FallingApple"},
};

class PropTemplatesTest : public PropsTest, public testing::WithParamInterface<TemplateCase> {};

// Matches on the exact, case-sensitive name that typeName() reports, so a derived type counts only
// if it reports the wanted name itself.
bool hasComponent(const GameObject& object, const std::string& type) {
    for (const auto& c : object.components()) {
        if (c->typeName() == type) {
            return true;
        }
    }
    return false;
}

// The component is looked for before the run, so a behaviour that removes itself once it is
// running cannot fail the check. For the barrel row the path becomes "props/barrel".
TEST_P(PropTemplatesTest, LoadsAndCarriesItsBehaviour) {
    GameObject& root = place(std::string("props/") + GetParam().name);
    EXPECT_TRUE(hasComponent(root, GetParam().rootType)) << root.name();
    run(0.1F);
}

// The row's name becomes the test's suffix, so it has to be unique and must not hold spaces or
// dashes, which GoogleTest rejects.
INSTANTIATE_TEST_SUITE_P(Props, PropTemplatesTest, testing::ValuesIn(kTemplates),
                         [](const auto& info) { return std::string(info.param.name); });

// Goes from the folder to the table: a template without a row fails here, while a row without a
// template is not looked at.
TEST(PropTemplatesList, EveryPropTemplateIsInTheTable) {
    for (const auto& entry : std::filesystem::directory_iterator(ESCAPADE_SOURCE_DIR "/content/templates/props")) {
        // stem() drops only the last extension, so a file named "a.b.x" would give "a.b" and need
        // a row of that name.
        const std::string stem = entry.path().stem().string();
        const bool listed = std::any_of(std::begin(kTemplates), std::end(kTemplates),
                                        [&](const TemplateCase& c) { return stem == c.name; });
        EXPECT_TRUE(listed) << stem;
    }
}

} // namespace
} // namespace interactables_test
