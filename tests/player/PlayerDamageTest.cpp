// Damage, blocking, Vorna's reactions, death, healing, hunger and thirst on the shipped rig.

#include "PlayerFixture.hpp"

#include "state/ProgressKeys.hpp"

#include "kit/HealthReadout.hpp"
#include "kit/NumberReadout.hpp"
#include "kit/PainOverlay.hpp"
#include "kit/PlayerCameraRig.hpp"

#include "platform/ui/ScreenText.hpp"

#include <gmock/gmock.h>

namespace game::test {
namespace {

using ::testing::FloatNear;

// Each test starts on a freshly loaded rig at full health, 100 points. Tests set fields on the
// player directly and call its methods, so a blow's effect on health can be read at once; only
// effects that unfold over time need the world stepped.
class PlayerDamage : public PlayerFixture {
protected:
    void SetUp() override { load(); }

    /// Makes the weapon in hand a raised shield.
    void raiseShield(float defense, bool meleeOnly = false, bool cancels = true) {
        // Writes to the weapon in hand and the player together, because a block needs both a
        // weapon whose zoom counts as blocking and a player who is zoomed. A start time of -10
        // puts the last swing well in the past, so its recovery doesn't spoil the block even
        // though the test clock has barely started. Call it again after a blow that lowers the
        // shield.
        kit::WeaponLink& w = weapon();
        w.zoomIsBlock = true;
        w.blockDefenseAmt = defense;
        w.onlyBlockMelee = meleeOnly;
        w.hitCancelsBlock = cancels;
        w.blockCoverage = 0.45F;
        w.shootStartTime = -10.0F;
        player->zoomed = true;
    }
    platform::Color healthColour() { return player->healthGuiText->getColor(); }
};

TEST_F(PlayerDamage, the_player_loses_half_of_each_blow_and_the_read_out_changes_colour) {
    struct Case {
        float blow;
        float health;
        platform::Color colour;
    };
    // Taken from the rig rather than written out, so a restyled read-out doesn't break the test.
    const platform::Color own = player->HealthText->textColor;
    // Health carries over from row to row, so the order matters: 100 − 10 = 90, − 49 = 41, − 1 =
    // 40, − 15 = 25. The rows at 41 and 40 pin the yellow threshold from both sides.
    const Case cases[] = {
        {20.0F, 90.0F, own},                      // an NPC hit of 20 costs 10
        {98.0F, 41.0F, own},                      // 41 keeps the read-out's colour
        {2.0F, 40.0F, platform::Color::yellow()}, // 40 is yellow
        {30.0F, 25.0F, platform::Color::red()},   // 25 is red
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        player->ApplyDamage(c.blow, nullptr, false);
        EXPECT_FLOAT_EQ(player->hitPoints, c.health);
        EXPECT_EQ(healthColour(), c.colour);
        EXPECT_FLOAT_EQ(player->HealthText->shownNumber, c.health);
    }
    // 25 of 100 points left fills a quarter of the bar.
    EXPECT_FLOAT_EQ(barFill(), 0.25F);
    EXPECT_TRUE(player->lowlife);
    EXPECT_TRUE(player->gethitbool);
}

TEST_F(PlayerDamage, health_is_shown_rounded_half_to_even) {
    player->hitPoints = 24.5F;
    // A heal of zero leaves health alone and only refreshes the read-out. The two halves together
    // pin the rounding: half up would show 25 for 24.5, and cutting off the fraction would show 25
    // for 25.5.
    player->HealPlayer(0.0F, false);
    EXPECT_EQ(player->HealthText->shownValue(), 24);
    player->hitPoints = 25.5F;
    player->HealPlayer(0.0F, false);
    EXPECT_EQ(player->HealthText->shownValue(), 26);
}

TEST_F(PlayerDamage, a_dead_player_takes_no_more_damage_and_can_be_clamped_to_zero) {
    // Half a point already counts as dead. The blow therefore starts neither the reeling nor a
    // death, yet with showHpUnderZero off the health still ends at exactly zero.
    player->hitPoints = 0.5F;
    player->showHpUnderZero = false;
    player->ApplyDamage(10.0F, nullptr, false);
    EXPECT_FLOAT_EQ(player->hitPoints, 0.0F);
    EXPECT_FALSE(player->gethitbool);
    EXPECT_FALSE(player->died());
}

TEST_F(PlayerDamage, a_raised_shield_blocks_attackers_in_front_only) {
    struct Case {
        const char* attacker;
        bool melee;
        bool meleeOnly;
        float health;
    };
    // An unblocked blow of 50 costs 25, which gives the 75 in the last two rows. A blocked one
    // first shrinks to 10 and then costs 5.
    const Case cases[] = {
        {"InFront", true, false, 95.0F},  // 50 × (1 − 0.8), halved
        {"InFront", false, false, 95.0F}, // a shot is blocked too
        {"InFront", false, true, 75.0F},  // a melee-only block lets a shot through
        {"Behind", true, false, 75.0F},   // a blow from behind is not blocked
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.attacker) + (c.melee ? " melee" : " shot"));
        // The previous row leaves health lowered, block state changed and the shield down, so all
        // three are set up again to keep the rows independent.
        player->hitPoints = 100.0F;
        player->blockState = false;
        raiseShield(0.8F, c.meleeOnly);
        player->ApplyDamage(50.0F, &object(c.attacker), c.melee);
        EXPECT_FLOAT_EQ(player->hitPoints, c.health);
        // The hit knocks the shield down either way.
        EXPECT_FALSE(player->zoomed);
    }
}

