// The shop data (content/data/shop.json, maps.json) against the committed scenes and the pages'
// rules: every row is a button of its page whose caption names its step and price, whose press
// follows exactly that rule, and whose read-out or lock cover is the one named after its key.

#include "MenuTestSupport.hpp"

#include "SceneData.hpp"
#include "escapade/GameData.hpp"
#include "menus/MenuFlow.hpp"
#include "platform/data/Content.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/ui/TextAccess.hpp"
#include "platform/ui/UiTypes.hpp"

#include <gtest/gtest.h>

#include <span>
#include <string>

namespace {

// Loading a scene creates its components by type name, so the menu types are joined by the UI and
// render types that the committed scenes use.
platform::TypeRegistry sceneTypes() {
    platform::TypeRegistry types = menus_test::menuTypes();
    platform::registerUiTypes(types);
    platform::registerRenderTypes(types);
    return types;
}

// A committed scene loaded into a menu world.
struct SceneWorld : menus_test::MenuWorld {
    // Declared before library, whose initialiser takes it: members are built in the order they are
    // declared.
    platform::TypeRegistry sceneTypeRegistry = sceneTypes();
    platform::ContentLibrary library{ESCAPADE_SOURCE_DIR "/content", sceneTypeRegistry};

    explicit SceneWorld(const std::string& scene) {
        std::string error;
        // A failed load is reported here without stopping, because a fatal assertion cannot return
        // from a constructor; tests that need the scene assert loaded themselves.
        loaded = platform::test::loadSceneFile(world, library, scene, &error);
        EXPECT_TRUE(loaded) << error;
    }
    // The text an object shows itself, or that its "Label" child shows (a button's caption).
    std::string text(const std::string& name) const {
        const platform::GameObject* o = world.find(name);
        if (o == nullptr) {
            // A missing object or text comes back as a message in angle brackets, so the caller's
            // comparison fails with the name in its output instead of reaching through a null
            // pointer.
            return "<no " + name + ">";
        }
        if (const std::string* shown = platform::shownText(*o)) {
            return *shown;
        }
        // The caption is looked up by its full name in the world, not among the children: for
        // "BuyBowButton" the name is "BuyBowButtonLabel".
        const platform::GameObject* label = world.find(name + "Label");
        const std::string* shown = label != nullptr ? platform::shownText(*label) : nullptr;
        return shown != nullptr ? *shown : "<no text on " + name + ">";
    }
    bool loaded = false;
};

struct ShopPageData {
    const char* scene;
    const char* page;
    // Spans do not own their rows; they point into the game's data tables.
    std::span<const game::data::ShopUpgrade> upgrades;
    std::span<const game::data::ShopItem> items;
};

const ShopPageData kPages[] = {
    {"Weapons", "MenuWeapons", game::data::kMenuWeaponsUpgrades, game::data::kMenuWeaponsItems},
    {"Weapons2", "MenuWeapons2", game::data::kMenuWeapons2Upgrades, game::data::kMenuWeapons2Items},
};

TEST(ShopData, everyRowIsAButtonWhoseCaptionRuleAndReadOutAgreeWithIt) {
    for (const ShopPageData& p : kPages) {
        SCOPED_TRACE(p.scene);
        SceneWorld w(p.scene);
        ASSERT_TRUE(w.loaded);
        platform::GameObject* shop = w.world.find("Shop");
        ASSERT_NE(shop, nullptr);
        for (const game::data::ShopUpgrade& u : p.upgrades) {
            SCOPED_TRACE(u.key);
            const std::string key = u.key;
            // An ammo row with step 10 and price 800 needs the caption "AMMO +10", a line break,
            // then "800".
            EXPECT_EQ(w.text(key + "Button"), std::string(u.ammo ? "AMMO" : "DMG") + " +" + std::to_string(u.step) +
                                                  "\n" + std::to_string(u.price));
            w.set(game::keys::Gold, u.price);
            // One below the limit is the last value that may still be raised, and the whole step
            // is added: limit 1000 and step 10 give 999 + 10 = 1009. The gold is exactly the
            // price, so it must end at 0.
            w.set(key, u.limit - 1);
            w.press(*shop, p.page, key);
            EXPECT_EQ(w.key(key), u.limit - 1 + u.step);
            EXPECT_EQ(w.key(game::keys::Gold), 0);
            // The read-out is checked with a value of its own, after a frame, since the page
            // refreshes its texts there and not when a key is set.
            w.set(key, 7);
            w.frame();
            EXPECT_EQ(w.text(key + "Text"), std::string(u.ammo ? "Ammo +" : "Damage +") + "7");
        }
        for (const game::data::ShopItem& item : p.items) {
            SCOPED_TRACE(item.key);
            const std::string key = item.key;
            // The soldier is the exception among the items: its button says HIRE and it has no
            // lock cover, so the lock stays null and the checks below must test soldier first.
            const bool soldier = key == game::keys::Soldier;
            EXPECT_EQ(w.text(std::string(item.operation) + "Button"),
                      std::string(soldier ? "HIRE  " : "BUY  ") + std::to_string(item.price));
            platform::GameObject* lock = soldier ? nullptr : w.world.find(key + "lock");
            ASSERT_TRUE(soldier || lock != nullptr);
            EXPECT_TRUE(soldier || lock->activeSelf());
            // The world is shared by all rows of a page, so the gold is set afresh for each and
            // what earlier rows bought stays bought.
            w.set(game::keys::Gold, item.price);
            w.press(*shop, p.page, item.operation);
            EXPECT_EQ(w.key(key), 1);
            EXPECT_EQ(w.key(game::keys::Gold), 0);
            w.frame();
            EXPECT_TRUE(soldier || !lock->activeSelf());
        }
    }
}

TEST(MapData, theMenuCardsAndEveryLevelSelectNameTheirMapAsTheGameDoes) {
    SceneWorld menu("Menu");
    ASSERT_TRUE(menu.loaded);
    for (int m = 0; m < game::kMapCount; ++m) {
        SCOPED_TRACE(m);
        // Titles and level select scenes are both indexed by map number, so entry m of one table
        // has to belong to entry m of the other.
        const std::string title(game::kMapTitles[static_cast<std::size_t>(m)]);
        EXPECT_EQ(menu.text("Map" + std::to_string(m) + "Label"), title);
        SceneWorld select(std::string(game::kLevelSelectScenes[static_cast<std::size_t>(m)]));
        EXPECT_EQ(select.text("Title"), title);
        EXPECT_EQ(game::levelSelectMap(game::kLevelSelectScenes[static_cast<std::size_t>(m)]), m);
        EXPECT_EQ(game::validMap(m), m);
    }
    // The count itself is the first number past the end: valid maps run from 0 to kMapCount - 1.
    EXPECT_EQ(game::validMap(game::kMapCount), std::nullopt);
}

} // namespace
