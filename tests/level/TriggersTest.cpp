/*
 * Exercises small level behaviours one at a time: trigger zones, random placements, timed showing
 * and hiding, a page pick-up, a camera hand-over and a scream. The tests wire a behaviour's
 * handles by hand in a GameWorld of their own, then start it by calling its hook or method
 * directly, by activating its object or by running frames. Timed effects are checked shortly
 * before and shortly after they are due. Random ones are repeated over many seeds or showings, and
 * a set collects the outcomes so that a choice that never turns up fails the test.
 */
#include "GameTestWorld.hpp"

#include "kit/NpcLink.hpp"
#include "level/EdgeClimbTriggerActivate.hpp"
#include "level/HotelController.hpp"
#include "level/PagePickup.hpp"
#include "level/Screamslow.hpp"
#include "level/TarvikPosition.hpp"
#include "level/activatenext.hpp"
#include "level/cameramovements.hpp"
#include "level/delay.hpp"
#include "level/kidinfo.hpp"
#include "level/kidposition.hpp"
#include "level/kidscape.hpp"
#include "level/pageposition.hpp"
#include "level/textures.hpp"
#include "platform/anim/Animation.hpp"
#include "platform/audio/AudioListener.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Renderers.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/ui/UiButton.hpp"

#include <gtest/gtest.h>

#include <set>

namespace {

using game_test::GameWorld;
namespace keys = game::keys;
using platform::GameObject;
using platform::Handle;

/// A collider on an object with `tag`, as the trigger hooks receive it.
platform::Collider& tagged(GameWorld& w, const char* tag) {
    // The tag doubles as the object's name. Each call makes a new object, so two calls with the
    // same tag give two different colliders.
    GameObject& o = w.object(tag);
    o.setTag(tag);
    return o.add<platform::BoxCollider>();
}

TEST(kidinfo, thePlayersBodyShowsTheHintAndItsSignalAndTheHintHidesTenSecondsLater) {
    GameWorld w;
    GameObject& info = w.inactive("Info");
    GameObject& signal = w.inactive("Signal");
    auto& zone = w.object("Zone").add<game::kidinfo>();
    zone.info = Handle<GameObject>(&info);
    zone.signal = Handle<GameObject>(&signal);
    zone.onTriggerEnter(tagged(w, "Player"));
    EXPECT_FALSE(info.activeSelf()) << "only the body collider counts";
    zone.onTriggerEnter(tagged(w, "Player1"));
    EXPECT_TRUE(info.activeSelf());
    EXPECT_TRUE(signal.activeSelf());
    // The checks at 9.9 and 10.1 seconds enclose the ten-second limit. The signal has no such
    // limit and must still be shown at the last check.
    w.run(9.9F);
    EXPECT_TRUE(info.activeSelf());
    w.run(0.2F);
    EXPECT_FALSE(info.activeSelf());
    EXPECT_TRUE(signal.activeSelf());
}

TEST(kidposition, activatesExactlyOneOfTheFourPlacementsAndEachCanBeChosen) {
    std::set<int> chosen;
    // With even odds, one given kid is missed in all forty draws with a chance of 0.75 to the
    // power of 40, about 0.00001. The seeds are fixed, so the outcome does not vary between runs.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        GameWorld w;
        w.world.random().reseed(seed);
        std::array<GameObject*, 4> kids{};
        GameObject& holder = w.inactive("Kids");
        auto& placer = holder.add<game::kidposition>();
        for (int i = 0; i < 4; ++i) {
            kids[static_cast<std::size_t>(i)] = &w.inactive("Kid" + std::to_string(i));
        }
        placer.kid = Handle<GameObject>(kids[0]);
        placer.kid2 = Handle<GameObject>(kids[1]);
        placer.kid3 = Handle<GameObject>(kids[2]);
        placer.kid4 = Handle<GameObject>(kids[3]);
        // The handles must be in place by now: the kids are checked without a frame in between, so
        // the draw has to happen during activation itself.
        holder.setActive(true);
        int active = 0;
        for (int i = 0; i < 4; ++i) {
            if (kids[static_cast<std::size_t>(i)]->activeSelf()) {
                ++active;
                chosen.insert(i);
            }
        }
        EXPECT_EQ(active, 1) << "seed " << seed;
    }
    EXPECT_EQ(chosen.size(), 4U);
}