TEST_F(PlayerDamage, without_an_attacker_nothing_is_blocked_and_a_kept_shield_clears_the_block) {
    raiseShield(0.8F, false, false);
    // With no attacker there is no direction to compare with the shield, so the blow costs the
    // full 25. The shield stays up because its hitCancelsBlock is off, which lets the second blow
    // be blocked for 5 without raising it again.
    player->ApplyDamage(50.0F, nullptr, true);
    EXPECT_FLOAT_EQ(player->hitPoints, 75.0F);
    EXPECT_TRUE(player->zoomed);
    player->ApplyDamage(50.0F, &object("InFront"), true);
    EXPECT_FLOAT_EQ(player->hitPoints, 70.0F);
    EXPECT_TRUE(player->zoomed);
    EXPECT_FALSE(player->blockState);
}

TEST_F(PlayerDamage, a_block_holds_only_once_the_last_swing_has_recovered) {
    raiseShield(0.8F);
    weapon().fireRate = 1.0F;
    // Must follow raiseShield, which puts the swing ten seconds back. A swing that starts now with
    // a fire rate of one second hasn't recovered, so the blow from the front costs the full 25.
    weapon().shootStartTime = world.clock().time();
    player->ApplyDamage(50.0F, &object("InFront"), true);
    EXPECT_FLOAT_EQ(player->hitPoints, 75.0F);
}

TEST_F(PlayerDamage, the_camera_kick_is_gentle_on_a_block_and_never_past_its_clamp) {
    const platform::Transform& camera = world.findWithTag("MainCamera")->transform();
    auto kickDegrees = [&](float blow, bool blocked) {
        // A blow of 1000 costs 500 unblocked and 100 blocked, so either uses up all the health. It
        // is refilled before each kick because a dead player ignores further blows.
        player->hitPoints = 100.0F;
        player->blockState = false;
        if (blocked) {
            raiseShield(0.8F);
        }
        // A copy of the rotation from before the blow; the camera reference then gives the new
        // one. The world isn't stepped in between, so the angle between the two is the kick alone,
        // without any easing back.
        const platform::Quat before = camera.localRotation();
        player->ApplyDamage(blow, blocked ? &object("InFront") : nullptr, true);
        return glm::degrees(glm::angle(glm::inverse(before) * camera.localRotation()));
    };
    // The random kick turns at most 100° about each of two axes: under 142° in all; a blocked hit
    // goes 2.5 % of the way, any other at most 15 %.
    for (int i = 0; i < 20; ++i) {
        // The bounds come to 21.3° for an open hit and 3.55° for a blocked one. Twenty rounds
        // sample the random kick, since a single draw could stay under a bound by luck.
        EXPECT_LE(kickDegrees(1000.0F, false), 0.15F * 142.0F);
        EXPECT_LE(kickDegrees(1000.0F, true), 0.025F * 142.0F);
    }
    // A lower bound of 7.35°, without which a camera that never moved would pass the checks above.
    EXPECT_GT(kickDegrees(1000.0F, false), 0.15F * 49.0F);
    EXPECT_NEAR(kickDegrees(0.0F, false), 0.0F, 1e-3F);
}

