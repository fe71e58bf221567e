// The six map scenes as they ship: each carries the whole level rig, wired together (the referee
// knows the player's weapons and the exit, the player knows the overlay's pieces, both end panels
// carry Final and only the win panel offers the next day), and the park holds enough cash to win
// its hardest story day with room to spare, a brawl ring, a taser probe and a wave.

#include "GameModels.hpp"
#include "SceneData.hpp"
#include "ShippedGame.hpp"

#include "kit/NpcSpawnPoint.hpp"
#include "kit/WeaponLink.hpp"
#include "level/CashPickup.hpp"
#include "level/DinosaurCount.hpp"
#include "level/blocktasers.hpp"
#include "level/detectbrawls.hpp"
#include "level/detectexit.hpp"
#include "menus/Final.hpp"
#include "platform/data/Content.hpp"
#include "platform/scene/World.hpp"
#include "platform/store/KeyStore.hpp"
#include "platform/ui/UiButton.hpp"
#include "player/FPSPlayer.hpp"
#include "state/WaveManager.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::GameObject;

// One shipped scene, loaded but never stepped, so the checks see the links as the scene file sets
// them. The store comes before the world because the world holds a plain pointer to it and must be
// destroyed first.
struct MapScene {
    std::unique_ptr<platform::KeyStore> store = platform::makeMemoryStore();
    platform::World world{platform::WorldConfig{3, &game_test::allGameTypes(), store.get()}};
    platform::ContentLibrary library{ESCAPADE_SOURCE_DIR "/content", game_test::allGameTypes()};
    bool loaded = false;

    explicit MapScene(const std::string& name) {
        // Day nine, the same day whose cash target the park test works out. The keys go in before
        // the load, so objects made from the scene can already read them.
        store->setInt("Level", 9);
        store->setInt("Easy", 1); // the zombie option on: the park's wave takes part
        std::string error;
        platform::test::placeGameModels(library);
        loaded = platform::test::loadSceneFile(world, library, name, &error);
        EXPECT_TRUE(loaded) << name << ": " << error;
    }
    /// The button operations offered under `panel`.
    static std::vector<std::string> operations(const GameObject& panel) {
        std::vector<std::string> out;
        // Collects the operation strings as they are written in the scene, duplicates included;
        // the callers search them for exact names such as "Final.Retry".
        for (const platform::UiButton* b : panel.getAllInChildren<platform::UiButton>(true)) {
            out.push_back(b->onClick);
        }
        return out;
    }
};

class MapRig : public ::testing::TestWithParam<const char*> {};