// Its endless routine adds one to steps on each frame it runs, so a count that stands still shows
// that the routine was stopped. The overrides are empty because the tests need neither movement
// nor spawning.
struct TestChild final : kit::NpcLink {
    void GoToPosition(platform::Vec3, bool) override {}
    void SpawnNPC() override {}
    platform::Routine wander() {
        for (;;) {
            ++steps;
            // Gives control back until the next frame; without it the loop would never return to
            // the world.
            co_await platform::nextFrame();
        }
    }
    int steps = 0;
};

TEST(kidscape, theChildReachingItStoresKidStopsItAndHidesItAway) {
    GameWorld w;
    GameObject& child = w.object("Child");
    child.setTag("kid1");
    auto& collider = child.add<platform::BoxCollider>();
    auto& ai = child.add<TestChild>();
    auto& agent = child.add<platform::NavMeshAgent>();
    std::vector<GameObject*> parts;
    // Five children give the escape both of the indices it hides, 3 and 4, next to earlier ones
    // that stay shown, of which index 2 is checked.
    for (int i = 0; i < 5; ++i) {
        parts.push_back(&w.world.createObject("Part" + std::to_string(i), &child.transform()));
    }
    ai.startRoutine("wander", ai.wander());
    // Lets the routine get going first, so that the escape is tested against a running one.
    w.frame();
    auto& escape = w.object("Escape").add<game::kidscape>();
    // The tag "kid" only resembles "kid1", so the key has to stay at 0: the tag must match in
    // full.
    escape.onTriggerEnter(tagged(w, "kid"));
    EXPECT_EQ(w.key(keys::Kid), 0) << "only the escaping child counts";
    escape.onTriggerEnter(collider);
    EXPECT_EQ(w.key(keys::Kid), 1);
    EXPECT_FALSE(agent.enabled());
    EXPECT_EQ(child.transform().position(), game::kidscape::kHidingPlace);
    // Taken after the escape and compared half a second later; a single further pass of wander()
    // would already make the two differ.
    const int steps = ai.steps;
    w.run(0.5F);
    EXPECT_EQ(ai.steps, steps) << "its routines stopped";
    EXPECT_TRUE(parts[2]->activeSelf());
    EXPECT_FALSE(parts[3]->activeSelf());
    EXPECT_FALSE(parts[4]->activeSelf());
}

// With four children the last index is 3, so there is no index 4 to hide. This child also has no
// NpcLink and no NavMeshAgent, and its escape must be stored all the same.
TEST(kidscape, aChildWithFewerChildrenHidesWhatItHas) {
    GameWorld w;
    GameObject& child = w.object("Child");
    child.setTag("kid1");
    auto& collider = child.add<platform::BoxCollider>();
    std::vector<GameObject*> parts;
    for (int i = 0; i < 4; ++i) {
        parts.push_back(&w.world.createObject("Part" + std::to_string(i), &child.transform()));
    }
    w.object("Escape").add<game::kidscape>().onTriggerEnter(collider);
    EXPECT_FALSE(parts[3]->activeSelf());
    EXPECT_EQ(w.key(keys::Kid), 1);
}

// The GameWorld base is built before the members, which lets their initialisers call inactive().
// holder has to be declared above placer, which is added to it. The holder stays inactive until
// shown(), so a test can still set the level key after construction.
struct TarvikWorld : GameWorld {
    std::vector<GameObject*> entries;
    GameObject& holder = inactive("Tarviks");
    game::TarvikPosition& placer = holder.add<game::TarvikPosition>();

    explicit TarvikWorld(int count, std::uint64_t seed) {
        world.random().reseed(seed);
        for (int i = 0; i < count; ++i) {
            entries.push_back(&inactive("Tarvik" + std::to_string(i)));
            placer.Tarvik.emplace_back(entries.back());
        }
    }
    // Activates the holder, runs one frame and returns the index of the active entry, or -1 if
    // none is active. With several active entries the expectation fails and the last index is
    // returned.
    int shown() {
        holder.setActive(true);
        frame();
        int which = -1;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i]->activeSelf()) {
                EXPECT_EQ(which, -1) << "one entry at most";
                which = static_cast<int>(i);
            }
        }
        return which;
    }
};