TEST_F(PlayerDamage, a_blow_flashes_the_edges_of_the_view_red_and_the_flash_and_the_kick_ease_out) {
    kit::PainOverlay* pain = player->painOverlay.get();
    ASSERT_NE(pain, nullptr) << "the shipped player makes its pain flash";
    const auto* rig = world.findWithTag("MainCamera")->get<kit::PlayerCameraRig>();
    ASSERT_NE(rig, nullptr);
    EXPECT_FLOAT_EQ(pain->alpha, 0.0F);
    player->ApplyDamage(20.0F, nullptr, false);
    // Saved by value because the next blow raises the same field. No step runs between the two
    // blows, so the first flash hasn't faded when the second adds to it.
    const float first = pain->alpha;
    EXPECT_GT(first, 0.0F);
    EXPECT_GT(rig->kickDegrees(), 0.0F) << "the blow jolts the view";
    player->ApplyDamage(20.0F, nullptr, false);
    EXPECT_GT(pain->alpha, first) << "blows in a row flash stronger";
    EXPECT_LE(pain->alpha, pain->maxAlpha);
    // 150 steps of 0.02 s are three seconds, long enough for both flash and kick to die away. The
    // flash has to be back at zero before the invulnerable check below means anything.
    steps(150);
    EXPECT_FLOAT_EQ(pain->alpha, 0.0F);
    EXPECT_LT(rig->kickDegrees(), 1e-3F);
    // Nothing hurts an invulnerable player, so nothing flashes.
    player->invulnerable = true;
    player->ApplyDamage(20.0F, nullptr, false);
    EXPECT_FLOAT_EQ(pain->alpha, 0.0F);
}

TEST_F(PlayerDamage, vornas_bat_knocks_the_body_down_her_spray_blinds_and_the_taser_stuns_five_times) {
    player->vornabat = true;
    player->ApplyDamage(15.0F, &object("InFront"), true);
    EXPECT_TRUE(bodyAnimator().isTriggerSet("Slide"));
    // Has to be checked before the spray blow, which sets this very trigger; triggers set by one
    // blow are still set when the next one lands.
    EXPECT_FALSE(bodyAnimator().isTriggerSet("block"));
    player->vornabat = false;
    player->vornaspray = true;
    player->ApplyDamage(10.0F, &object("InFront"), true);
    EXPECT_TRUE(bodyAnimator().isTriggerSet("block"));
    player->vornaspray = false;

    player->hittaser = true;
    int stuns = 0;
    // Clears a leftover trigger so that only stuns from the taser hit are counted. The loop looks
    // before it steps, which also catches a stun set during the hit itself, and resets the trigger
    // so that one stun isn't counted in several frames.
    bodyAnimator().resetTrigger("stunned");
    player->ApplyDamage(10.0F, nullptr, false);
    for (int frame = 0; frame < 150; ++frame) {
        if (bodyAnimator().isTriggerSet("stunned")) {
            ++stuns;
            bodyAnimator().resetTrigger("stunned");
        }
        steps(1);
    }
    EXPECT_EQ(stuns, 5);
}

