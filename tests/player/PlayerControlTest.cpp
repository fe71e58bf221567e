// The player's per-frame control on the shipped rig: menu and pause, bullet time, the hit marker,
// the use action's taps and holds, zoom modes, the pee meter, punches, the Vornas placed at start
// and the physics step kept across starts.

#include "AllocationCounter.hpp"
#include "PlayerFixture.hpp"

#include "state/ProgressKeys.hpp"

#include "kit/AimZoom.hpp"
#include "kit/EdgeClimbZone.hpp"
#include "kit/InGameMenu.hpp"
#include "kit/NpcLink.hpp"
#include "kit/WeaponPickupItem.hpp"

#include "platform/audio/AudioSource.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "platform/ui/ScreenImage.hpp"
#include "platform/ui/TextAccess.hpp"

#include <gmock/gmock.h>

namespace game::test {
namespace {

using platform::InputButton;

// Drives the player rig with simulated input and world steps, then reads the hub's fields, the
// clock, the body animator and the objects that are shown or hidden. PlayerControl loads the rig
// before each test, while PlayerZoom and PlayerStart leave load() to the test body, which lets the
// start cases write store keys first. Input takes effect only in the steps that follow it, so the
// order of presses, waits and checks is part of every case. Many expected values are frame counts
// times a rate, and depend on the fixture's step of 0.02 s.
class PlayerControl : public PlayerFixture {
protected:
    void SetUp() override { load(); }
    float timeScale() { return world.clock().timeScale(); }
};

TEST_F(PlayerControl, pause_stops_the_game_and_shows_the_panel_until_pressed_again) {
    tap(InputButton::pause);
    EXPECT_TRUE(player->paused);
    EXPECT_FLOAT_EQ(timeScale(), 0.0F);
    EXPECT_TRUE(player->pausemenu->activeSelf());
    tap(InputButton::pause);
    EXPECT_FALSE(player->paused);
    EXPECT_FLOAT_EQ(timeScale(), 1.0F);
    EXPECT_FALSE(player->pausemenu->activeSelf());
}

TEST_F(PlayerControl, the_menu_stops_the_game_ignores_pause_and_gives_the_speed_back) {
    kit::InGameMenu& menu = *player->MainMenuComponent;
    tap(InputButton::menu);
    EXPECT_TRUE(menu.enabled());
    EXPECT_TRUE(player->menuDisplayed);
    EXPECT_FLOAT_EQ(timeScale(), 0.0F);
    // With the menu open, a pause press must leave both the flag and the panel alone, or closing
    // the menu would leave a pause behind.
    tap(InputButton::pause);
    EXPECT_FALSE(player->paused);
    EXPECT_FALSE(player->pausemenu->activeSelf());
    tap(InputButton::menu);
    EXPECT_FALSE(menu.enabled());
    EXPECT_FALSE(player->menuDisplayed);
    EXPECT_FLOAT_EQ(timeScale(), 1.0F);
}

TEST_F(PlayerControl, closing_the_menu_over_a_pause_keeps_the_game_stopped) {
    tap(InputButton::pause);
    // The scale is already 0 when the menu opens. After closing, paused is false and the scale is
    // still 0, so the flag alone does not tell whether time runs.
    tap(InputButton::menu);
    EXPECT_FLOAT_EQ(timeScale(), 0.0F);
    // Closing the menu clears the pause, and the scale the pause saved stays with the pause.
    tap(InputButton::menu);
    EXPECT_FALSE(player->paused);
    EXPECT_FLOAT_EQ(timeScale(), 0.0F);
}

TEST_F(PlayerControl, bullet_time_slows_the_game_gradually_and_speeds_the_player_up) {
    tap(InputButton::bulletTime);
    EXPECT_TRUE(player->bulletTimeActive);
    EXPECT_FLOAT_EQ(player->FPSWalkerComponent->speedMult, 2.0F);
    EXPECT_TRUE(player->bulletON->activeSelf());
    EXPECT_FALSE(player->bulletOFF->activeSelf());
    // Two frames of 3 × the (scaled) frame time each: 1 − 0.06, then 0.94 − 0.06 × 0.94.
    EXPECT_NEAR(timeScale(), 0.8836F, 1e-4F);
    seconds(3.0F);
    EXPECT_FLOAT_EQ(timeScale(), 0.35F);
    // The physics step shrinks with the scale, 0.02 × 0.35 = 0.007 s, so a slowed frame still
    // holds one physics step.
    EXPECT_FLOAT_EQ(world.clock().fixedDeltaTime(), kDt * 0.35F);
    tap(InputButton::bulletTime);
    EXPECT_FALSE(player->bulletTimeActive);
    EXPECT_FLOAT_EQ(player->FPSWalkerComponent->speedMult, 1.0F);
    // The way back is gradual too: speedMult returns at once, but two frames after the press the
    // scale has hardly left 0.35.
    EXPECT_LT(timeScale(), 0.4F);
    seconds(3.0F);
    EXPECT_FLOAT_EQ(timeScale(), 1.0F);
    EXPECT_FLOAT_EQ(world.clock().fixedDeltaTime(), kDt);
}

TEST_F(PlayerControl, a_second_bullet_time_request_ends_at_once_and_the_first_runs_its_course) {
    player->StartBulletTime(1.0F);
    player->StartBulletTime(1.0F);
    EXPECT_TRUE(player->bulletTimeActive);
    const float start = world.clock().time();
    // The limit of 5 s on the world's clock ends the loop if the flag never clears, so a failure
    // shows up in the check below instead of as a hang.
    while (player->bulletTimeActive && world.clock().time() < start + 5.0F) {
        steps(1);
    }
    EXPECT_FALSE(player->bulletTimeActive);
    // Accepts 0.99 to 1.21 s for a request of 1 s. A second request that restarted or extended the
    // first would overrun this.
    EXPECT_NEAR(world.clock().time() - start, 1.1F, 0.11F);
}

TEST_F(PlayerControl, the_hit_marker_shows_for_a_confirmed_hit_and_hides_after_0_3_s) {
    platform::ScreenImage& marker = *player->hitmarkerGuiTexture;
    EXPECT_FALSE(marker.enabled());
    // Called directly in place of a real shot; the marker is looked at after the next step.
    player->UpdateHitTime();
    steps(1);
    EXPECT_TRUE(marker.enabled());
    EXPECT_TRUE(player->hitMarkerState);
    // One step has already run, so this brings the total to 0.32 s, just past the 0.3 s limit.
    seconds(0.3F);
    EXPECT_FALSE(marker.enabled());
    // A melee weapon's blows show none.
    weapon().meleeSwingDelay = 0.2F;
    player->UpdateHitTime();
    steps(1);
    EXPECT_FALSE(marker.enabled());
}

TEST_F(PlayerControl, a_short_tap_of_use_activates_once_and_a_long_hold_does_not) {
    // The rig's first-aid kit is within reach and one activation gives 10 hit points, so the total
    // counts activations: before + 10 after the 0.2 s hold, and unchanged by the 0.6 s one.
    const float before = player->hitPoints;
    seconds(0.2F);
    input().hold(InputButton::use, 0.2F);
    seconds(1.0F);
    EXPECT_FLOAT_EQ(player->hitPoints, before + 10.0F);
    input().hold(InputButton::use, 0.6F);
    seconds(1.0F);
    EXPECT_FLOAT_EQ(player->hitPoints, before + 10.0F);
}

TEST_F(PlayerControl, a_second_press_soon_after_a_release_activates_at_once) {
    const float before = player->hitPoints;
    input().hold(InputButton::use, 0.6F);
    // Covers the 0.6 s hold and about 0.1 s after its release, so the next press comes soon after
    // it. The long hold itself must not have activated anything.
    seconds(0.7F);
    EXPECT_FLOAT_EQ(player->hitPoints, before);
    input().hold(InputButton::use, 0.0F);
    // A single step, so the activation has to happen in the very frame of the press.
    steps(1);
    EXPECT_FLOAT_EQ(player->hitPoints, before + 10.0F);
}

TEST_F(PlayerControl, the_reticle_shows_the_pick_up_texture_over_a_usable_object) {
    seconds(0.2F);
    EXPECT_TRUE(player->crosshairTextureState);
    EXPECT_EQ(player->CrosshairGuiTexture->texture, player->pickupReticle);
    // Carries the kit far out of reach along the line of sight, which leaves nothing usable under
    // the reticle.
    world.find("FirstAid")->transform().setPosition({0.0F, 1.65F, 20.0F});
    seconds(0.1F);
    EXPECT_FALSE(player->crosshairTextureState);
    EXPECT_EQ(player->CrosshairGuiTexture->texture, player->aimingReticle);
}

// One press of the aim button: the zoom mode, how many seconds the button is held, and the zoom
// state expected halfway through the hold and 0.2 s after the release. The name becomes part of
// the test's name, so it must be unique and hold only letters, digits and underscores.
struct ZoomCase {
    const char* name;
    int mode;
    float press;
    bool zoomedWhileHeld;
    bool zoomedAfter;
};

class PlayerZoom : public PlayerFixture, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(PlayerZoom, the_zoom_button_follows_the_zoom_mode) {
    load();
    const ZoomCase& c = GetParam();
    player->IronsightsComponent->zoomMode = c.mode;
    steps(2);
    input().hold(InputButton::aim, c.press);
    // For a press of 0.6 s the first check falls at 0.3 s, with the button down, and the second at
    // 0.8 s, 0.2 s after the release.
    seconds(c.press * 0.5F);
    EXPECT_EQ(player->zoomed, c.zoomedWhileHeld);
    seconds(c.press * 0.5F + 0.2F);
    EXPECT_EQ(player->zoomed, c.zoomedAfter);
}

// The 1.0 s press separates the modes: toggle mode stays zoomed after it, mixed mode does not. For
// mixed mode the cases place the line between tap and hold somewhere from 0.2 to 1.0 s, without
// fixing it.
INSTANTIATE_TEST_SUITE_P(Modes, PlayerZoom,
                         ::testing::Values(ZoomCase{"hold_mode_zooms_while_held", 0, 0.6F, true, false},
                                           ZoomCase{"toggle_mode_tap_toggles", 1, 0.1F, true, true},
                                           ZoomCase{"toggle_mode_long_press_toggles_too", 1, 1.0F, true, true},
                                           ZoomCase{"mixed_mode_tap_toggles", 2, 0.2F, true, true},
                                           ZoomCase{"mixed_mode_long_hold_zooms_only_while_held", 2, 1.0F, true,
                                                    false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerControl, a_second_tap_in_toggle_mode_zooms_out) {
    player->IronsightsComponent->zoomMode = 1;
    steps(2);
    input().hold(InputButton::aim, 0.1F);
    // Outlasts the 0.1 s tap by 0.2 s, so the button is up again and the next hold counts as a new
    // press.
    seconds(0.3F);
    EXPECT_TRUE(player->zoomed);
    input().hold(InputButton::aim, 0.1F);
    seconds(0.3F);
    EXPECT_FALSE(player->zoomed);
}

TEST_F(PlayerControl, the_pee_meter_drains_a_hundredth_a_frame_and_refills_with_cola) {
    // Ten frames at 0.01 each take the meter from 1 to 0.9. The first check comes after five
    // frames, mid-stream, and the second after eleven, one past the release, when the emitter must
    // have stopped.
    input().hold(InputButton::pee, 10 * kDt);
    steps(5);
    EXPECT_TRUE(player->peeobj->get<platform::ParticleEmitter>()->emitting());
    EXPECT_TRUE(player->peedown->activeSelf());
    steps(6);
    EXPECT_NEAR(player->peenumber, 0.9F, 1e-4F);
    EXPECT_FALSE(player->peeobj->get<platform::ParticleEmitter>()->emitting());
    EXPECT_NEAR(player->peebar->transform().child(0)->gameObject().get<platform::UiImage>()->fillAmount, 0.9F, 1e-4F);
    // Three frames lift 0.9 to 0.96, or 0.02 a frame. Five more would reach 1.06, so the last
    // check also shows that the meter stops at 1.
    player->peecola = true;
    steps(3);
    EXPECT_NEAR(player->peenumber, 0.96F, 1e-4F);
    steps(5);
    EXPECT_FLOAT_EQ(player->peenumber, 1.0F);
}

TEST_F(PlayerControl, the_pee_meter_never_drains_once_the_rate_prompt_was_accepted) {
    // Written after the rig has started, so the hub has to notice the key while running. Without
    // it, the 0.5 s hold would drain 25 frames' worth, down to 0.75.
    storeKey(world.store(), keys::Touch, 1);
    input().hold(InputButton::pee, 0.5F);
    seconds(0.6F);
    EXPECT_FLOAT_EQ(player->peenumber, 1.0F);
}

TEST_F(PlayerControl, an_empty_pee_meter_stops_the_stream) {
    // Enough for two frames. The check comes after five of the ten held frames, so the button is
    // still down: the stream stops because the meter is empty, and the value rests at 0 instead of
    // going negative.
    player->peenumber = 0.02F;
    input().hold(InputButton::pee, 0.2F);
    seconds(0.1F);
    EXPECT_FLOAT_EQ(player->peenumber, 0.0F);
    EXPECT_FALSE(player->peeobj->get<platform::ParticleEmitter>()->emitting());
}

TEST_F(PlayerControl, a_punch_uppercuts_and_a_punch_while_busy_does_nothing) {
    platform::Animator& animator = bodyAnimator();
    // Taken before the punch, because the uppercut moves the player and the last check measures
    // the lift from here.
    const platform::Vec3 start = player->transform().position();
    tap(InputButton::punch);
    // finishsound is the busy flag: while it is set, another punch must change neither the trigger
    // nor finishsoundnumber.
    EXPECT_TRUE(player->WeaponEffectsComponent->finishsound);
    EXPECT_EQ(player->WeaponEffectsComponent->finishsoundnumber, 1);
    EXPECT_TRUE(animator.isTriggerSet("uppercut"));
    EXPECT_TRUE(world.find("VisibleBody")->transform().child(5)->gameObject().activeSelf());
    // Cleared by hand so that a trigger set by the second punch would show; otherwise the first
    // one's could still be standing.
    animator.resetTrigger("uppercut");
    tap(InputButton::punch);
    EXPECT_FALSE(animator.isTriggerSet("uppercut"));
    EXPECT_EQ(player->WeaponEffectsComponent->finishsoundnumber, 1);
    // Half a second in, the uppercut lifts the player.
    seconds(0.6F);
    EXPECT_GT(player->transform().position().y, start.y + 0.1F);
}

TEST_F(PlayerControl, the_fist_releases_the_busy_flag_after_0_75_s_and_the_next_punch_lands) {
    // The fist is addressed by its index under VisibleBody, 5 for the uppercut and 3 for the jab,
    // so reordering those children in the rig would break these checks.
    platform::GameObject& fist = world.find("VisibleBody")->transform().child(5)->gameObject();
    tap(InputButton::punch);
    // The tap itself takes two frames, so at most 0.74 s has passed here, just short of 0.75. The
    // next 0.1 s goes beyond it.
    seconds(0.7F);
    EXPECT_TRUE(fist.activeSelf());
    EXPECT_TRUE(player->WeaponEffectsComponent->finishsound);
    seconds(0.1F);
    EXPECT_FALSE(fist.activeSelf());
    EXPECT_FALSE(player->WeaponEffectsComponent->finishsound);
    bodyAnimator().resetTrigger("uppercut");
    tap(InputButton::punch);
    EXPECT_TRUE(bodyAnimator().isTriggerSet("uppercut"));
    EXPECT_TRUE(fist.activeSelf());
}

TEST_F(PlayerControl, in_a_brawl_zone_the_punch_is_a_jab) {
    // This flag alone turns the same input from the uppercut into attack1, with child 3 of the
    // body shown in place of child 5.
    player->brawlactive = true;
    tap(InputButton::punch);
    EXPECT_TRUE(bodyAnimator().isTriggerSet("attack1"));
    EXPECT_TRUE(world.find("VisibleBody")->transform().child(3)->gameObject().activeSelf());
}

TEST_F(PlayerControl, a_reeling_player_cannot_punch) {
    player->ApplyDamage(10.0F, nullptr, false);
    // Read after the damage, so that only a change made by the punch itself can fail the
    // comparison.
    const int busy = player->WeaponEffectsComponent->finishsoundnumber;
    tap(InputButton::punch);
    EXPECT_EQ(player->WeaponEffectsComponent->finishsoundnumber, busy);
    EXPECT_FALSE(bodyAnimator().isTriggerSet("uppercut"));
}

/// Counts the colliders tagged "Player1" that enter its trigger volume.
struct BodyCounter final : platform::Behaviour {
    int entered = 0;
    void onTriggerEnter(platform::Collider& other) override {
        // Other colliders may cross the volume too; without the tag test, a count of 1 would not
        // say that the body was what came in.
        if (other.gameObject().compareTag("Player1")) {
            ++entered;
        }
    }
};

TEST_F(PlayerControl, the_body_collider_enters_trigger_volumes_as_player1_once) {
    platform::GameObject& zone = world.createObject("BrawlZone");
    zone.transform().setPosition({0.0F, 1.0F, 4.0F});
    auto& box = zone.add<platform::BoxCollider>();
    // Two units deep around z = 4, the zone covers z from 3 to 5. The player starts in front of
    // it, which the count of 0 confirms before the walk begins.
    box.setSize({3.0F, 2.0F, 2.0F});
    box.setTrigger(true);
    auto& counter = zone.add<BodyCounter>();
    world.wake(zone);
    world.destroy(object("FirstAid"));
    steps(2);
    EXPECT_EQ(counter.entered, 0);
    input().setMove({0.0F, 1.0F});
    seconds(1.5F);
    EXPECT_EQ(counter.entered, 1);
}

TEST_F(PlayerControl, blows_on_the_lean_point_and_the_body_collider_reach_the_hub) {
    kit::Hit blow;
    blow.amount = 20.0F;
    blow.kind = kit::HitKind::Bullet;
    blow.attacker = &object("InFront");
    // A blow of 20 takes off 10 here. The fall to 90 and then 80 shows that each of the two
    // objects passes its blow on, and passes it on once.
    EXPECT_TRUE(kit::deliverHit(object("LeanPoint"), blow));
    EXPECT_FLOAT_EQ(player->hitPoints, 90.0F);
    EXPECT_TRUE(kit::deliverHit(object("PlayerBody"), blow));
    EXPECT_FLOAT_EQ(player->hitPoints, 80.0F);
    EXPECT_EQ(object("PlayerBody").layer(), 20);
}

TEST_F(PlayerControl, walking_into_a_climbable_edge_climbs_onto_the_ledge) {
    world.destroy(object("FirstAid"));
    platform::GameObject& wall = world.createObject("Wall");
    // The wall fills z from 3 to 13 with its top at y = 2. The edge volume covers z from 2.3 to
    // 3.1, so it reaches 0.7 out from the wall's face and the player enters it before bumping into
    // the wall.
    wall.transform().setPosition({0.0F, 1.0F, 8.0F});
    wall.add<platform::BoxCollider>().setSize({4.0F, 2.0F, 10.0F});
    platform::GameObject& edge = world.createObject("Edge");
    edge.transform().setPosition({0.0F, 1.3F, 2.7F});
    auto& volume = edge.add<platform::BoxCollider>();
    volume.setSize({2.0F, 2.6F, 0.8F});
    volume.setTrigger(true);
    auto& climb = edge.add<kit::EdgeClimbZone>();
    world.wake(wall);
    world.wake(edge);
    input().setMove({0.0F, 1.0F});
    seconds(0.8F);
    EXPECT_TRUE(climb.climbing());
    EXPECT_TRUE(player->FPSWalkerComponent->hideWeapon);
    // Forward stays pressed for the rest of the climb, then a second without input lets the player
    // come to rest before the checks.
    seconds(1.0F);
    input().setMove({0.0F, 0.0F});
    seconds(1.0F);
    EXPECT_FALSE(climb.climbing());
    EXPECT_FALSE(player->FPSWalkerComponent->hideWeapon);
    // These limits put the player above the wall's top at y = 2 and past its face at z = 3, on the
    // ledge and not merely beside it.
    EXPECT_GT(player->transform().position().y, 2.8F);
    EXPECT_GT(player->transform().position().z, 3.2F);
}

TEST_F(PlayerControl, a_tap_of_use_on_a_weapon_picks_it_up) {
    // With the first-aid kit gone, the crate is the usable object in front of the player.
    world.destroy(object("FirstAid"));
    platform::GameObject& crate = object("InFront");
    crate.transform().setPosition({0.0F, 1.65F, 1.5F});
    crate.setTag("Usable");
    crate.add<platform::BoxCollider>().setSize({0.5F, 0.3F, 0.3F});
    auto& pickup = crate.add<kit::WeaponPickupItem>();
    pickup.weaponNumber = 3;
    world.wake(crate);
    steps(2);
    // The weapon must not be owned beforehand, or the check after the tap would prove nothing.
    ASSERT_FALSE(player->PlayerWeaponsComponent->weapon(3)->haveWeapon);
    input().hold(InputButton::use, 0.1F);
    seconds(0.5F);
    EXPECT_TRUE(player->PlayerWeaponsComponent->weapon(3)->haveWeapon);
}

/// A companion that counts the player's orders.
class Companion final : public kit::NpcLink {
public:
    int orders = 0;
    void CommandNPC() override { ++orders; }
    // Movement and spawning do nothing, so the companion stays where the test puts it, within the
    // player's reach.
    void GoToPosition(platform::Vec3 /*position*/, bool /*runToPos*/) override {}
    void SpawnNPC() override {}
};

TEST_F(PlayerControl, use_on_a_friendly_companion_gives_it_one_order_per_press) {
    world.destroy(object("FirstAid"));
    platform::GameObject& npc = object("InFront");
    npc.transform().setPosition({0.0F, 1.2F, 1.5F});
    npc.setLayer(13);
    npc.add<platform::CapsuleCollider>();
    auto& companion = npc.add<Companion>();
    // Side 1 is accepted as friendly and side 2 is turned away further down, with the companion
    // otherwise unchanged.
    companion.factionNum = 1;
    companion.followOnUse = true;
    world.wake(npc);
    steps(2);
    // Holding for 25 frames must still give a single order: the press counts, not the time the
    // button is down.
    input().hold(InputButton::use, 0.5F);
    seconds(0.7F);
    EXPECT_EQ(companion.orders, 1);
    EXPECT_EQ(player->AIComponent.get(), &companion);
    EXPECT_TRUE(player->crosshairTextureState);
    // An NPC of another side is not ordered about.
    companion.factionNum = 2;
    input().hold(InputButton::use, 0.1F);
    seconds(0.3F);
    EXPECT_EQ(companion.orders, 1);
    EXPECT_FALSE(player->crosshairTextureState);
}

TEST_F(PlayerControl, the_break_and_money_sounds_play_a_little_lower_in_bullet_time) {
    player->gasp = platform::AssetRef{"clip", "click_dry"};
    player->catchBreath = platform::AssetRef{"clip", "click_dry"};
    // Set straight on the clock, without a bullet time request, so the pitch has to follow the
    // clock's scale: at 0.5 it must land between 0.4 and 0.5.
    world.clock().setTimeScale(0.5F);
    // Repeated because the pitch is only known as a range; a single call could fall inside it by
    // chance.
    for (int i = 0; i < 20; ++i) {
        player->Destroysound();
        player->moneysound();
        EXPECT_GE(player->otherfx2->pitch, 0.4F);
        EXPECT_LE(player->otherfx2->pitch, 0.5F);
        EXPECT_GE(player->otherfx3->pitch, 0.4F);
        EXPECT_LE(player->otherfx3->pitch, 0.5F);
    }
}

TEST_F(PlayerControl, the_hub_sees_the_weapon_hidden_in_the_frame_the_weapon_hides_it) {
    input().press(InputButton::aim);
    seconds(0.3F);
    ASSERT_TRUE(player->zoomed);
    // An empty weapon that never reloads hides itself; the motor clears the flag after the frame.
    weapon().ammo = 0;
    weapon().bulletsLeft = 0;
    weapon().doReload = false;
    weapon().nonReloadWeapon = false;
    // Only one step: a hub that ran before the weapon would miss the flag in this frame, and the
    // motor would have cleared it by the next.
    steps(1);
    EXPECT_FALSE(player->zoomed);
}

TEST_F(PlayerControl, the_hubs_frame_allocates_nothing_while_walking_aiming_and_using) {
    input().setMove({0.3F, 1.0F});
    input().press(InputButton::aim);
    input().press(InputButton::use);
    input().press(InputButton::pee);
    // Half a second of warm-up lets buffers grow and one-time work finish before the count is
    // taken.
    seconds(0.5F);
    const long before = platform::test::allocationCount();
    for (int i = 0; i < 50; ++i) {
        // Calls the hub's two frame methods directly, so that allocations by the rest of the world
        // are not counted.
        player->update();
        player->lateUpdate();
    }
    EXPECT_EQ(platform::test::allocationCount(), before);
}

// Has no SetUp of its own: each test writes its store keys first and then calls load(), because
// the start reads them.
class PlayerStart : public PlayerFixture {};

TEST_F(PlayerStart, a_survival_level_one_places_all_five_vornas) {
    storeKey(world.store(), keys::SurvivalMode, 1);
    storeKey(world.store(), keys::Level, 1);
    load();
    // The test stored no wave count, so the 5 is written by the start itself on level 1; the
    // later-wave case shows a stored count being kept.
    EXPECT_EQ(readKey(world.store(), keys::Vornainitwave), 5);
    EXPECT_EQ(readKey(world.store(), keys::Vornanumber), 0);
    for (const auto* vorna : {&player->Vorna0, &player->Vorna1, &player->Vorna2, &player->Vorna3, &player->Vorna4}) {
        EXPECT_TRUE((*vorna)->activeSelf());
    }
    ASSERT_TRUE(player->vornas->activeSelf());
    EXPECT_EQ(*platform::shownText(player->vornas->transform().child(0)->gameObject()), "x0");
}

TEST_F(PlayerStart, a_later_survival_wave_places_as_many_vornas_as_stored) {
    storeKey(world.store(), keys::SurvivalMode, 1);
    storeKey(world.store(), keys::Level, 4);
    // Two are placed counting from Vorna0, so Vorna1 is the last one active and Vorna2 the first
    // left off.
    storeKey(world.store(), keys::Vornainitwave, 2);
    load();
    EXPECT_TRUE(player->Vorna1->activeSelf());
    EXPECT_FALSE(player->Vorna2->activeSelf());
}

TEST_F(PlayerStart, a_story_level_with_the_vorna_option_places_one_and_hides_the_survival_count) {
    storeKey(world.store(), keys::Vorna, 1);
    load();
    EXPECT_TRUE(player->Vorna0->activeSelf());
    EXPECT_FALSE(player->Vorna1->activeSelf());
    EXPECT_FALSE(player->vornas->activeSelf());
}

TEST_F(PlayerStart, the_reload_button_hides_once_the_rate_prompt_was_accepted) {
    storeKey(world.store(), keys::Touch, 1);
    load();
    EXPECT_FALSE(player->reloadbut->activeSelf());
}

TEST_F(PlayerStart, the_player_leaves_its_template_root_and_the_root_goes) {
    // The second argument loads the rig below an object named TemplateRoot. The step gives the
    // player time to detach and the root time to be removed.
    load({}, true);
    steps(1);
    EXPECT_EQ(player->transform().parent(), nullptr);
    EXPECT_EQ(world.find("TemplateRoot"), nullptr);
}

TEST_F(PlayerStart, every_start_restores_the_physics_step_of_the_first) {
    load();
    EXPECT_FLOAT_EQ(player->initialFixedTime, kDt);
    world.clock().setFixedDeltaTime(kDt * 0.35F); // left in slow motion
    // A second start on the same player must put 0.02 back. Taking the clock's current 0.007 as
    // the initial step would keep the physics in slow motion from then on.
    player->start();
    EXPECT_FLOAT_EQ(player->initialFixedTime, kDt);
    EXPECT_FLOAT_EQ(world.clock().fixedDeltaTime(), kDt);
}

} // namespace
} // namespace game::test