TEST(TarvikPosition, levelOneAlwaysShowsTheSecondEntryOtherLevelsTheDrawnOne) {
    std::set<int> drawn;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        // Both worlds get the same seed. Level 1 must give index 1 for each of them, while level 2
        // has to spread over 0, 1 and 2, so the fixed entry cannot be a lucky draw.
        TarvikWorld level1(3, seed);
        level1.set(keys::Level, 1);
        EXPECT_EQ(level1.shown(), 1) << "seed " << seed;
        TarvikWorld level2(3, seed);
        level2.set(keys::Level, 2);
        const int which = level2.shown();
        EXPECT_EQ(which, level2.placer.index);
        drawn.insert(which);
    }
    EXPECT_EQ(drawn.size(), 3U);
}

// In a list of one, index 1 does not exist, so level 1 has to settle for index 0. An empty list
// has no valid index at all, and shown() keeps its -1.
TEST(TarvikPosition, levelOneWithASingleEntryShowsItAndAnEmptyListShowsNothing) {
    TarvikWorld one(1, 3);
    one.set(keys::Level, 1);
    EXPECT_EQ(one.shown(), 0);
    TarvikWorld none(0, 3);
    EXPECT_EQ(none.shown(), -1);
}

TEST(pageposition, putsThePageAtOneOfItsThreePlacesLyingFlat) {
    std::set<std::size_t> used;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        GameWorld w;
        w.world.random().reseed(seed);
        GameObject& page = w.object("Page");
        page.add<game::pageposition>();
        w.frame();
        const platform::Vec3 p = page.transform().position();
        bool found = false;
        for (std::size_t i = 0; i < game::pageposition::kPlaces.size(); ++i) {
            // epsilonEqual compares each component on its own and all() joins the results, so x, y
            // and z must each lie within 0.0001 of the same place.
            if (glm::all(glm::epsilonEqual(p, game::pageposition::kPlaces[i], 1e-4F))) {
                used.insert(i);
                found = true;
            }
        }
        EXPECT_TRUE(found) << p.x << " " << p.y << " " << p.z;
        const platform::Vec3 e = page.transform().eulerAngles();
        // Angles read back from a rotation lose precision near a pitch of 90 degrees, so the
        // tolerance is far wider than the one for the position.
        EXPECT_NEAR(e.x, 90.0F, 0.05F);
        EXPECT_NEAR(e.y, 270.0F, 0.05F);
    }
    EXPECT_EQ(used.size(), 3U);
}

TEST(pageposition, aMapsOwnSpotsReplaceTheDefaultOnesAndNoSpotsLeaveThePageWhereItLies) {
    const std::vector<platform::Vec3> spots{{1.0F, 0.01F, 2.0F}, {-3.0F, 3.21F, 4.0F}, {5.0F, -2.59F, -6.0F}};
    std::set<std::size_t> used;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        GameWorld w;
        w.world.random().reseed(seed);
        GameObject& page = w.object("Page");
        // The list is replaced before the first frame, which is when the page is moved; a later
        // change would miss the placement.
        page.add<game::pageposition>().places = spots;
        w.frame();
        const platform::Vec3 p = page.transform().position();
        for (std::size_t i = 0; i < spots.size(); ++i) {
            if (glm::all(glm::epsilonEqual(p, spots[i], 1e-4F))) {
                used.insert(i);
            }
        }
    }
    EXPECT_EQ(used.size(), 3U);
    GameWorld w;
    GameObject& page = w.object("Page");
    page.transform().setPosition({7.0F, 0.0F, 7.0F});
    // An emptied list must not bring the default places back: after the frame the page is still
    // expected at (7, 0, 7).
    page.add<game::pageposition>().places.clear();
    w.frame();
    EXPECT_EQ(page.transform().position(), (platform::Vec3{7.0F, 0.0F, 7.0F}));
}