TEST_F(PlayerDamage, a_hit_freezes_the_player_for_two_seconds_and_holds_the_attack_busy_flag) {
    player->ApplyDamage(10.0F, nullptr, false);
    // The freeze shows in the motor after a step, not straight after the blow.
    steps(1);
    kit::PlayerMotor& motor = *object("Player").get<kit::PlayerMotor>();
    kit::ImpactEffects& effects = *player->WeaponEffectsComponent;
    EXPECT_TRUE(player->gethitbool);
    EXPECT_FLOAT_EQ(motor.speedMult, 0.0F);
    EXPECT_TRUE(effects.finishsound);
    seconds(2.1F);
    EXPECT_FALSE(player->gethitbool);
    EXPECT_FLOAT_EQ(motor.speedMult, 1.0F);
    EXPECT_FALSE(effects.finishsound);
}

TEST_F(PlayerDamage, death_shows_the_lose_panel_after_two_seconds_once) {
    platform::GameObject& lose = *player->lose;
    // Halved, 250 costs 125 and takes health from 100 to below zero, while the bar stops at empty.
    player->ApplyDamage(250.0F, nullptr, false);
    EXPECT_TRUE(player->died());
    EXPECT_FLOAT_EQ(barFill(), 0.0F);
    // 1.9 s and then 2.1 s after the blow bracket the two-second delay.
    seconds(1.9F);
    EXPECT_FALSE(lose.activeSelf());
    seconds(0.2F);
    EXPECT_TRUE(lose.activeSelf());
    // A second death message starts nothing again.
    lose.setActive(false);
    // The panel was hidden by hand, so a restarted death sequence would show it again; three
    // seconds outlast the delay.
    world.sendMessage(object("Player"), "Die");
    seconds(3.0F);
    EXPECT_FALSE(lose.activeSelf());
}

TEST_F(PlayerDamage, a_dead_player_neither_walks_nor_punches) {
    player->ApplyDamage(250.0F, nullptr, false);
    seconds(2.5F); // past the reeling
    const platform::Vec3 fallen = player->transform().position();
    input().setMove({0.0F, 1.0F});
    input().hold(platform::InputButton::punch, 0.0F);
    seconds(1.0F);
    EXPECT_LT(platform::distance(player->transform().position(), fallen), 0.05F);
    EXPECT_FALSE(bodyAnimator().isTriggerSet("uppercut"));
}

TEST_F(PlayerDamage, a_level_that_has_ended_keeps_its_own_panel_when_the_player_dies) {
    // Stored before the blow so that the death finds the level already over. The wait of 2.5 s
    // passes the moment the panel would otherwise appear.
    storeKey(world.store(), keys::EndLevel, 1);
    player->ApplyDamage(250.0F, nullptr, false);
    seconds(2.5F);
    EXPECT_FALSE(player->lose->activeSelf());
}

TEST_F(PlayerDamage, healing_caps_at_the_maximum_and_a_negative_heal_hurts) {
    player->HealPlayer(500.0F, false);
    EXPECT_FLOAT_EQ(player->hitPoints, player->maximumHitPoints);
    player->hitPoints = 100.0F;
    // Without the flag a negative heal acts like a blow: it is halved to 10 and sets the player
    // reeling. With the flag the full 20 comes off, from 90 to 70.
    player->HealPlayer(-20.0F, false);
    EXPECT_FLOAT_EQ(player->hitPoints, 90.0F);
    EXPECT_TRUE(player->gethitbool);
    player->HealPlayer(-20.0F, true); // hunger and thirst take it whole
    EXPECT_FLOAT_EQ(player->hitPoints, 70.0F);
    // Half a point counts as dead, and healing doesn't bring the player back.
    player->hitPoints = 0.5F;
    player->HealPlayer(50.0F, false);
    EXPECT_FLOAT_EQ(player->hitPoints, 0.5F);
}

TEST_F(PlayerDamage, invulnerable_players_keep_their_health) {
    player->invulnerable = true;
    player->ApplyDamage(80.0F, nullptr, false);
    EXPECT_FLOAT_EQ(player->hitPoints, 100.0F);
    EXPECT_FALSE(player->gethitbool);
}

