/*
 * Tests the rules of the two weapon shop pages by pressing their operations in a small world and
 * reading back the stored keys. A table of upgrades and purchases feeds the same four checks:
 * exact price, one gold short, limit already reached, and negative balance. Single tests then
 * cover the refusal notice, a run of upgrades up to the limit, and what a frame shows on the page.
 * A second table covers the weapon choice, where a press stores an identifier and leads to the
 * next scene. Prices and limits are written out here and not read from the game's data, so a
 * change there has to be repeated in the table.
 */
#include "MenuTestSupport.hpp"

#include "menus/MenuWeapons.hpp"
#include "menus/MenuWeapons2.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/ui/TextAccess.hpp"
#include "platform/ui/TextMesh.hpp"
#include "platform/ui/UiButton.hpp"
#include "platform/ui/UiImage.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>

namespace {

using menus_test::MenuWorld;

// One shop button: the page, its operation, the key it raises or sets, its price, and for an
// upgrade its step and the limit the key must stay below.
struct ShopCase {
    const char* page;
    const char* operation;
    const char* key;
    int price;
    int step = 0;
    int limit = 0;
    // A step of 0 marks a purchase, which sets its key to 1; the purchase rows leave step and
    // limit out, so a real upgrade must have a step other than 0.
    bool upgrade() const { return step != 0; }
};

// GoogleTest prints a parameter with this operator when a case fails; without it the report would
// show the raw bytes of the struct. It must stay in the namespace of ShopCase to be found.
std::ostream& operator<<(std::ostream& out, const ShopCase& c) {
    return out << c.page << "." << c.operation;
}

// In the upgrade rows the operation and the key share one name, while a purchase puts "Buy" before
// its key. The soldier is sold on both pages under the same key and price, so its operation
// appears twice.
const ShopCase kShopCases[] = {
    {"MenuWeapons", "M1911Ammo", "M1911Ammo", 100, 10, 1000},
    {"MenuWeapons", "M1911Damage", "M1911Damage", 200, 5, 500},
    {"MenuWeapons", "ShotgunAmmo", "ShotgunAmmo", 200, 10, 1000},
    {"MenuWeapons", "ShotgunDamage", "ShotgunDamage", 300, 5, 500},
    {"MenuWeapons", "MP5Ammo", "MP5Ammo", 400, 10, 1000},
    {"MenuWeapons", "MP5Damage", "MP5Damage", 500, 5, 500},
    {"MenuWeapons", "AK47Ammo", "AK47Ammo", 600, 10, 1000},
    {"MenuWeapons", "AK47Damage", "AK47Damage", 700, 5, 500},
    {"MenuWeapons", "M4Ammo", "M4Ammo", 800, 10, 1000},
    {"MenuWeapons", "M4Damage", "M4Damage", 900, 5, 500},
    {"MenuWeapons", "SniperAmmo", "SniperAmmo", 800, 5, 1000},
    {"MenuWeapons", "SniperDamage", "SniperDamage", 900, 2, 500},
    {"MenuWeapons2", "KnifeDamage", "KnifeDamage", 100, 5, 100},
    {"MenuWeapons2", "BowAmmo", "BowAmmo", 100, 10, 1000},
    {"MenuWeapons2", "BowDamage", "BowDamage", 300, 5, 100},
    {"MenuWeapons2", "KatanaDamage", "KatanaDamage", 500, 5, 100},
    {"MenuWeapons2", "GrenadeAmmo", "GrenadeAmmo", 200, 1, 1000},
    {"MenuWeapons2", "GrenadeDamage", "GrenadeDamage", 600, 5, 100},
    {"MenuWeapons2", "ShieldDamage", "ShieldDamage", 900, 5, 100},
    {"MenuWeapons", "BuyShotgun", "Shotgun", 2000},
    {"MenuWeapons", "BuyMP5", "MP5", 4000},
    {"MenuWeapons", "BuyAK47", "AK47", 6000},
    {"MenuWeapons", "BuyM4", "M4", 8000},
    {"MenuWeapons", "BuySniper", "Sniper", 15000},
    {"MenuWeapons", "BuySoldier", "Soldier", 10000},
    {"MenuWeapons2", "BuyBow", "Bow", 2000},
    {"MenuWeapons2", "BuyKatana", "Katana", 4000},
    {"MenuWeapons2", "BuyGrenade", "Grenade", 8000},
    {"MenuWeapons2", "BuyShield", "Shield", 12000},
    {"MenuWeapons2", "BuySoldier", "Soldier", 10000},
};

// A shop page with its audio source, in a world that plays sound on the null device.
struct ShopPage : MenuWorld {
    platform::GameObject* page = nullptr;
    platform::AudioSource* source = nullptr;