TEST(PagePickup, theUseActionStoresTheLevelsPageOnceAndTakesItAway) {
    GameWorld w;
    platform::registerType<game::PagePickup>(w.types, "PagePickup");
    GameObject& page = w.object("Page");
    auto& pickup = page.add<game::PagePickup>();
    // The object is gone by the end of the test, and a handle can still be asked whether it lives,
    // which the plain reference cannot.
    const Handle<GameObject> alive(&page);
    w.set(keys::Page, 1);
    w.frame();
    EXPECT_EQ(w.key(keys::Page), 0) << "an earlier level's page does not count";
    w.world.sendMessageUpwards(page, "PickUpItem");
    EXPECT_EQ(w.key(keys::Page), 1);
    // Put back to 0 by hand so that a second store would show up as 1. Without this the key would
    // read 1 whether or not the second pick-up did anything.
    w.set(keys::Page, 0);
    pickup.PickUpItem();
    EXPECT_EQ(w.key(keys::Page), 0) << "taken once";
    w.frame();
    EXPECT_FALSE(alive.alive());
}

TEST(textures, eachShowingPicksOneOfTheThreeTexturesAsTheMainTexture) {
    std::set<std::string> picked;
    GameWorld w;
    GameObject& poster = w.inactive("Poster");
    auto& renderer = poster.add<platform::MeshRenderer>();
    auto& looks = poster.add<game::textures>();
    looks.texture1 = {"tex", "a"};
    looks.texture2 = {"tex", "b"};
    looks.texture3 = {"tex", "c"};
    // One poster is shown thirty times, so the draw has to be made anew on each activation; a
    // choice made once would leave a single name in the set.
    for (int i = 0; i < 30; ++i) {
        poster.setActive(true);
        picked.insert(renderer.material().getTexture("_MainTex"));
        poster.setActive(false);
    }
    EXPECT_EQ(picked, (std::set<std::string>{"a", "b", "c"}));
}

TEST(activatenext, theButtonBecomesClickableOneSecondAfterTheObjectIsShown) {
    GameWorld w;
    GameObject& next = w.inactive("Next");
    auto& button = next.add<platform::UiButton>();
    // Switched off before the object is shown, so the later true has to come from the behaviour
    // and not from the button's initial state.
    button.interactable = false;
    next.add<game::activatenext>();
    next.setActive(true);
    w.run(0.9F);
    EXPECT_FALSE(button.interactable);
    w.run(0.2F);
    EXPECT_TRUE(button.interactable);
}

TEST(delay, hidesTheObjectThreeSecondsAfterItIsShownOrOneWithTheVornaCamera) {
    for (const bool cameravorna : {false, true}) {
        GameWorld w;
        GameObject& body = w.inactive("Body");
        auto& d = body.add<game::delay>();
        d.cameravorna = cameravorna;
        const float stay = cameravorna ? 1.0F : 3.0F;
        // Lets time pass before the showing. A count that began with the world instead would have
        // used up the camera variant's one second already, and the body would vanish too early.
        w.run(1.0F);
        body.setActive(true);
        w.run(stay - 0.1F);
        EXPECT_TRUE(body.activeSelf()) << cameravorna;
        w.run(0.2F);
        EXPECT_FALSE(body.activeSelf()) << cameravorna;
        EXPECT_FLOAT_EQ(d.bodyStayTime, stay);
    }
}

// The body starts out active, so its first count runs from creation. The five hidden seconds
// exceed the stay of three, so a count that carried on from the first showing would hide the body
// at once instead of after three more seconds.
TEST(delay, aSecondShowingCountsAnew) {
    GameWorld w;
    GameObject& body = w.object("Body");
    body.add<game::delay>();
    w.run(3.1F);
    ASSERT_FALSE(body.activeSelf());
    w.run(5.0F);
    body.setActive(true);
    w.run(2.9F);
    EXPECT_TRUE(body.activeSelf());
    w.run(0.2F);
    EXPECT_FALSE(body.activeSelf());
}