TEST_P(MapRig, wiresTheRefereeThePlayerTheExitAndTheEndPanels) {
    MapScene m(GetParam());
    ASSERT_TRUE(m.loaded);
    auto* referee = m.world.findObjectOfType<game::DinosaurCount>();
    ASSERT_NE(referee, nullptr);
    // The list is kept by hand: a weapon field added to the referee goes unchecked until it is
    // named here. Pointers to the handles are used, so nothing is copied, and each handle is
    // asserted alive before it is followed to its weapon.
    for (const auto* weapon : {&referee->Knife, &referee->M1911, &referee->Shotgun, &referee->MP5, &referee->AK47,
                               &referee->MP4, &referee->Sniper, &referee->Katana, &referee->Bow, &referee->Shield,
                               &referee->FragGrenade, &referee->pupkinweapon, &referee->pupkinweapon2}) {
        ASSERT_TRUE(weapon->alive());
        EXPECT_NE((*weapon)->get<kit::WeaponLink>(), nullptr) << (*weapon)->name();
    }
    ASSERT_TRUE(referee->exitobj.alive());
    EXPECT_NE(referee->exitobj->getInChildren<game::detectexit>(true), nullptr);
    ASSERT_TRUE(referee->win.alive());
    ASSERT_TRUE(referee->lose.alive());
    ASSERT_TRUE(referee->begin.alive());
    EXPECT_TRUE(referee->exittext.alive());
    // The title text may come either way: through the referee's handle, or as a ScreenText on the
    // referee's own object. One of the two is enough.
    EXPECT_TRUE(referee->guiTextComponent.alive() || referee->gameObject().get<platform::ScreenText>() != nullptr);
    // Both panels must meet the same demands. The assertion inside ends the whole test, not just
    // this round, since the lines after it follow the pointer.
    for (GameObject* panel : {referee->win.get(), referee->lose.get()}) {
        const auto* final = panel->get<game::Final>();
        ASSERT_NE(final, nullptr) << panel->name();
        EXPECT_TRUE(final->Kills.alive() && final->Gold.alive() && final->TimeText.alive());
        // The panel must point back at this very referee's object, not merely at some live one.
        EXPECT_EQ(final->Dinocounter.get(), &referee->gameObject());
        EXPECT_TRUE(final->pause.alive());
    }
    const auto winOps = MapScene::operations(*referee->win);
    const auto loseOps = MapScene::operations(*referee->lose);
    EXPECT_NE(std::find(winOps.begin(), winOps.end(), "Final.NextLevel"), winOps.end());
    // Here reaching the end of the list is the pass: a player who lost must not be offered the
    // next day.
    EXPECT_EQ(std::find(loseOps.begin(), loseOps.end(), "Final.NextLevel"), loseOps.end())
        << "the lose panel offers no next day";
    for (const auto& ops : {winOps, loseOps}) {
        EXPECT_NE(std::find(ops.begin(), ops.end(), "Final.Retry"), ops.end());
        EXPECT_NE(std::find(ops.begin(), ops.end(), "Final.BackMenu"), ops.end());
    }
    auto* player = m.world.findObjectOfType<game::FPSPlayer>();
    ASSERT_NE(player, nullptr);
    // Player and referee must share one lose panel; two separate ones would each be alive and
    // still pass a simpler check.
    EXPECT_EQ(player->lose.get(), referee->lose.get());
    for (const auto* shown :
         {&player->pausemenu, &player->GoldText, &player->lifeplayerbar, &player->bulletON, &player->bulletOFF,
          &player->vornas, &player->reloadbut, &player->peebar, &player->Score, &player->dinocount}) {
        EXPECT_TRUE(shown->alive());
    }
    EXPECT_EQ(player->dinocount.get(), &referee->gameObject());
}

INSTANTIATE_TEST_SUITE_P(Maps, MapRig, ::testing::Values("park", "housefirst", "house1", "super", "gym", "mansion"),
                         [](const auto& info) { return std::string(info.param); });

TEST(Park, holdsMoreCashThanItsHardestStoryDayNeedsAndItsZones) {
    MapScene m("park");
    ASSERT_TRUE(m.loaded);
    int bundles = 0;
    for (GameObject* o : m.world.allObjects()) {
        if (o->get<game::CashPickup>() != nullptr) {
            ++bundles;
        }
    }
    // The target is 9 * 200 + 500 = 2300.
    const int dayNineTarget = 9 * 200 + 500;
    // Asks for 1.3 times the target without leaving whole numbers: both sides are scaled by ten,
    // so the park must hold at least 2300 * 13 / 10 = 2990. At 50 a bundle that takes 60 bundles,
    // as 59 give only 2950.
    EXPECT_GE(bundles * game::CashPickup::kParkCash * 10, dayNineTarget * 13) << bundles << " bundles";
    EXPECT_NE(m.world.findObjectOfType<game::detectbrawls>(), nullptr);
    EXPECT_NE(m.world.findObjectOfType<game::blocktasers>(), nullptr);
    const auto* waves = m.world.findObjectOfType<game::WaveManager>();
    ASSERT_NE(waves, nullptr);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(waves->NpcSpawners.empty());
    for (const auto& spawner : waves->NpcSpawners) {
        ASSERT_TRUE(spawner.alive());
        // The link has to run both ways: the manager lists the spawner and the spawner names this
        // manager.
        EXPECT_EQ(spawner->waveManager.get(), waves);
    }
    ASSERT_FALSE(waves->waves.empty());
    // The first wave needs one count for each spawner, so adding a spawner to the park means
    // adding a count here too. Later waves are not checked.
    EXPECT_EQ(waves->waves[0].NpcCounts.size(), waves->NpcSpawners.size());
}

} // namespace
