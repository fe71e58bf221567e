// Every input has one automation name, the names find their inputs again, and docs/controls.md
// lists each of them.

#include "InputTestSupport.hpp"

#include <fstream>
#include <set>
#include <sstream>

namespace platform::input_test {
namespace {

// Walks the enum by index from 0 up to kInputButtonCount, which relies on the values being
// contiguous. The set's insert fails on a repeated name, and findInput has to lead back to the
// same button.
TEST(InputNames, every_input_has_a_distinct_name_that_finds_it_again) {
    std::set<std::string> seen;
    for (std::size_t i = 0; i < kInputButtonCount; ++i) {
        const auto b = static_cast<InputButton>(i);
        const std::string name(inputName(b));
        EXPECT_FALSE(name.empty()) << i;
        EXPECT_TRUE(seen.insert(name).second) << name;
        EXPECT_EQ(findInput(name), b) << name;
    }
    EXPECT_EQ(findInput("teleport"), std::nullopt);
}

// Slots count from one. The numbers just outside, 0 and 10, give nullopt and not a neighbouring
// button.
TEST(InputNames, weapon_slots_one_to_nine_have_their_buttons) {
    EXPECT_EQ(weaponButton(1), InputButton::weapon1);
    EXPECT_EQ(weaponButton(9), InputButton::weapon9);
    EXPECT_EQ(weaponButton(0), std::nullopt);
    EXPECT_EQ(weaponButton(10), std::nullopt);
}

TEST(InputNames, the_controls_document_lists_every_name) {
    std::ifstream file(std::string(ESCAPADE_SOURCE_DIR) + "/docs/controls.md");
    // Without the file each name would fail in turn, so the test stops here.
    ASSERT_TRUE(file.good());
    std::stringstream text;
    text << file.rdbuf();
    for (std::size_t i = 0; i < kInputButtonCount; ++i) {
        // Looks for a whole table cell, backticks and bars included, so a name mentioned in prose
        // or contained in a longer name does not count as listed.
        const std::string cell = "| `" + std::string(inputName(static_cast<InputButton>(i))) + "` |";
        EXPECT_NE(text.str().find(cell), std::string::npos) << cell;
    }
}

// The string overloads return whether the name was known. The second half releases one button and
// starts holding another before the same frame, and both edges appear in it.
TEST(InputNames, the_script_device_presses_by_name_and_refuses_unknown_names) {
    InputWorld w;
    EXPECT_TRUE(w.script.press("lean-left"));
    EXPECT_FALSE(w.script.press("lean-up"));
    w.frame();
    EXPECT_TRUE(w.state().pressed(InputButton::leanLeft));
    EXPECT_TRUE(w.script.hold("bullet-time", 0.1f));
    EXPECT_TRUE(w.script.release("lean-left"));
    w.frame();
    EXPECT_TRUE(w.state().released(InputButton::leanLeft));
    EXPECT_TRUE(w.state().pressed(InputButton::bulletTime));
}

} // namespace
} // namespace platform::input_test