TEST(cameramovements, handsTheViewBackToThePlayerOneSecondAfterTheClip) {
    GameWorld w;
    GameObject& tv = w.object("CameraTV");
    auto& clips = tv.add<platform::Animation>();
    platform::AnimationClip clip;
    // OnCamera() is expected to play a clip of this name, so the clip has to be added under
    // exactly this one.
    clip.name = "incamera";
    clip.length = 2.0F;
    clips.addClip(clip);
    GameObject& c1 = w.object("Camera1");
    auto& cam1 = c1.add<platform::Camera>();
    // The listener is not wired into the cut scene below; it has to be reached through Camera1,
    // whose object it shares.
    auto& listener = c1.add<platform::AudioListener>();
    listener.setEnabled(false);
    cam1.setTargetTexture("tv");
    auto& cam2 = w.object("Camera2").add<platform::Camera>();
    cam2.setTargetTexture("tv");
    GameObject& player = w.inactive("Player");
    GameObject& fps = w.inactive("FpsCamera");
    GameObject& weapons = w.inactive("Weapons");
    GameObject& panel = w.inactive("Cf2panel");
    auto& cut = w.object("Cut").add<game::cameramovements>();
    cut.Camera1 = Handle<platform::Camera>(&cam1);
    cut.Camera2 = Handle<platform::Camera>(&cam2);
    cut.CameraTV = Handle<GameObject>(&tv);
    cut.Player = Handle<GameObject>(&player);
    cut.FpsCamera = Handle<GameObject>(&fps);
    cut.Weapons = Handle<GameObject>(&weapons);
    cut.Cf2panel = Handle<GameObject>(&panel);
    cut.OnCamera();
    EXPECT_TRUE(clips.isPlaying("incamera"));
    // The second is counted from OnCamera(), not from the end of the clip: the clip lasts 2
    // seconds, yet the hand-over must fall between 0.9 and 1.1.
    w.run(0.9F);
    EXPECT_FALSE(player.activeSelf());
    EXPECT_EQ(cam1.targetTexture, "tv");
    w.run(0.2F);
    for (GameObject* shown : {&player, &fps, &weapons, &panel}) {
        EXPECT_TRUE(shown->activeSelf()) << shown->name();
    }
    EXPECT_FALSE(tv.activeSelf());
    EXPECT_TRUE(cam1.targetTexture.empty());
    EXPECT_TRUE(cam2.targetTexture.empty());
    EXPECT_TRUE(listener.enabled());
}

TEST(EdgeClimbTriggerActivate, anythingEnteringEnablesTheEdgesTrigger) {
    GameWorld w;
    auto& edge = w.object("Edge").add<platform::BoxCollider>();
    edge.setEnabled(false);
    auto& zone = w.object("Zone").add<game::EdgeClimbTriggerActivate>();
    zone.triggerToActivate = Handle<platform::BoxCollider>(&edge);
    // An object tagged "Untagged" is enough here, so the zone must not filter by tag as the kid
    // zones do.
    zone.onTriggerEnter(tagged(w, "Untagged"));
    EXPECT_TRUE(edge.enabled());
}

TEST(HotelController, switchBloomTogglesTheBloomEffect) {
    GameWorld w;
    auto& bloom = w.object("Camera").add<platform::ImageEffect>();
    auto& hotel = w.object("Hotel").add<game::HotelController>();
    hotel.myBloomScript = Handle<platform::ImageEffect>(&bloom);
    // The effect is enabled from creation, so the first switch turns it off and the second turns
    // it on again.
    hotel.SwitchBloom();
    EXPECT_FALSE(bloom.enabled());
    hotel.SwitchBloom();
    EXPECT_TRUE(bloom.enabled());
    hotel.myBloomScript = {};
    // With the handle cleared, the call has to return without touching an effect. No expectation
    // follows; getting past this line is the check.
    hotel.SwitchBloom();
}

TEST(Screamslow, theScreamFollowsTheTimeScaleAndIsGoneAfterTenSeconds) {
    GameWorld w;
    GameObject& scream = w.object("Scream");
    auto& source = scream.add<platform::AudioSource>();
    scream.add<game::Screamslow>();
    const Handle<GameObject> alive(&scream);
    w.world.clock().setTimeScale(0.3F);
    w.frame();
    w.frame();
    EXPECT_FLOAT_EQ(source.pitch, 0.3F);
    // At scale 1 game time and real time pass alike, so the ten seconds can be checked whichever
    // of the two the lifetime follows. The two slowed frames before this are tiny next to the
    // half-second margin.
    w.world.clock().setTimeScale(1.0F);
    w.run(9.5F);
    EXPECT_TRUE(alive.alive());
    w.run(1.0F);
    EXPECT_FALSE(alive.alive());
}

} // namespace