TEST_F(PlayerDamage, hits_through_the_damage_contract_reach_apply_damage) {
    kit::Hit blow;
    blow.amount = 30.0F;
    blow.kind = kit::HitKind::Explosion;
    // The explosion is halved like other hits: 30 costs 15.
    EXPECT_TRUE(kit::deliverHit(object("Player"), blow));
    EXPECT_FLOAT_EQ(player->hitPoints, 85.0F);
}

// Has no SetUp of its own: each test calls load with the vitals it needs, so they are in place
// before the player wakes.
class PlayerVitals : public PlayerFixture {};

TEST_F(PlayerVitals, hunger_grows_a_point_every_interval_and_stays_in_range) {
    load({{"usePlayerHunger", true}, {"usePlayerThirst", true}});
    // One point after 7.1 s means that one interval has passed and a second hasn't.
    seconds(7.1F);
    EXPECT_FLOAT_EQ(player->hungerPoints, 1.0F);
    EXPECT_FLOAT_EQ(player->thirstPoints, 1.0F);
    player->UpdateHunger(500.0F);
    EXPECT_FLOAT_EQ(player->hungerPoints, player->maxHungerPoints);
    player->UpdateHunger(-500.0F);
    EXPECT_FLOAT_EQ(player->hungerPoints, 0.0F);
    player->UpdateThirst(90.0F);
    EXPECT_EQ(player->ThirstScreenText->getColor(), platform::Color::red());
}

TEST_F(PlayerVitals, a_starving_player_loses_five_health_every_three_seconds_and_dies_once) {
    load({{"usePlayerHunger", true}, {"hungerPoints", 100}});
    // Starts the three-second count here, so losses fall near 3 s and 6 s, each checked shortly
    // afterwards.
    player->lastStarveTime = world.clock().time();
    seconds(3.1F);
    EXPECT_FLOAT_EQ(player->hitPoints, 95.0F);
    seconds(3.0F);
    EXPECT_FLOAT_EQ(player->hitPoints, 90.0F);
    // Less than the five points of one loss, so the next one kills.
    player->hitPoints = 4.0F;
    seconds(3.0F);
    EXPECT_TRUE(player->died());
    const float atDeath = player->hitPoints;
    // Two more intervals; if starving went on after death, health would drop further.
    seconds(6.0F);
    EXPECT_FLOAT_EQ(player->hitPoints, atDeath);
}

TEST_F(PlayerVitals, thirst_and_hunger_spare_an_invulnerable_player) {
    load({{"usePlayerHunger", true}, {"hungerPoints", 100}, {"usePlayerThirst", true}, {"thirstPoints", 100}});
    player->invulnerable = true;
    // Long enough for three hunger losses, which would cost at least 15 points.
    seconds(10.0F);
    EXPECT_FLOAT_EQ(player->hitPoints, 100.0F);
}

TEST_F(PlayerVitals, a_dehydrated_player_dies_through_die) {
    load({{"usePlayerThirst", true}, {"thirstPoints", 100}, {"hitPoints", 5}});
    // One loss of five uses up the health. The lose panel two seconds later shows that thirst ends
    // in the same death as a blow.
    seconds(3.2F);
    EXPECT_TRUE(player->died());
    seconds(2.2F);
    EXPECT_TRUE(player->lose->activeSelf());
}

TEST_F(PlayerVitals, health_regenerates_after_the_delay) {
    load({{"regenerateHealth", true}, {"hitPoints", 50}});
    // Counts the delay from now: nothing at 6.9 s, some health back by 7.9 s, and nearly full five
    // seconds later.
    player->timeLastDamaged = world.clock().time();
    seconds(6.9F);
    EXPECT_FLOAT_EQ(player->hitPoints, 50.0F);
    seconds(1.0F);
    EXPECT_GT(player->hitPoints, 50.0F);
    seconds(5.0F);
    EXPECT_THAT(player->hitPoints, FloatNear(100.0F, 0.6F));
}

} // namespace
} // namespace game::test
