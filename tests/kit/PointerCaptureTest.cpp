// Who owns the mouse pointer in a level: the player's InputMapper wants the view to capture it while
// it reads input, and the in-game menu frees it while shown.

#include "PlayerRigFixture.hpp"

#include "kit/InGameMenu.hpp"

namespace kit_test {
namespace {

class PointerCapture : public PlayerRigFixture {};

// Disabling the mapper or deactivating its object takes effect at once; no step runs between the
// change and the check.
TEST_F(PointerCapture, is_wanted_exactly_while_the_players_input_mapper_is_enabled) {
    ASSERT_FALSE(inputSystem.pointerCaptureWanted()) << "no player, no capture";
    makePlayer();
    steps(1);
    EXPECT_TRUE(inputSystem.pointerCaptureWanted());
    mapper->setEnabled(false);
    EXPECT_FALSE(inputSystem.pointerCaptureWanted());
    mapper->setEnabled(true);
    EXPECT_TRUE(inputSystem.pointerCaptureWanted());
    player->setActive(false);
    EXPECT_FALSE(inputSystem.pointerCaptureWanted());
}

// Adding the menu already shows it and frees the pointer. Both resume and disabling the component
// hide it, and either must hand the pointer back.
TEST_F(PointerCapture, the_in_game_menu_frees_the_pointer_while_shown_and_gives_it_back_on_resume) {
    makePlayer();
    steps(1);
    kit::InGameMenu& menu = world.createObject("Menu").add<kit::InGameMenu>();
    EXPECT_FALSE(inputSystem.pointerCaptureWanted()) << "shown";
    menu.resume();
    EXPECT_TRUE(inputSystem.pointerCaptureWanted()) << "hidden, the player reads input again";
    menu.setEnabled(true);
    EXPECT_FALSE(inputSystem.pointerCaptureWanted());
    // A few frames run with the menu open to show that nothing in the player's update captures the
    // pointer again.
    steps(3);
    EXPECT_FALSE(inputSystem.pointerCaptureWanted()) << "stays free while the menu shows";
    menu.setEnabled(false);
    EXPECT_TRUE(inputSystem.pointerCaptureWanted());
}

// Closing the menu does not force a capture: with the mapper disabled in the meantime nobody wants
// the pointer, so it stays free.
TEST_F(PointerCapture, the_in_game_menu_leaves_the_pointer_free_when_it_closes_without_a_player_reading_input) {
    makePlayer();
    steps(1);
    kit::InGameMenu& menu = world.createObject("Menu").add<kit::InGameMenu>();
    mapper->setEnabled(false);
    menu.resume();
    EXPECT_FALSE(inputSystem.pointerCaptureWanted());
}

} // namespace
} // namespace kit_test
