/*
 * Checks what a score pop-up does to the stored keys, the weapons' ammunition and its own text
 * when its object becomes active. The tests fill in an inactive object first and activate it last,
 * because activation books the score at once. The results are then read back from RigWorld, which
 * holds the keys, weapons, gold text and camera.
 */
#include "LevelRig.hpp"

#include "level/Score.hpp"
#include "level/Scoreheadshot.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/ui/TextMesh.hpp"

#include <gtest/gtest.h>

namespace {

using level_test::RigWorld;
namespace keys = game::keys;

struct PopupCase {
    const char* name;
    int weaponKey;
    int ammoBefore;
    int ammoAfter;
};

class PopupBooking : public ::testing::TestWithParam<PopupCase> {};

TEST_P(PopupBooking, paysTheGoldAndTheAmmunitionOfThePrimaryWeapon) {
    const PopupCase& c = GetParam();
    RigWorld w;
    w.set(keys::Weapon, c.weaponKey);
    // Gold starts 600 above GoldLevel and both rise by 50, to 750 and 150, so the pop-up has to
    // add to each and not copy one into the other.
    w.set(keys::Gold, 700);
    w.set(keys::GoldLevel, 100);
    for (game::WeaponBehavior* weapon : w.weapons) {
        weapon->ammo = c.ammoBefore;
    }
    platform::GameObject& popup = w.inactive("Popup");
    popup.transform().setPosition({0.0F, 0.0F, 5.0F});
    popup.add<platform::TextMesh>();
    auto& score = popup.add<game::Score>();
    score.score = 50;
    popup.setActive(true);
    EXPECT_EQ(score.weapon, c.weaponKey);
    EXPECT_EQ(w.key(keys::GoldLevel), 150);
    EXPECT_EQ(w.key(keys::Gold), 750) << "the gap to the target stays as it was";
    EXPECT_EQ(popup.get<platform::TextMesh>()->text, "+50");
    EXPECT_EQ(w.goldText.text, "Score: 150") << "refreshed at once";
    // For -3 and 40 there is no weapon to read, so this check is skipped and the loop below
    // expects all weapons unchanged. The test for a negative key must come before the cast, which
    // would turn -3 into a huge index.
    if (c.weaponKey >= 0 && c.weaponKey < static_cast<int>(w.weapons.size())) {
        EXPECT_EQ(w.weapon(static_cast<std::size_t>(c.weaponKey)).ammo, c.ammoAfter);
    }
    for (std::size_t i = 0; i < w.weapons.size(); ++i) {
        if (static_cast<int>(i) != c.weaponKey) {
            EXPECT_EQ(w.weapon(i).ammo, c.ammoBefore) << i;
        }
    }
}

// The gain is 50 with a ceiling of 999: 900 becomes 950, while 980 would reach 1030 and stops at
// 999. Key 0 pays the weapon at index 0 like any other index.
INSTANTIATE_TEST_SUITE_P(
    Cases, PopupBooking,
    ::testing::Values(PopupCase{"below_the_cap", 2, 900, 950}, PopupCase{"capped_at_999", 2, 980, 999},
                      PopupCase{"other_primary", 5, 10, 60}, PopupCase{"no_primary_chosen", 0, 10, 60},
                      PopupCase{"index_past_the_list", 40, 10, 10}, PopupCase{"negative_index", -3, 10, 10}),
    [](const auto& info) { return std::string(info.param.name); });

// The pop-up has no TextMesh here either, so the booking has to get past both a cleared weapon
// slot and a missing text.
TEST(Score, anEmptySlotSkipsTheAmmunitionButBooksTheGold) {
    RigWorld w;
    w.inventory.weaponOrder[2] = {};
    w.set(keys::Weapon, 2);
    platform::GameObject& popup = w.inactive("Popup");
    popup.add<game::Score>().score = 25;
    popup.setActive(true);
    EXPECT_EQ(w.key(keys::GoldLevel), 25);
}

TEST(Score, reactivatingBooksAgainAndThePopUpFacesTheCamera) {
    RigWorld w;
    w.camera.transform().setPosition({0.0F, 0.0F, 0.0F});
    platform::GameObject& popup = w.inactive("Popup");
    popup.transform().setPosition({3.0F, 0.0F, 4.0F});
    popup.add<game::Score>().score = 10;
    popup.setActive(true);
    popup.setActive(false);
    popup.setActive(true);
    EXPECT_EQ(w.key(keys::GoldLevel), 20);
    // From (3, 0, 4) the camera at the origin is 5 units away, so the unit direction towards it is
    // (-3/5, 0, -4/5).
    const platform::Vec3 forward = popup.transform().forward();
    EXPECT_NEAR(forward.x, -0.6F, 1e-4F);
    EXPECT_NEAR(forward.z, -0.8F, 1e-4F);
}

TEST(Scoreheadshot, showsTheHeadshotText) {
    RigWorld w;
    platform::GameObject& popup = w.inactive("Popup");
    popup.add<platform::TextMesh>();
    popup.add<game::Scoreheadshot>().score = 75;
    popup.setActive(true);
    EXPECT_EQ(popup.get<platform::TextMesh>()->text, "HEADSHOT \n +75");
    EXPECT_EQ(w.key(keys::GoldLevel), 75);
    EXPECT_EQ(w.key(keys::Gold), 75);
}

} // namespace