    explicit ShopPage(const char* type) {
        // Only the one clip the pages play, a second long (synthesising them all is slow).
        auto& audio = world.addSystem(std::make_unique<platform::AudioSystem>(platform::makeNullAudioDevice(),
                                                                              platform::AudioSystemConfig{false}));
        audio.addClip(platform::AudioClip("cash", std::vector<float>(44100, 0.1f)));
        platform::Component& c = make<platform::Component>(type, "Shop");
        page = &c.gameObject();
        // The source sits on the page's own object, and the tests watch this one to learn whether
        // a press made a sound.
        source = &page->add<platform::AudioSource>();
        // Switched off before the first frame, so that a playing source can be put down to a press
        // and not to the object waking up.
        source->playOnEnable = false;
        // The two page classes have separate cash members, so the clip is set through whichever
        // cast succeeds; a component of another type is left without one.
        if (auto* first = dynamic_cast<game::MenuWeapons*>(&c)) {
            first->cash = platform::AssetRef{"clip", "cash"};
        } else if (auto* second = dynamic_cast<game::MenuWeapons2*>(&c)) {
            second->cash = platform::AssetRef{"clip", "cash"};
        }
        frame();
    }
    // This overload hides the base class's press, so the base is called by its qualified name;
    // without that the call would not find the version with three arguments.
    void press(const ShopCase& c) { MenuWorld::press(*page, c.page, c.operation); }
    // This sees that something is sounding, not which clip. It stands for the cash sound as long
    // as that is the one clip loaded, and works straight after a press because the clip lasts a
    // second.
    bool cashPlayed() const { return source->isPlaying(); }
};

class ShopButton : public testing::TestWithParam<ShopCase> {};

TEST_P(ShopButton, withTheExactPriceGoesThroughSpendsAllTheGoldAndPlaysTheCashSound) {
    const ShopCase& c = GetParam();
    ShopPage p(c.page);
    p.set(game::keys::Gold, c.price);
    if (c.upgrade()) {
        p.set(c.key, c.limit - 1); // the last value below the limit still takes a whole step
    }
    p.press(c);
    // For SniperDamage, limit 500 and step 2, the key goes from 499 to 501: the limit decides
    // whether a step may start, not where it ends. A purchase simply ends at 1.
    EXPECT_EQ(p.key(c.key), c.upgrade() ? c.limit - 1 + c.step : 1);
    EXPECT_EQ(p.key(game::keys::Gold), 0);
    EXPECT_TRUE(p.cashPlayed());
}

TEST_P(ShopButton, withOneGoldTooLittleChangesNoKeyAndPlaysNothing) {
    const ShopCase& c = GetParam();
    ShopPage p(c.page);
    // One below the price is the nearest refusal: with 99 gold for a price of 100 the key, not set
    // before, must still read 0 and all 99 must remain.
    p.set(game::keys::Gold, c.price - 1);
    p.press(c);
    EXPECT_EQ(p.key(c.key), 0);
    EXPECT_EQ(p.key(game::keys::Gold), c.price - 1);
    EXPECT_FALSE(p.cashPlayed());
}

TEST_P(ShopButton, atOrPastItsLimitAnUpgradeDoesNothingWhileAPurchaseChargesAgain) {
    const ShopCase& c = GetParam();
    ShopPage p(c.page);
    // Twice the price rules out lack of gold as the reason for a refusal. It also shows a single
    // charge: buying the shotgun again with 4000 leaves 2000.
    p.set(game::keys::Gold, 2 * c.price);
    p.set(c.key, c.upgrade() ? c.limit : 1);
    p.press(c);
    if (c.upgrade()) {
        EXPECT_EQ(p.key(c.key), c.limit);
        EXPECT_EQ(p.key(game::keys::Gold), 2 * c.price);
        EXPECT_FALSE(p.cashPlayed());
        p.set(c.key, INT_MAX); // a key far out of range is past the limit too
        p.press(c);
        // The limit has to be compared before the step is added, because INT_MAX plus any step
        // overflows a signed int.
        EXPECT_EQ(p.key(c.key), INT_MAX);
        EXPECT_EQ(p.key(game::keys::Gold), 2 * c.price);
    } else {
        // The page hides a bought item's button; the operation itself still charges.
        EXPECT_EQ(p.key(c.key), 1);
        EXPECT_EQ(p.key(game::keys::Gold), c.price);
        EXPECT_TRUE(p.cashPlayed());
    }
}

TEST_P(ShopButton, aNegativeBalanceBuysNothing) {
    const ShopCase& c = GetParam();
    ShopPage p(c.page);
    // The lowest int also guards the form of the check: subtracting the price first would overflow
    // and might wrap to a large positive balance, whereas comparing gold with price does not.
    p.set(game::keys::Gold, INT_MIN);
    p.press(c);
    EXPECT_EQ(p.key(c.key), 0);
    EXPECT_EQ(p.key(game::keys::Gold), INT_MIN);
}

INSTANTIATE_TEST_SUITE_P(EveryButton, ShopButton, testing::ValuesIn(kShopCases),
                         [](const testing::TestParamInfo<ShopCase>& info) {
                             // Test names must be unique within the suite, and BuySoldier exists
                             // on both pages, so the page is part of the name.
                             return std::string(info.param.page) + "_" + info.param.operation;
                         });

TEST(ShopRefusal, aButtonThatAsksForMoreGoldSaysSoForAMomentAndTheBuyButtonLooksIt) {
    ShopPage p("MenuWeapons");
    auto& page = *p.page->get<game::MenuWeapons>();
    // A second clip is loaded for this test, a tenth as long as the cash clip, so isPlaying alone
    // no longer tells which of the two was started.
    p.world.system<platform::AudioSystem>()->addClip(platform::AudioClip("click_dry", std::vector<float>(4410, 0.1f)));
    page.denied = platform::AssetRef{"clip", "click_dry"};
    platform::GameObject& notice = p.world.createObject("NotEnoughGold");
    notice.setActive(false);
    // The constructor has already run a frame without these objects; the page has to pick up
    // handles that are set later.
    page.NotEnoughGold = platform::Handle<platform::GameObject>(&notice);
    // The shotgun's lock cover with its buy button.
    platform::GameObject& lock = p.world.createObject("Shotgunlock");
    // The button is placed under the cover, and the page gets a handle to the cover alone, so it
    // must find the button from there or by name.
    platform::GameObject& buy = p.world.createObject("BuyShotgunButton", &lock.transform());
    platform::UiImage& look = buy.add<platform::UiImage>();
    const platform::Color own{0.98f, 0.6f, 0.14f, 1.0f};
    look.color = own;
    buy.add<platform::UiButton>();
    page.Shotgunlock = platform::Handle<platform::GameObject>(&lock);

    p.set(game::keys::Gold, 1999);
    p.frame();
    // The look follows the balance on a plain frame, before anything is pressed.
    EXPECT_NE(look.color, own); // 1999 cannot pay the shotgun's 2000
    p.press({"MenuWeapons", "BuyShotgun", "Shotgun", 2000});
    EXPECT_TRUE(notice.activeSelf());
    EXPECT_TRUE(p.source->isPlaying()); // the dry click, not the cash
    EXPECT_EQ(p.key(game::keys::Shotgun), 0);
    // The two loops bracket the notice's life: it is still up 80 frames after the press and gone
    // by 100. A change to its duration or to the frame time must keep the end between those
    // counts.
    for (int i = 0; i < 80; ++i) {
        p.frame();
    }
    EXPECT_TRUE(notice.activeSelf());
    for (int i = 0; i < 20; ++i) {
        p.frame();
    }
    EXPECT_FALSE(notice.activeSelf());

    p.set(game::keys::Gold, 2000);
    p.frame();
    // The button must get back exactly the colour it was placed with, so the page may not settle
    // for a fixed "affordable" colour.
    EXPECT_EQ(look.color, own);
    // An upgrade at its limit is refused without the notice: gold was not what stopped it.
    p.set(game::keys::Gold, 0);
    p.set(game::keys::M4Ammo, 1000);
    // Both reasons for a refusal hold here, no gold and a key at its limit of 1000, and the limit
    // must win. The M4Damage press below has the same empty purse but a key under its limit, so
    // there the notice does appear.
    p.press({"MenuWeapons", "M4Ammo", "M4Ammo", 800, 10, 1000});
    EXPECT_FALSE(notice.activeSelf());
    p.press({"MenuWeapons", "M4Damage", "M4Damage", 900, 5, 500});
    EXPECT_TRUE(notice.activeSelf());
}

TEST(ShopUpgrades, runFromZeroToTheirLastStepAndStop) {
    ShopPage p("MenuWeapons2");
    p.set(game::keys::Gold, 1000000);
    for (int i = 0; i < 30; ++i) {
        p.press({"MenuWeapons2", "KnifeDamage", "KnifeDamage", 100, 5, 100});
    }
    // 0, 5, ... 95 are below 100 and so is 99 never reached: 20 steps end on exactly 100.
    EXPECT_EQ(p.key(game::keys::KnifeDamage), 100);
    // 20 steps at 100 leave 998000, so the other ten of the 30 presses must have cost nothing.
    EXPECT_EQ(p.key(game::keys::Gold), 1000000 - 20 * 100);
}

TEST(ShopPages, showGoldUpgradesAndTheSoldierAndHideTheLocksOfBoughtWeapons) {
    MenuWorld w;
    // This page runs without an audio system and with just the handles that the test reads; the
    // rest stay empty, and its frames have to cope with that.
    auto& page = w.make<game::MenuWeapons>("MenuWeapons");
    platform::GameObject& gold = w.world.createObject("GoldText");
    gold.add<platform::TextMesh>();
    platform::GameObject& ammo = w.world.createObject("M4AmmoText");
    ammo.add<platform::TextMesh>();
    page.GoldText = platform::Handle<platform::GameObject>(&gold);
    page.M4AmmoText = platform::Handle<platform::GameObject>(&ammo);
    platform::GameObject& lock = w.world.createObject("Shotgunlock");
    platform::GameObject& otherLock = w.world.createObject("MP5lock");
    platform::GameObject& on = w.world.createObject("SoldierOn");
    platform::GameObject& off = w.world.createObject("SoldierOff");
    // The two looks start as a pair, one off and one on, so that the later swap shows in both.
    on.setActive(false);
    page.Shotgunlock = platform::Handle<platform::GameObject>(&lock);
    page.MP5lock = platform::Handle<platform::GameObject>(&otherLock);
    page.SoldierOn = platform::Handle<platform::GameObject>(&on);
    page.SoldierOff = platform::Handle<platform::GameObject>(&off);
    // The keys are set before the frame because covers and texts are brought up to date during a
    // frame, not when a key changes.
    w.set(game::keys::Shotgun, 1);
    w.set(game::keys::MP5, 2); // only 1 means bought
    w.set(game::keys::Gold, 2500);
    w.set(game::keys::M4Ammo, 30);
    w.frame();
    EXPECT_EQ(*platform::shownText(gold), "Gold: 2500");
    EXPECT_EQ(*platform::shownText(ammo), "Ammo +30");
    EXPECT_FALSE(lock.activeSelf());
    EXPECT_TRUE(otherLock.activeSelf());
    EXPECT_FALSE(on.activeSelf()); // not hired: both looks stay as placed
    EXPECT_TRUE(off.activeSelf());
    w.set(game::keys::Soldier, 1);
    w.frame();
    EXPECT_TRUE(on.activeSelf());
    EXPECT_FALSE(off.activeSelf());
    // A cover once hidden stays hidden; a balance of 0 or less reads 0.
    w.set(game::keys::Shotgun, 0);
    w.set(game::keys::Gold, -50);
    w.frame();
    EXPECT_FALSE(lock.activeSelf());
    EXPECT_EQ(*platform::shownText(gold), "Gold: 0");
}

// ---- the choice of weapons ---------------------------------------------------------------------

struct ChoiceCase {
    const char* page;
    const char* operation;
    const char* key;
    std::int32_t value;
    // The name of the scene that must be current one frame after the press.
    const char* next;
};

std::ostream& operator<<(std::ostream& out, const ChoiceCase& c) {
    return out << c.page << "." << c.operation;
}

class ShopChoice : public testing::TestWithParam<ChoiceCase> {};

// Each weapon's SELECT stores its own identifier (what the level hands out) and goes on.
TEST_P(ShopChoice, storesTheWeaponsIdentifierAndOpensTheNextScreen) {
    const ChoiceCase& c = GetParam();
    MenuWorld w;
    // Both choices start at -1, which no row of the table stores, so a write to the wrong key
    // cannot go unnoticed.
    w.set(game::keys::Weapon, -1);
    w.set(game::keys::Weapon2, -1);
    auto& page = w.make<platform::Component>(c.page);
    w.press(page.gameObject(), c.page, c.operation);
    EXPECT_EQ(w.key(c.key), c.value);
    // Picks whichever of the two keys the case does not name: for Knife, which stores Weapon2,
    // this is Weapon.
    const std::string_view other = c.key == game::keys::Weapon ? game::keys::Weapon2 : game::keys::Weapon;
    EXPECT_EQ(w.key(other), -1) << "the other choice stays";
    // The scene is read after one more frame, which gives the load requested by the press time to
    // happen.
    w.frame();
    EXPECT_EQ(w.scene(), c.next);
}

INSTANTIATE_TEST_SUITE_P(EveryWeapon, ShopChoice,
                         testing::Values(ChoiceCase{"MenuWeapons", "M1911", "Weapon", 2, "Weapons2"},
                                         ChoiceCase{"MenuWeapons", "Shotgun", "Weapon", 3, "Weapons2"},
                                         ChoiceCase{"MenuWeapons", "MP5", "Weapon", 4, "Weapons2"},
                                         ChoiceCase{"MenuWeapons", "AK47", "Weapon", 5, "Weapons2"},
                                         ChoiceCase{"MenuWeapons", "M4", "Weapon", 6, "Weapons2"},
                                         ChoiceCase{"MenuWeapons", "Sniper", "Weapon", 7, "Weapons2"},
                                         ChoiceCase{"MenuWeapons2", "Knife", "Weapon2", 1, "Loading"},
                                         ChoiceCase{"MenuWeapons2", "Bow", "Weapon2", 8, "Loading"},
                                         ChoiceCase{"MenuWeapons2", "Katana", "Weapon2", 9, "Loading"},
                                         ChoiceCase{"MenuWeapons2", "Grenade", "Weapon2", 10, "Loading"},
                                         ChoiceCase{"MenuWeapons2", "Shield", "Weapon2", 13, "Loading"}),
                         [](const auto& info) { return std::string(info.param.operation); });

} // namespace
