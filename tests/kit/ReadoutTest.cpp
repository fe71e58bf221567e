// The head-up read-outs: numbers rounded halves-to-even, colours by the player's state, the
// ammunition text, and the layout that follows the screen.

#include "WeaponRigFixture.hpp"

#include "kit/AmmoReadout.hpp"
#include "kit/HealthReadout.hpp"
#include "kit/HungerReadout.hpp"
#include "kit/ThirstReadout.hpp"

#include "platform/ui/ScreenText.hpp"

#include <gmock/gmock.h>

namespace kit::test {
namespace {

// The name becomes part of the test's name, so it may hold only letters, digits and underscores;
// shown is the number without its "Health: " label.
struct RoundCase {
    const char* name;
    float value;
    const char* shown;
};

class ReadoutRounding : public ::testing::TestWithParam<RoundCase> {};

// Setting shownNumber alone does not change the text; the read-out writes it during the next step.
TEST_P(ReadoutRounding, shows_the_nearest_integer_with_halves_to_the_even_neighbour) {
    WeaponRig rig(0, {});
    HealthReadout& health = rig.world.createObject("Health").add<HealthReadout>();
    health.shownNumber = GetParam().value;
    rig.step();
    ASSERT_NE(health.screenText(), nullptr);
    EXPECT_EQ(health.screenText()->text, std::string("Health: ") + GetParam().shown);
}

// The halves are exact in binary, so these are true ties: 24.5 goes to 24 and 25.5 to 26. Minus a
// half must read "0", without a minus sign.
INSTANTIATE_TEST_SUITE_P(HealthReadout, ReadoutRounding,
                         ::testing::Values(RoundCase{"half_above_even_goes_down", 24.5F, "24"},
                                           RoundCase{"half_above_odd_goes_up", 25.5F, "26"},
                                           RoundCase{"below_a_half_goes_down", 99.4F, "99"},
                                           RoundCase{"above_a_half_goes_up", 99.6F, "100"},
                                           RoundCase{"negative_half_goes_to_zero", -0.5F, "0"},
                                           RoundCase{"negative_one_and_a_half_goes_to_minus_two", -1.5F, "-2"}),
                         [](const auto& info) { return std::string(info.param.name); });

// 2.5 falls to 2 and 3.5 rises to 4, which rounding halves always up or always down could not both
// give.
TEST(HungerAndThirstReadouts, show_their_numbers_rounded_the_same_way) {
    WeaponRig rig(0, {});
    HungerReadout& hunger = rig.world.createObject("Hunger").add<HungerReadout>();
    ThirstReadout& thirst = rig.world.createObject("Thirst").add<ThirstReadout>();
    hunger.shownNumber = 2.5F;
    thirst.shownNumber = 3.5F;
    rig.step();
    EXPECT_EQ(hunger.screenText()->text, "Hunger: 2");
    EXPECT_EQ(thirst.screenText()->text, "Thirst: 4");
}

// One points value is given to both colour functions, with the colour expected from each.
struct ColourCase {
    float points;
    platform::Color health;
    platform::Color vital;
};

// The scales run in opposite directions, as low health is bad but high hunger or thirst is. Health
// is red up to and including 25, yellow up to and including 40, then the text's own colour; hunger
// and thirst keep their own colour up to 65, are yellow up to 85 and red above. The own colour
// differs from both warnings so that a wrong branch shows.
TEST(ReadoutColours, follow_the_thresholds_of_health_and_of_hunger_and_thirst) {
    const platform::Color own{0.2F, 0.4F, 0.6F, 1.0F};
    const platform::Color red = platform::Color::red();
    const platform::Color yellow = platform::Color::yellow();
    for (const ColourCase& c :
         {ColourCase{25.0F, red, own}, ColourCase{25.5F, yellow, own}, ColourCase{40.0F, yellow, own},
          ColourCase{41.0F, own, own}, ColourCase{65.0F, own, own}, ColourCase{65.5F, own, yellow},
          ColourCase{85.0F, own, yellow}, ColourCase{85.5F, own, red}}) {
        SCOPED_TRACE(c.points);
        EXPECT_EQ(healthTextColor(c.points, own), c.health);
        EXPECT_EQ(vitalTextColor(c.points, own), c.vital);
    }
}

TEST(HealthReadout, the_player_colours_its_text_as_health_drops) {
    WeaponRig rig(0, {});
    platform::GameObject& prototype = rig.world.createObject("HealthGui");
    HealthReadout& own = prototype.add<HealthReadout>();
    own.textColor = platform::Color::green();
    rig.player.healthGuiObj = platform::TemplateRef{"health", &prototype};
    rig.step();
    HealthReadout* shown = rig.player.healthReadout();
    ASSERT_NE(shown, nullptr);
    // The player shows a copy made from the template, never the template itself, and the green set
    // on the template is the copy's normal colour.
    ASSERT_NE(shown, &own);
    EXPECT_EQ(shown->screenText()->text, "Health: 100");
    EXPECT_EQ(shown->screenText()->color, platform::Color::green());

    // Health goes 100 - 60 = 40, still yellow, then 40 - 15.5 = 24.5, which is red and reads 24 by
    // the tie rule. Healing by 500 stops at 200 and brings the green back.
    rig.player.ApplyDamage(60.0F, nullptr, false);
    rig.step();
    EXPECT_EQ(shown->screenText()->text, "Health: 40");
    EXPECT_EQ(shown->screenText()->color, platform::Color::yellow());
    rig.player.ApplyDamage(15.5F, nullptr, false);
    rig.step();
    EXPECT_EQ(shown->screenText()->text, "Health: 24");
    EXPECT_EQ(shown->screenText()->color, platform::Color::red());
    rig.player.HealPlayer(500.0F, false);
    rig.step();
    EXPECT_EQ(shown->screenText()->text, "Health: 200");
    EXPECT_EQ(shown->screenText()->color, platform::Color::green());
}

TEST(HealthReadout, sizes_and_places_itself_from_the_screen) {
    WeaponRig rig(0, {});
    HealthReadout& health = rig.world.createObject("Health").add<HealthReadout>();
    health.fontScale = 0.0625F;
    health.horizontalOffset = 0.1F;
    health.verticalOffset = 0.2F;
    // The font follows the screen's height: 392 * 0.0625 = 24.5 becomes 24, and 408 * 0.0625 =
    // 25.5 becomes 26, so sizes use the same tie rule as the numbers. Offsets are fractions of the
    // screen: 1000 * 0.1 = 100 across and 392 * 0.2 = 78.4 down.
    rig.ui.setScreen({1000, 392, 1.0F});
    rig.step();
    EXPECT_EQ(health.screenText()->fontSize, 24);
    EXPECT_FLOAT_EQ(health.screenText()->pixelOffset.x, 100.0F);
    EXPECT_FLOAT_EQ(health.screenText()->pixelOffset.y, 78.4F);
    rig.ui.setScreen({1000, 408, 1.0F});
    rig.step();
    EXPECT_EQ(health.screenText()->fontSize, 26);
}

TEST(AmmoReadout, shows_the_magazine_and_the_reserve_of_the_weapon_in_hand) {
    WeaponRig rig(2, {1, 2});
    platform::GameObject& prototype = rig.world.createObject("AmmoGui");
    prototype.add<AmmoReadout>();
    rig.inventory.ammoReadoutTemplate = platform::TemplateRef{"ammo", &prototype};
    rig.weapons[1]->bulletsLeft = 12;
    rig.weapons[1]->ammo = 90;
    rig.weapons[2]->doReload = false;
    rig.weapons[2]->ammo = 3;
    rig.inventory.switchTime = 0.0F;
    rig.step(2);
    AmmoReadout* readout = rig.inventory.ammoReadout();
    ASSERT_NE(readout, nullptr);
    ASSERT_NE(readout->gameObject().get<platform::ScreenText>(), nullptr);
    EXPECT_EQ(readout->screenText()->text, "12 / 90");

    rig.inventory.selectWeapon(2);
    rig.step(3);
    // With doReload off the weapon has no magazine to show, so the text is the reserve alone.
    EXPECT_EQ(readout->screenText()->text, "3");
    EXPECT_FLOAT_EQ(readout->horizontalOffset, readout->configuredHorizontalOffset);

    // A melee weapon moves the read-out off the screen; a gun brings it back.
    rig.weapons[1]->meleeSwingDelay = 0.3F;
    // Weapon 1 was shown as a gun above; its swing delay of 0.3 now makes it count as melee. Both
    // offsets then become 5.0, and the configured values have to survive so that weapon 2 can
    // restore them.
    rig.inventory.selectWeapon(1);
    rig.step(3);
    EXPECT_FLOAT_EQ(readout->horizontalOffset, 5.0F);
    EXPECT_FLOAT_EQ(readout->verticalOffset, 5.0F);
    rig.inventory.selectWeapon(2);
    rig.step(3);
    EXPECT_FLOAT_EQ(readout->verticalOffset, readout->configuredVerticalOffset);
}

// The flag is applied to the ScreenText during a step, and the component is switched off rather
// than removed, so it can be turned on again.
TEST(AmmoReadout, a_disabled_text_is_not_drawn) {
    WeaponRig rig(0, {});
    AmmoReadout& readout = rig.world.createObject("Ammo").add<AmmoReadout>();
    readout.textEnabled = false;
    rig.step();
    EXPECT_FALSE(readout.screenText()->enabled());
    readout.textEnabled = true;
    rig.step();
    EXPECT_TRUE(readout.screenText()->enabled());
}

} // namespace
} // namespace kit::test
