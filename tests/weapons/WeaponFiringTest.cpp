// Firing and hits of the player's weapons on the shipped rig: the shot cadence on the audio
// clock, bullet time, pellets, the ray below water, where blows go by layer, sprint recovery,
// the dry click, fire modes and bursts, quick hits and pulls.

#include "WeaponRigFixture.hpp"

#include "kit/PlayerCameraRig.hpp"
#include "kit/PlayerLink.hpp"
#include "kit/ThrownGrenade.hpp"
#include "player/FPSPlayer.hpp"

#include <gmock/gmock.h>

#include <cmath>

namespace game::test {
namespace {

using platform::InputButton;
using ::testing::DoubleNear;
using ::testing::FloatNear;

// Each test loads one weapon onto the rig, gives it 2.2 s to come up, then scripts buttons and
// steps the world. Outcomes are read from the weapon's own counters and flags, from the recorded
// voices with their start times, and from CountingReceiver components on targets placed ahead.
// Tests that count sounds clear the voices just before the input they examine, so earlier sounds
// stay out of the count. Behaviour that varies only by numbers runs as a parameter suite on the
// same rig.
class Cadence : public WeaponRig, public ::testing::WithParamInterface<float> {};

TEST_P(Cadence, automatic_shots_are_scheduled_a_fire_rate_apart_on_the_audio_clock_whatever_the_frame) {
    load(4); // MP5, automatic
    // 0.097 s is no whole number of frames, 4.85 at 50 Hz and 5.82 at 60 Hz, so shots started on
    // frames could not keep this spacing; only scheduled ones can.
    weapon->fireRate = 0.097F;
    weapon->InitializeWeapon(); // takes the new rate as its pause length
    const float dt = GetParam();
    // Steps by the case's own frame time, which the rig's seconds helper does not know.
    const auto stepFor = [&](float s) {
        for (int i = 0; i < static_cast<int>(s / dt + 0.5F); ++i) {
            world.step(dt);
        }
    };
    stepFor(2.2F);
    voices.clear();
    input().press(InputButton::fire);
    stepFor(1.0F);
    input().release(InputButton::fire);
    const std::vector<PlayedVoice> first = played("shot_smg");
    // One second holds 1 / 0.097 = 10.3 pauses, so at least ten shots must have been asked for.
    ASSERT_GE(first.size(), 10U);
    for (std::size_t i = 1; i < first.size(); ++i) {
        EXPECT_THAT(first[i].start - first[i - 1].start, DoubleNear(weapon->fireRate, 1e-5)) << i;
    }
    // Two sources take turns, so a scheduled shot never cuts the one before it.
    EXPECT_EQ(first.size() % 2 == 0, !weapon->curAutofireAsource);

    // After a pause the next string starts from the audio clock's now, not from the old schedule.
    stepFor(0.5F);
    voices.clear();
    input().press(InputButton::fire);
    stepFor(0.2F);
    input().release(InputButton::fire);
    const std::vector<PlayedVoice> second = played("shot_smg");
    ASSERT_FALSE(second.empty());
    // Start and request coincide, so the first shot of a new string is not held back by the
    // earlier schedule.
    EXPECT_THAT(second.front().start, DoubleNear(second.front().askedAt, 1e-9));
    EXPECT_GT(second.front().start - first.back().start, 0.5);
}

INSTANTIATE_TEST_SUITE_P(FrameTimes, Cadence, ::testing::Values(1.0F / 60.0F, 1.0F / 50.0F));

TEST_F(WeaponRig, in_bullet_time_shots_play_at_once_and_keep_the_fire_rate_on_the_game_clock) {
    load(4);
    seconds(2.2F);
    world.clock().setTimeScale(0.5F);
    voices.clear();
    int shots = 0;
    // A negative time means no shot yet, so the first shot only sets the mark and gives no gap.
    float last = -1.0F;
    // Starts above any gap the loop can produce, so the first real one replaces it.
    float closest = 10.0F;
    input().press(InputButton::fire);
    for (int i = 0; i < 100; ++i) { // 2 s of frames, 1 s of game time
        // A shot shows as a change in the magazine across one frame.
        const int before = weapon->bulletsLeft;
        world.clock().setTimeScale(0.5F); // the player's hub eases the scale back otherwise
        steps(1);
        if (weapon->bulletsLeft != before) {
            ++shots;
            if (last >= 0.0F) {
                closest = std::min(closest, weapon->shootStartTime - last);
            }
            last = weapon->shootStartTime;
        }
    }
    input().release(InputButton::fire);
    EXPECT_GE(shots, 9);
    // shootStartTime is game time; a cadence kept in real time would show only half the fire rate
    // here.
    EXPECT_GE(closest, weapon->fireRate - 1e-4F);
    for (const PlayedVoice& v : played("shot_smg")) {
        EXPECT_THAT(v.start, DoubleNear(v.askedAt, 1e-9)); // a one-shot, not a scheduled voice
    }
    // Matching the voices against the rounds spent catches both a silent shot and a doubled sound.
    EXPECT_EQ(played("shot_smg").size(), static_cast<std::size_t>(shots));
}

// The target's layer and tag, with the blows its receiver should count and whether a bullet mark
// should be left.
struct PelletCase {
    const char* name;
    int layer;
    const char* tag;
    int hits;
    bool marks;
};

class Pellets : public WeaponRig, public ::testing::WithParamInterface<PelletCase> {};

TEST_P(Pellets, each_pellet_strikes_and_flesh_shows_one_impact_and_no_mark) {
    const PelletCase& c = GetParam();
    load(3, target("Target", 5.0F, c.layer, c.tag, R"(, {"type": "CountingReceiver"})", 6.0F));
    seconds(2.2F);
    tap(InputButton::fire);
    steps(2);
    auto* receiver = world.find("Target")->get<CountingReceiver>();
    EXPECT_EQ(receiver->hits, c.hits);
    // A prop takes eight blows too yet leaves this at 0, so it counts strikes on flesh and not
    // pellets in general.
    EXPECT_EQ(weapon->hitCount, std::string(c.tag) == "Flesh" ? 8 : 0);
    EXPECT_EQ(effects->lastBulletMark() != nullptr, c.marks);
    // Every pellet deals the weapon's full damage; it is not shared out among the eight.
    EXPECT_FLOAT_EQ(receiver->total, static_cast<float>(c.hits * weapon->damage));
}

// The last row shows that marks and blows are separate: on layer 5 the pellets leave a mark, but
// the receiver gets nothing.
INSTANTIATE_TEST_SUITE_P(Targets, Pellets,
                         ::testing::Values(PelletCase{"npc_flesh", 13, "Flesh", 8, false},
                                           PelletCase{"prop", 0, "Untagged", 8, true},
                                           PelletCase{"breakable", 1, "Untagged", 8, true},
                                           PelletCase{"other_layer", 5, "Untagged", 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponRig, a_bullet_into_water_hurts_what_lies_below_with_a_second_ray_and_leaves_no_mark) {
    // The water at 3 m stands in line before the target at 6 m, so a blow on the latter means the
    // shot went on past the surface.
    load(2, target("Water", 3.0F, 18, "Water", "") +
                target("Below", 6.0F, 0, "Untagged", R"(, {"type": "CountingReceiver"})"));
    seconds(2.2F);
    tap(InputButton::fire);
    steps(1);
    EXPECT_EQ(world.find("Below")->get<CountingReceiver>()->hits, 1);
    EXPECT_EQ(effects->lastBulletMark(), nullptr);
}

// bodyOpen and partOpen say whether the first and the second receiver accept blows; the last three
// fields are the expected counts.
struct ReceiverCase {
    const char* name;
    int layer;
    bool bodyOpen;
    bool partOpen;
    int bodyHits;
    int partHits;
    int sounds;
};

class BatBlows : public WeaponRig, public ::testing::WithParamInterface<ReceiverCase> {};

TEST_P(BatBlows, reach_each_receiver_that_takes_them_and_the_bat_sounds_once_per_receiver) {
    const ReceiverCase& c = GetParam();
    // Both receivers sit on one object, the body first and the part second, and the checks below
    // index them in that order.
    const std::string receivers = std::string(R"(, {"type": "CountingReceiver", "open": )") +
                                  (c.bodyOpen ? "true" : "false") + R"(}, {"type": "CountingReceiver", "open": )" +
                                  (c.partOpen ? "true" : "false") + "}";
    load(15, target("Npc", 1.2F, c.layer, "Flesh", receivers));
    seconds(2.2F);
    voices.clear();
    tap(InputButton::fire);
    // Leaves the swing time to land, since the blow need not fall in the frame of the press.
    seconds(0.5F);
    const auto all = world.find("Npc")->getAll<CountingReceiver>();
    EXPECT_EQ(all[0]->hits, c.bodyHits);
    EXPECT_EQ(all[1]->hits, c.partHits);
    EXPECT_EQ(played("bat_hit").size(), static_cast<std::size_t>(c.sounds));
    // The details of the last blow mean something only if one arrived.
    if (c.partHits > 0) {
        EXPECT_EQ(all[1]->last.kind, kit::HitKind::Melee);
        EXPECT_TRUE(all[1]->last.fromPlayer);
        EXPECT_EQ(all[1]->last.attacker.get(), &weapon->gameObject());
    }
}

INSTANTIATE_TEST_SUITE_P(Receivers, BatBlows,
                         ::testing::Values(ReceiverCase{"npc_with_body_and_part", 13, true, true, 1, 1, 2},
                                           // Vorna: her whole-body receiver takes no weapon blows, her body parts do.
                                           ReceiverCase{"vorna_only_through_her_body_part", 13, false, true, 0, 1, 1},
                                           ReceiverCase{"npc_that_takes_none", 13, false, false, 0, 0, 0},
                                           // A prop: the bat sounds first, then the first receiver takes the blow.
                                           ReceiverCase{"prop", 0, true, true, 1, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RecoveryCase {
    const char* name;
    int weapon;
    float recovery;
};

class SprintRecovery : public WeaponRig, public ::testing::WithParamInterface<RecoveryCase> {};

// Sprinting lowers the gun and bars firing. When the sprint ends canShoot returns at once, but the
// shot itself must still wait out the recovery, so the two are checked apart.
TEST_P(SprintRecovery, the_first_shot_after_a_sprint_waits_the_recovery_time) {
    load(GetParam().weapon);
    seconds(2.2F);
    input().press(InputButton::sprint);
    // Sprint is scripted together with forward movement, and both are let go together below.
    input().setMove({0.0F, 1.0F});
    seconds(1.0F);
    EXPECT_FALSE(weapon->canShoot);
    EXPECT_TRUE(weapon->sprintAnimState);
    input().release(InputButton::sprint);
    input().setMove({0.0F, 0.0F});
    steps(1);
    ASSERT_TRUE(weapon->canShoot);
    // This is a moment on the game clock and not a length: the wait is the shot's start time less
    // this value.
    const float raised = weapon->recoveryTime;
    const int before = weapon->bulletsLeft;
    // Tapped every other frame, so a semi-automatic pistol gets a fresh press each time.
    while (weapon->bulletsLeft == before && now() < raised + 2.0F) {
        tap(InputButton::fire);
    }
    // The wait may overrun by three frames, as a tap takes two steps and a press can fall just
    // before the time is up. For the rifle that allows 0.4 to 0.46 s.
    EXPECT_GT(weapon->shootStartTime - raised, GetParam().recovery);
    EXPECT_LE(weapon->shootStartTime - raised, GetParam().recovery + 3.0F * kDt);
}

INSTANTIATE_TEST_SUITE_P(Weapons, SprintRecovery,
                         ::testing::Values(RecoveryCase{"rifle", 5, 0.4F}, RecoveryCase{"pistol", 2, 0.2F}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponRig, an_empty_gun_clicks_once_per_trigger_press) {
    load(4);
    seconds(2.2F);
    weapon->bulletsLeft = 0;
    // The reserve is emptied as well, so no reload can refill the magazine during the test.
    weapon->ammo = 0;
    voices.clear();
    input().press(InputButton::fire);
    seconds(1.0F);
    input().release(InputButton::fire);
    steps(2);
    EXPECT_EQ(played("click_dry").size(), 1U);
    input().press(InputButton::fire);
    seconds(0.5F);
    input().release(InputButton::fire);
    // The voices are not cleared between presses, so the total of two means one click for each.
    EXPECT_EQ(played("click_dry").size(), 2U);
}

TEST_F(WeaponRig, the_fire_mode_button_cycles_auto_semi_burst_auto_one_click_per_press) {
    load(4); // MP5: automatic at first, with burst and automatic in its cycle
    seconds(2.2F);
    voices.clear();
    struct Mode {
        bool semi;
        bool burst;
        float flashFade;
    };
    // The modes expected after each press. The gun starts automatic, so the first press gives
    // semi, then burst, automatic and semi again; the flash fades at 6.5 in burst and 3.5
    // otherwise.
    const Mode expected[] = {{true, false, 3.5F}, {false, true, 6.5F}, {false, false, 3.5F}, {true, false, 3.5F}};
    for (const Mode& m : expected) {
        input().press(InputButton::fireMode);
        seconds(0.3F); // held: one switch per press
        input().release(InputButton::fireMode);
        // The frame with the button up lets the next press count as a new one.
        steps(1);
        EXPECT_EQ(weapon->semiAuto, m.semi);
        EXPECT_EQ(weapon->burstFire, m.burst);
        EXPECT_FLOAT_EQ(weapon->muzzleFlashReduction, m.flashFade);
    }
    EXPECT_EQ(played("click_dry").size(), 4U);
}

TEST_F(WeaponRig, a_burst_fires_its_shots_a_fire_rate_apart_and_a_held_trigger_starts_no_other) {
    load(4);
    seconds(2.2F);
    // The mode is set directly, so this test does not depend on the fire mode button.
    weapon->semiAuto = false;
    weapon->burstFire = true;
    voices.clear();
    input().press(InputButton::fire);
    seconds(1.0F);
    // A second is far longer than three shots need, so a held trigger would have had time to start
    // another burst.
    EXPECT_EQ(played("shot_smg").size(), 3U);
    input().release(InputButton::fire);
    steps(2);
    tap(InputButton::fire); // a tap fires the whole burst
    seconds(1.0F);
    const auto shots = played("shot_smg");
    ASSERT_EQ(shots.size(), 6U);
    // Shots 3 to 5 are the second burst. The gap before shot 3 is the pause between the bursts, so
    // only the two gaps inside it are measured.
    for (std::size_t i : {4U, 5U}) {
        EXPECT_GE(shots[i].start - shots[i - 1].start, weapon->fireRate - 1e-5);
        // Unlike scheduled automatic fire, a burst shot may come up to one frame late.
        EXPECT_LE(shots[i].start - shots[i - 1].start, weapon->fireRate + kDt + 1e-5);
    }
}

TEST_F(WeaponRig, a_semi_automatic_gun_fires_once_per_press) {
    load(2);
    seconds(2.2F);
    input().press(InputButton::fire);
    seconds(1.0F);
    input().release(InputButton::fire);
    steps(1);
    // The pistol starts with 7 rounds, so a whole second on the trigger has spent just one.
    EXPECT_EQ(weapon->bulletsLeft, 6);
    tap(InputButton::fire);
    EXPECT_EQ(weapon->bulletsLeft, 5);
}

TEST_F(WeaponRig, a_quick_hit_lands_after_its_delay_and_cannot_start_again_within_its_time) {
    load(2, target("Crate", 1.0F, 0, "Untagged", R"(, {"type": "CountingReceiver"})"));
    seconds(2.2F);
    auto* crate = world.find("Crate")->get<CountingReceiver>();
    input().press(InputButton::melee);
    steps(1);
    input().release(InputButton::melee);
    const float start = weapon->lastMeleeTime;
    EXPECT_TRUE(weapon->meleeActive);
    // Steps frame by frame to catch the moment of the blow, and gives up after a second so that a
    // miss fails instead of hanging.
    while (crate->hits == 0 && now() < start + 1.0F) {
        steps(1);
    }
    EXPECT_EQ(crate->hits, 1);
    // The blow is noticed only at the end of a frame, hence one frame of tolerance and a little
    // for rounding.
    EXPECT_THAT(now() - start, FloatNear(weapon->offhandMeleeDelay, kDt + 1e-4F));
    EXPECT_FLOAT_EQ(crate->last.amount, weapon->offhandMeleeDamage);
    tap(InputButton::melee); // still within the 0.3 s of the first
    // The start time would have moved if the second press had begun a new hit.
    EXPECT_FLOAT_EQ(weapon->lastMeleeTime, start);
    seconds(0.35F);
    EXPECT_FALSE(weapon->meleeActive);
    EXPECT_EQ(weapon->bulletsLeft, 7); // quick hits spend nothing
}

TEST_F(WeaponRig, a_bow_drawn_half_way_fires_half_a_pull_after_its_release_time) {
    load(8);
    seconds(2.2F);
    input().press(InputButton::fire);
    seconds(0.75F); // maxHoldTime 1.5 s
    input().release(InputButton::fire);
    steps(1);
    // Held 0.75 s of 1.5 s gives 0.5; the tolerance of 0.02 is 0.03 s of holding, a frame and a
    // half.
    EXPECT_THAT(weapon->fireHoldMult, FloatNear(0.5F, 0.02F));
    const float released = now();
    const int arrows = weapon->ammo;
    // The arrow leaves when the ammo drops, not when the button is let go; the time limit ends the
    // loop if it never does.
    while (weapon->ammo == arrows && now() < released + 2.0F) {
        steps(1);
    }
    EXPECT_THAT(now() - released, FloatNear(weapon->releaseTime, 2.0F * kDt));
    // The pull scales only the weapon's force and the minimum is added whole, so even a slight
    // draw sends the arrow off.
    EXPECT_THAT(weapon->projectileForceAmt,
                FloatNear(weapon->projectileForce * 0.5F + weapon->minimumProjForce, 0.02F * weapon->projectileForce));
    // The pull is back at zero after the shot, so the next draw starts from nothing.
    EXPECT_FLOAT_EQ(weapon->fireHoldMult, 0.0F);
}

TEST_F(WeaponRig, a_grenade_held_to_the_full_pull_has_the_shortest_fuse_on_every_grenade_of_the_throw) {
    load(10);
    seconds(2.2F);
    weapon->projectileCount = 2;
    input().press(InputButton::fire);
    // Long enough to reach the full pull, where the fuse is at its shortest, 0.2 s.
    seconds(3.0F);
    input().release(InputButton::fire);
    seconds(0.6F);
    int thrown = 0;
    for (kit::ThrownGrenade* g : world.find("WeaponPool")->getAllInChildren<kit::ThrownGrenade>()) {
        EXPECT_THAT(g->fuseTime, FloatNear(0.2F, 1e-5F));
        ++thrown;
    }
    // Without this count the loop above would pass even if no grenade had been found.
    EXPECT_EQ(thrown, 2);
}

TEST_F(WeaponRig, a_throw_cut_off_by_a_weapon_switch_leaves_no_throw_pending) {
    load(11);
    seconds(2.2F);
    tap(InputButton::fire);
    // The flag is up between the press and the moment the bottle leaves the hand, so the switch
    // below falls in the middle of a throw.
    EXPECT_TRUE(weapon->throwobj);
    inventory->weapon(2)->haveWeapon = true;
    inventory->selectWeapon(2);
    seconds(0.5F);
    EXPECT_FALSE(weapon->throwobj);
}

TEST_F(WeaponRig, a_reeling_player_still_fires_a_gun_but_throws_nothing) {
    load(2);
    seconds(2.2F);
    auto* hub = world.findObjectOfType<FPSPlayer>();
    ASSERT_NE(hub, nullptr);
    hub->gethitbool = true;
    // Fire is called directly, so the shot does not depend on the trigger being read.
    weapon->Fire();
    EXPECT_EQ(weapon->bulletsLeft, 6);

    draw(11);
    seconds(1.0F);
    // Set again because a second of play has passed since the first time.
    hub->gethitbool = true;
    input().press(InputButton::fire);
    steps(1);
    input().release(InputButton::fire);
    EXPECT_FALSE(weapon->throwobj);
}

TEST_F(WeaponRig, a_key_for_a_weapon_not_carried_clicks_and_keeps_the_weapon_in_hand) {
    load(2);
    seconds(2.2F);
    voices.clear();
    tap(InputButton::weapon7); // the sniper rifle is not carried
    seconds(0.5F);
    // The refused key must leave the pistol selected half a second later, with a single dry click
    // as the answer.
    EXPECT_EQ(inventory->currentWeaponNumber, 2);
    EXPECT_EQ(played("click_dry").size(), 1U);
}

} // namespace
} // namespace game::test
