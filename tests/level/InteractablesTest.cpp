// The mystery box, the stands and the football's kick zone as their templates ship, around a bare
// player hub (its pop-up, its input, its effects component).

#include "InteractablesFixture.hpp"

#include "destructibles/ExplosiveObject.hpp"
#include "kit/ImpactEffects.hpp"
#include "kit/InputMapper.hpp"
#include "kit/ObjectPool.hpp"
#include "kit/PlayerCameraRig.hpp"
#include "kit/WeaponPickupItem.hpp"
#include "level/Ammopickupmore.hpp"
#include "level/detectsoccer.hpp"
#include "level/selectweap.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/render/Renderers.hpp"
#include "platform/ui/ScreenText.hpp"
#include "platform/ui/TextAccess.hpp"
#include "player/FPSPlayer.hpp"
#include "state/ProgressKeys.hpp"
#include "weapons/WeaponBehavior.hpp"

#include <gmock/gmock.h>

#include <algorithm>

namespace interactables_test {
namespace {

// A bare player hub for the props to talk to. Member initialisers build the objects and components
// in declaration order, each using the ones above it, and the constructor body then links them;
// moving a component above its object would use a reference that is not yet bound.
class LevelPropsTest : public PropsTest {
protected:
    LevelPropsTest() {
        playerObject.setTag("Player");
        camera.setTag("MainCamera");
        rig.playerObj = platform::Handle<GameObject>(&playerObject);
        rig.weaponObj = platform::Handle<GameObject>(&weaponRig);
        player.InputComponent = platform::Handle<kit::InputMapper>(&input);
        player.Score = platform::Handle<GameObject>(&score);
        // Builds the chain Score, Panel, Text that scoreText() walks by taking the first child
        // twice, so nothing else may be added ahead of these two.
        world.createObject("Text", &world.createObject("Panel", &score.transform()).transform())
            .add<platform::ScreenText>();
        // Starts out set so that the bottle stand test can see the stand clear it.
        bottle.add<game::WeaponBehavior>().throwobj = true;
        knife.add<game::WeaponBehavior>();
        // Both weapons inactive means empty hands, the state the stands look for.
        bottle.setActive(false);
        knife.setActive(false);
    }
    std::string scoreText() {
        const std::string* text =
            platform::shownText(score.transform().children().front()->children().front()->gameObject());
        return text != nullptr ? *text : std::string();
    }

    // Placed 20 units from the origin, where the props go; the tests send separate walkers into
    // the triggers instead of moving this object.
    GameObject& playerObject = object("Player", Vec3{0.0F, 0.0F, -20.0F});
    game::FPSPlayer& player = playerObject.add<game::FPSPlayer>();
    kit::InputMapper& input = playerObject.add<kit::InputMapper>();
    GameObject& camera = object("Main Camera", Vec3{0.0F});
    kit::PlayerCameraRig& rig = camera.add<kit::PlayerCameraRig>();
    GameObject& weaponRig = object("WeaponRig", Vec3{0.0F});
    kit::ImpactEffects& effects = weaponRig.add<kit::ImpactEffects>();
    GameObject& score = object("Score", Vec3{0.0F});
    GameObject& bottle = object("PupkinBottle", Vec3{0.0F});
    GameObject& knife = object("PupkinKnife", Vec3{0.0F});
};

// ---- the mystery box --------------------------------------------------------------------------

struct BoxCase {
    const char* name;
    // The first two numbers are written to the store, and `vornaMayCome` is the answer expected
    // from vornaMayAppear for them.
    int vorna;
    int vornanumber;
    bool vornaMayCome;
};

class MysteryBoxTest : public LevelPropsTest, public testing::WithParamInterface<BoxCase> {};

// Many boxes run side by side: the test follows them step by step to just before the shortest
// possible spin ends, then past the longest, and counts what is left. Each box must leave exactly
// one active prize and vanish itself.
TEST_P(MysteryBoxTest, SpinsThroughItsIconsAndReleasesOnePrize) {
    frame(); // the player's start counts the Vornas in play
    // Written after that first step, because the count made at the player's start would otherwise
    // replace the number the case asks for.
    store->setInt(game::keys::Vorna, GetParam().vorna);
    store->setInt(game::keys::Vornanumber, GetParam().vornanumber);
    ASSERT_EQ(game::Ammopickupmore::vornaMayAppear(*store), GetParam().vornaMayCome);
    // The prize is drawn by chance, so one box would prove little; sixteen draws give both a
    // weapon and, where allowed, a Vorna room to turn up.
    constexpr int kBoxes = 16;
    std::vector<GameObject*> boxes;
    std::vector<game::Ammopickupmore*> logic;
    for (int b = 0; b < kBoxes; ++b) {
        // Ten units apart, so that a walker of radius 0.3 enters only its own box.
        boxes.push_back(&place("props/mysterybox", Vec3{10.0F * static_cast<float>(b), 0.0F, 0.0F}));
        logic.push_back(boxes.back()->get<game::Ammopickupmore>());
    }
    // Handles are copied out now because the boxes are gone by the end. After the long run below,
    // `boxes` and `logic` hold pointers to destroyed objects and must not be followed, while a
    // handle can still be asked whether its object lives.
    std::vector<platform::Handle<GameObject>> minigun, rpg, vorna, zombie, vornaIcon;
    for (auto* l : logic) {
        minigun.push_back(l->minigun);
        rpg.push_back(l->rpg);
        vorna.push_back(l->vorna);
        zombie.push_back(l->zombie);
        vornaIcon.push_back(l->vornaicon);
    }
    frame();
    for (int b = 0; b < kBoxes; ++b) {
        walker("Player", Vec3{10.0F * static_cast<float>(b), 0.5F, 0.0F});
    }
    frame();
    bool vornaIconShown = false;
    for (int b = 0; b < kBoxes; ++b) {
        ASSERT_TRUE(logic[b]->enter);
        // `i` holds the number of spins drawn on entry, 5 to 9; the two waits below are worked out
        // from these limits.
        EXPECT_GE(logic[b]->i, 5);
        EXPECT_LE(logic[b]->i, 9);
    }
    // Five spins at least, of 0.6 s without Vorna's icon and 0.8 s with it.
    const float spin = GetParam().vornaMayCome ? 0.8F : 0.6F;
    // Stops 0.1 s short of five spins, at 2.9 s without Vorna's icon and 3.9 s with it, when no
    // box may have finished. Stepping frame by frame matters, since an icon is active only for
    // part of a spin and could be missed between longer runs.
    for (float t = 0.0F; t < 5.0F * spin - 0.1F; t += kDt) {
        frame();
        for (int b = 0; b < kBoxes; ++b) {
            vornaIconShown = vornaIconShown || vornaIcon[b]->activeSelf();
        }
    }
    for (const GameObject* box : boxes) {
        EXPECT_TRUE(world.find(box->name()) != nullptr);
    }
    // Carries the total past nine spins, the longest draw: 2.9 + 2.4 + 0.2 = 5.5 s against 5.4 s,
    // or 3.9 + 3.2 + 0.2 = 7.3 s against 7.2 s.
    run(4.0F * spin + 0.2F);
    int vornas = 0;
    int weapons = 0;
    for (int b = 0; b < kBoxes; ++b) {
        int prizes = 0;
        // Prizes that were not drawn may be either destroyed or merely inactive; both count as
        // absent.
        for (auto* prize : {&minigun, &rpg, &vorna, &zombie}) {
            if (GameObject* p = (*prize)[b].get(); p != nullptr && p->activeSelf()) {
                ++prizes;
                EXPECT_EQ(p->transform().parent(), nullptr) << "the prize stays without its box";
            }
        }
        EXPECT_EQ(prizes, 1) << "box " << b;
        // The icon was never detached, so its handle dying shows that the box went and took its
        // remaining children along.
        EXPECT_FALSE(vornaIcon[b].alive()) << "the box is gone";
        vornas += vorna[b].alive() && vorna[b]->activeSelf() ? 1 : 0;
        for (auto* prize : {&minigun, &rpg}) {
            if (GameObject* p = (*prize)[b].get(); p != nullptr && p->activeSelf()) {
                ++weapons;
                EXPECT_TRUE(p->compareTag("Usable"));
            }
        }
    }
    // Checked both ways: the icon has to turn up when Vorna may come, and must not appear even
    // once when she may not.
    EXPECT_EQ(vornaIconShown, GetParam().vornaMayCome);
    if (GetParam().vornaMayCome) {
        EXPECT_GT(vornas, 0);
    } else {
        EXPECT_EQ(vornas, 0) << "a draw of Vorna gives the minigun";
    }
    EXPECT_GT(weapons, 0);
}

// The option alone is not enough: with it on, five Vornas already in play still rule out another.
INSTANTIATE_TEST_SUITE_P(Options, MysteryBoxTest,
                         testing::Values(BoxCase{"VornaOn", 1, 0, true}, BoxCase{"VornaOff", 0, 0, false},
                                         BoxCase{"FiveVornasInPlay", 1, 5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelPropsTest, MysteryBoxPrizeCannotBeTakenDuringTheSpin) {
    GameObject& box = place("props/mysterybox");
    auto& logic = *box.get<game::Ammopickupmore>();
    frame();
    walker("Player", Vec3{0.0F, 0.5F, 0.0F});
    frame();
    // Well inside the first spin, which lasts at least 0.6 s, at a moment when the minigun is the
    // icon on show.
    run(0.25F);
    ASSERT_TRUE(logic.minigun->activeSelf());
    // Being visible must not make it usable: the tag and the pickup component are both held back
    // until the spin is over.
    EXPECT_FALSE(logic.minigun->compareTag("Usable"));
    EXPECT_FALSE(logic.minigun->get<kit::WeaponPickupItem>()->enabled());
}

// ---- stands -----------------------------------------------------------------------------------

TEST_F(LevelPropsTest, BottleStandGivesTheBottleAndIsBack182SecondsLater) {
    GameObject& stand = place("props/bottleStand");
    auto& logic = *stand.get<game::selectweap>();
    // The template cannot refer to this test's weapons, so they are linked by hand before the
    // first step.
    logic.bottleobj = platform::Handle<GameObject>(&bottle);
    logic.knifeobj = platform::Handle<GameObject>(&knife);
    knife.setActive(false);
    frame();
    GameObject& display = stand.transform().children().front()->gameObject();
    auto& sphere = *stand.get<platform::SphereCollider>();
    auto& sound = *stand.get<platform::AudioSource>();
    GameObject& body = walker("Player1", Vec3{0.0F, 0.9F, 0.0F});
    frame();
    EXPECT_TRUE(bottle.activeSelf());
    EXPECT_FALSE(bottle.get<game::WeaponBehavior>()->throwobj);
    EXPECT_FALSE(knife.activeSelf());
    EXPECT_FALSE(display.activeSelf());
    EXPECT_TRUE(player.peecola);
    EXPECT_TRUE(sound.enabled());
    EXPECT_FALSE(sphere.enabled());
    // 102 steps: `peecola` lasts about two seconds after the bottle is taken.
    run(2.04F);
    EXPECT_FALSE(player.peecola);
    // Clear the way for the restock: a body left inside would meet the sphere as soon as it is
    // enabled again.
    body.transform().setPosition(Vec3{0.0F, 0.9F, -10.0F});
    bottle.setActive(false);
    // 2.04 + 179.9 puts the clock at 181.94 s after the taking, still too early; the 0.2 s below
    // brings it to 182.14 s, so the return has to fall between the two.
    run(179.9F);
    EXPECT_FALSE(display.activeSelf());
    run(0.2F);
    EXPECT_TRUE(display.activeSelf());
    EXPECT_TRUE(sphere.enabled());
    EXPECT_FALSE(sound.enabled());
}

TEST_F(LevelPropsTest, KnifeStandWaitsForFreeHandsAndWorksOnce) {
    GameObject& stand = place("props/knifeStand");
    auto& logic = *stand.get<game::selectweap>();
    logic.bottleobj = platform::Handle<GameObject>(&bottle);
    logic.knifeobj = platform::Handle<GameObject>(&knife);
    // An active bottle counts as a weapon in hand, which the knife stand must respect.
    bottle.setActive(true);
    frame();
    GameObject& body = walker("Player1", Vec3{0.0F, 0.9F, 0.0F});
    frame();
    EXPECT_FALSE(knife.activeSelf()) << "the bottle is in hand";
    EXPECT_TRUE(bottle.activeSelf());
    // Step out, free the hands and come back, with two steps each way for the physics to register
    // the change. That gives a fresh entry, so the test does not depend on whether standing inside
    // would be enough.
    body.transform().setPosition(Vec3{0.0F, 0.9F, -10.0F});
    frame();
    frame();
    bottle.setActive(false);
    body.transform().setPosition(Vec3{0.0F, 0.9F, 0.0F});
    frame();
    frame();
    EXPECT_TRUE(knife.activeSelf());
    EXPECT_FALSE(player.peecola) << "only the bottle fills the player up";
    // Taken while the stand still exists; after the run the `stand` reference must not be used,
    // only the handle.
    const platform::Handle<GameObject> handle(&stand);
    run(2.1F);
    EXPECT_FALSE(handle.alive());
}

struct CashCase {
    int map;
    std::int32_t cash;
    bool triggerBody;
};

class CashStandTest : public LevelPropsTest, public testing::WithParamInterface<CashCase> {};

TEST_P(CashStandTest, PaysTheMapsCashOnce) {
    store->setInt(game::keys::Map, GetParam().map);
    // A balance other than zero shows that the cash is added and not merely written: map 0 gives
    // 10 + 50 = 60, map 1 gives 110.
    store->setInt(game::keys::GoldLevel, 10);
    GameObject& stand = place("props/cashstand");
    const platform::Handle<GameObject> handle(&stand);
    frame();
    // The body reaches the pedestal too: a trigger body enters both of the stand's colliders.
    walker("Player1", Vec3{0.0F, 0.4F, 0.0F}, GetParam().triggerBody);
    // Five steps, leaving time for a second payment to show up if each collider entered were to
    // pay.
    run(0.1F);
    EXPECT_EQ(store->getInt(game::keys::GoldLevel), 10 + GetParam().cash);
    EXPECT_EQ(scoreText(), "+" + std::to_string(GetParam().cash));
    EXPECT_FALSE(handle.alive());
}

// Maps 1 and 5 pay the same 100, map 0 only 50. The suffix in the name generator keeps the
// trigger-body cases apart from the plain ones of the same map, as GoogleTest needs unique names.
INSTANTIATE_TEST_SUITE_P(Maps, CashStandTest,
                         testing::Values(CashCase{0, 50, false}, CashCase{1, 100, false}, CashCase{5, 100, false},
                                         CashCase{0, 50, true}, CashCase{1, 100, true}),
                         [](const auto& info) {
                             return "Map" + std::to_string(info.param.map) +
                                    (info.param.triggerBody ? "TriggerBody" : "");
                         });

// ---- the kick zone ----------------------------------------------------------------------------

class KickZoneTest : public LevelPropsTest {
protected:
    KickZoneTest() {
        // The pool has to exist before the step at the end of this constructor, by which time the
        // zone hands its ball over to it.
        kit::ObjectPool& p = object("Pool", Vec3{0.0F, -50.0F, 0.0F}).add<kit::ObjectPool>();
        pool = &p;
        zoneObject = &place("props/kickzone", Vec3{0.0F, 1.0F, 0.0F});
        zone = zoneObject->get<game::detectsoccer>();
        frame();
    }
    // A press lasts until it is released, so holding across several steps can start kick after
    // kick; tests that want a single kick release after one step.
    void hold(bool down) {
        if (down) {
            inputSystem.script().press(platform::InputButton::kick);
        } else {
            inputSystem.script().release(platform::InputButton::kick);
        }
    }
    // The ball of the last kick, read through a handle, so it can be null; tests assert on it
    // before they use it.
    GameObject* ball() { return zone->projectile.get(); }

    platform::InputSystem& inputSystem = world.addSystem(std::make_unique<platform::InputSystem>());
    kit::ObjectPool* pool = nullptr;
    GameObject* zoneObject = nullptr;
    game::detectsoccer* zone = nullptr;
};

TEST_F(KickZoneTest, BringsItsBallToThePool) {
    EXPECT_EQ(pool->size(game::detectsoccer::kBallSlot), 1);
}

TEST_F(KickZoneTest, KickWithoutABallIsAnOrdinaryKickThatHoldsFor1Point5Seconds) {
    hold(true);
    frame();
    hold(false);
    EXPECT_TRUE(zone->initial);
    EXPECT_TRUE(effects.finishsound);
    EXPECT_EQ(effects.finishsoundnumber, 1);
    // 72 steps, then 5 more below: the kick is still on after 1.44 s and over by 1.54 s, which
    // brackets the 1.5 s. When it ends, the busy flag and the count must both be given back.
    run(1.44F);
    EXPECT_TRUE(zone->initial);
    run(0.1F);
    EXPECT_FALSE(zone->initial);
    EXPECT_FALSE(effects.finishsound);
    EXPECT_EQ(effects.finishsoundnumber, 0);
    // Held on, the kick comes again as soon as the last one is over.
    hold(true);
    // Longer than one kick, so the kick seen here is the second. A count of 1 and not 2 shows that
    // the first gave its share back before the next took one.
    run(1.6F);
    EXPECT_TRUE(zone->initial);
    EXPECT_EQ(effects.finishsoundnumber, 1) << "one kick at a time";
}

TEST_F(KickZoneTest, NoKickWhileHitOrWhileAnotherAttackIsBusy) {
    player.gethitbool = true;
    hold(true);
    run(0.2F);
    EXPECT_FALSE(zone->initial);
    player.gethitbool = false;
    // This call raises the busy count to 1 itself; that it is still 1 at the end shows the zone
    // added nothing, although kick was held throughout.
    effects.beginAttack();
    run(0.2F);
    EXPECT_FALSE(zone->initial);
    EXPECT_EQ(effects.finishsoundnumber, 1);
}

TEST_F(KickZoneTest, BallInTheZoneShowsTheButtonAndIsKickedAlongTheOrigin) {
    GameObject& placed = place("props/footballPlaced", Vec3{0.0F, 0.4F, 0.9F});
    const platform::Handle<GameObject> placedHandle(&placed);
    // Kinematic, so that the ball neither falls nor rolls out of the zone before the kick.
    placed.get<platform::Rigidbody>()->setKinematic(true);
    run(0.1F);
    EXPECT_TRUE(zone->soccerinit);
    EXPECT_TRUE(zone->buttonsoccer->activeSelf());
    hold(true);
    frame();
    hold(false);
    EXPECT_FALSE(zone->buttonsoccer->activeSelf());
    ASSERT_NE(ball(), nullptr);
    EXPECT_EQ(pool->slotOf(*ball()), game::detectsoccer::kBallSlot);
    run(0.04F);
    EXPECT_FALSE(placedHandle.alive()) << "the placed ball leaves play for the pool's";
    for (const platform::Collider* c : ball()->getAllInChildren<platform::Collider>(true)) {
        EXPECT_TRUE(c->enabled());
    }
    run(0.2F);
    const Vec3 velocity = ball()->get<platform::Rigidbody>()->velocity();
    const Vec3 forward = zone->shotOrigin->transform().forward();
    // The dot product is the part of the velocity that points along the origin's forward axis, so
    // a fast ball flying sideways would not pass.
    EXPECT_GT(glm::dot(velocity, forward), 5.0F);
    EXPECT_TRUE(ball()->get<game::ExplosiveObject>()->activesoccer);
    // A second kick 1 s later does nothing; after 2.2 s it works again.
    run(0.8F);
    // About 1.06 s after the kick. The press must not raise the count, and the 1.3 s below takes
    // the time to roughly 2.4 s, when the kick is over and a new press counts. A kick with a ball
    // thus holds longer than the 1.5 s of an ordinary one.
    hold(true);
    frame();
    EXPECT_TRUE(zone->initial);
    EXPECT_EQ(effects.finishsoundnumber, 1);
    hold(false);
    run(1.3F);
    EXPECT_FALSE(zone->initial);
    hold(true);
    frame();
    EXPECT_TRUE(zone->initial);
}

TEST_F(KickZoneTest, BallTakenOutOfPlayComesBackSolidAndDrawn) {
    hold(false);
    // Spawned directly from the pool, so the ball lying in the zone is the very one a kick will
    // ask for.
    GameObject* pooled = pool->spawn(game::detectsoccer::kBallSlot, Vec3{0.0F, 0.4F, 0.9F}, platform::Quat{1, 0, 0, 0});
    ASSERT_NE(pooled, nullptr);
    pooled->get<platform::Rigidbody>()->setKinematic(true);
    run(2.2F); // the ball is "soccer" once its live window is over
    ASSERT_TRUE(pooled->compareTag("soccer"));
    EXPECT_TRUE(zone->soccerinit);
    // Kick held as the ball comes: it leaves play at once and the pool's ball is kicked.
    zone->soccerinit = false;
    hold(true);
    frame();
    ASSERT_EQ(ball(), pooled) << "the one pooled ball is used again";
    // A pooled object is used again and not rebuilt, so whatever was switched off when it left
    // play must be on again, or the kicked ball would be invisible or pass through things.
    for (const platform::Collider* c : pooled->getAllInChildren<platform::Collider>(true)) {
        EXPECT_TRUE(c->enabled());
    }
    for (const platform::MeshRenderer* m : pooled->getAllInChildren<platform::MeshRenderer>(true)) {
        EXPECT_TRUE(m->enabled());
    }
}

TEST_F(KickZoneTest, KickSoundPitchFollowsTheTimeScale) {
    GameObject& placed = place("props/footballPlaced", Vec3{0.0F, 0.4F, 0.9F});
    placed.get<platform::Rigidbody>()->setKinematic(true);
    run(0.2F);
    world.clock().setTimeScale(0.5F);
    hold(true);
    // The player's bullet time eases the scale back towards 1: take the scale of the kick's frame.
    const float before = world.clock().timeScale();
    frame();
    const float after = world.clock().timeScale();
    // Guards the bounds below: had the scale already eased back to 1, an unscaled pitch would pass
    // them.
    ASSERT_LT(after, 0.6F);
    const float pitch = zone->aSource->pitch;
    // Accepts a pitch from 0.75 to 1 times the scale. Both readings are used because the kick may
    // see the scale before or after that step's easing; at 0.5 the floor is 0.375, while the
    // ceiling stays under 0.6, so a pitch that ignored the scale would fail.
    EXPECT_GE(pitch, 0.75F * std::min(before, after));
    EXPECT_LE(pitch, std::max(before, after));
}

} // namespace
} // namespace interactables_test
