/*
 * Turns menu buttons into entries in the key store followed by a scene load; the next scene learns
 * of the choice from the store alone. The usual path is chooseMap, then chooseLevel, then the
 * loading scene, where Loading reads the map back. startRun replaces the first two steps for the
 * non-stop and survival modes. start clears the mode keys, and chooseLevel and startRun depend on
 * that because they only switch mode flags on.
 */
#include "menus/Menu.hpp"

#include "ads/AdPlacements.hpp"
#include "menus/MenuFlow.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"
#include "state/ProgressKeys.hpp"

#include <array>
#include <utility>

namespace game {

namespace {

// A map choice from this many on (counted over the game's lifetime) shows the adverts.
constexpr std::int32_t kQuietMapChoices = 6;
// "tocar" stops counting here.
constexpr std::int32_t kMapChoiceCountCap = 10;
// The rate prompt comes back on this start since the last one.
constexpr std::int32_t kRatePromptStart = 26;

// "Level01" ... "Level60".
constexpr std::array<std::array<char, 8>, 60> levelOperationNames() {
    // Five letters, two digits and the terminator fill the 8 characters. The leading zero comes
    // from n / 10, so 7 gives "Level07" and 42 gives "Level42".
    std::array<std::array<char, 8>, 60> names{};
    for (int i = 0; i < 60; ++i) {
        const int n = i + 1;
        names[i] = {'L', 'e', 'v', 'e', 'l', static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10), '\0'};
    }
    return names;
}
// Static storage keeps the name pointers handed to the type builder valid for the whole run.
constexpr auto kLevelOperationNames = levelOperationNames();

// Index 11 pairs "Level12" with the LevelButton instance for 12. The level is a template argument,
// so each button has a function of its own to be bound to.
template <std::size_t... I>
void reflectLevels(platform::TypeBuilder<Menu>& t, std::index_sequence<I...>) {
    (t.operation(kLevelOperationNames[I].data(), &Menu::LevelButton<static_cast<int>(I) + 1>), ...);
}

} // namespace

void Menu::start() {
    platform::KeyStore& store = world().store();
    // Flags left from an earlier run would otherwise carry over into the next one.
    for (const std::string_view key : {keys::EndLevel, keys::FreeMode, keys::NonStopMode, keys::SurvivalMode,
                                       keys::Vornanumber, keys::Easy1, keys::Robot1, keys::Vorna1}) {
        storeKey(store, key, 0);
    }
    // Opens level 1 once; the FirstRun flag then keeps later starts from throwing the unlocked
    // levels back to 1.
    if (readKey(store, keys::FirstRun) == 0) {
        storeKey(store, keys::LevelUnlock, 1);
        storeKey(store, keys::FirstRun, 1);
        storeKey(store, keys::Easy, 0);
    }
    const std::int32_t starts = readKey(store, keys::Touchses);
    // Once aRatetouch has set Touch, the counting stops and the prompt is no longer shown from
    // here.
    if (starts > kRatePromptStart - 1 || readKey(store, keys::Touch) != 0) {
        return;
    }
    const std::int32_t next = starts + 1; // at most 26 here, so no overflow
    storeKey(store, keys::Touchses, next);
    // Counting from 0, the 26th start shows the prompt. The counter resumes at 1, so the next one
    // comes 25 starts later.
    if (next >= kRatePromptStart) {
        storeKey(store, keys::Touchses, 1);
        setShown(rateobj, true);
    }
}

// The copies run one way and are overwritten each frame, so a change has to be made in the store,
// not in these fields.
void Menu::update() {
    const platform::KeyStore& store = world().store();
    Map = readKey(store, keys::Map);
    Level = readKey(store, keys::Level);
    LevelUnlocked = readKey(store, keys::LevelUnlock);
    Weapon = readKey(store, keys::Weapon);
    Weapon2 = readKey(store, keys::Weapon2);
    Gold = readKey(store, keys::Gold);
    EasyZombie = readKey(store, keys::Easy);
    EasyRobot = readKey(store, keys::Robot);
    EasyVorna = readKey(store, keys::Vorna);
    Vornainit = readKey(store, keys::Vornainitwave);
}

// The map number indexes the scene table unchecked, so callers must pass a valid one.
void Menu::chooseMap(int map) {
    platform::World& w = world();
    platform::KeyStore& store = w.store();
    storeKey(store, keys::EndLevel, 0);
    // Cleared because Loading::Begin goes back to the menu, not to the map, while this is 1.
    storeKey(store, keys::ExitMenu, 0);
    storeKey(store, keys::Map, map);
    if (readKey(store, keys::Tocar) <= kMapChoiceCountCap - 1) {
        addToKey(store, keys::Tocar, 1);
    }
    // The count was raised just above, so starting from 0 the seventh choice is the first with
    // adverts. Counting stops at 10, which is still above the limit, so later choices show them
    // too.
    if (readKey(store, keys::Tocar) > kQuietMapChoices) {
        showHomeInterstitial(w);
        ShowRewardedAd();
    }
    loadScene(w, kLevelSelectScenes[static_cast<std::size_t>(map)]);
}

void Menu::chooseLevel(int level) {
    platform::KeyStore& store = world().store();
    storeKey(store, keys::Level, level);
    // Multiples of ten, such as level 20, are played in free mode.
    if (level % 10 == 0) {
        storeKey(store, keys::FreeMode, 1);
    }
    loadScene(world(), kLoadingScene);
}

void Menu::startRun(std::string_view modeKey) {
    platform::World& w = world();
    platform::KeyStore& store = w.store();
    storeKey(store, keys::Level, 1);
    storeKey(store, keys::ExitMenu, 0);
    storeKey(store, keys::EndLevel, 0);
    // Only the chosen mode's flag is set; the other one is expected to be 0 already, from start.
    storeKey(store, modeKey, 1);
    // Survival switches on these three keys whatever the player's Easy, Robot and Vorna options
    // say, and leaves those options untouched.
    if (modeKey == keys::SurvivalMode) {
        storeKey(store, keys::Easy1, 1);
        storeKey(store, keys::Robot1, 1);
        storeKey(store, keys::Vorna1, 1);
    }
    // Both ends are included, hence the - 1. The map must be stored before the scene loads, as
    // Loading reads it from there.
    storeKey(store, keys::Map, w.random().rangeInclusive(0, kMapCount - 1));
    loadScene(w, kLoadingScene);
}

void Menu::NonStop() {
    startRun(keys::NonStopMode);
}

void Menu::aSurvivalMode() {
    startRun(keys::SurvivalMode);
}

void Menu::EasyMode() {
    toggleKey(world().store(), keys::Easy);
}

void Menu::aRobotMode() {
    toggleKey(world().store(), keys::Robot);
}

void Menu::aVornaMode() {
    toggleKey(world().store(), keys::Vorna);
}

void Menu::Menu1() {
    loadScene(world(), kMenuScene);
}

void Menu::BackMap() {
    loadScene(world(), kMenuScene);
}

void Menu::BackMain() {
    loadScene(world(), kMainScene);
}

void Menu::BackLevels() {
    // The stored map is used as an index, so it is checked first; an invalid one leaves the player
    // on this screen.
    if (const auto map = validMap(readKey(world().store(), keys::Map))) {
        loadScene(world(), kLevelSelectScenes[static_cast<std::size_t>(*map)]);
    }
}

void Menu::aRatetouch() {
    // This is the key that start tests, so accepting ends the prompt for good.
    storeKey(world().store(), keys::Touch, 1);
    openLinkSetting(world(), "/links/appStore");
    setShown(rateobj, false);
}

// Touch is left alone here, so the prompt returns after another round of starts.
void Menu::anorate() {
    setShown(rateobj, false);
}

// Opens the same link without setting Touch, so the count towards the prompt goes on.
void Menu::aRate2() {
    openLinkSetting(world(), "/links/appStore");
}

void Menu::ShowRewardedAd() {
    showMenuVideo(world());
}

void Menu::HandleShowResult(platform::VideoResult result) {
    handleMenuVideoResult(world(), result);
}

void Menu::ShowRewardedAdGold() {
    showGoldVideo(world());
}

void Menu::HandleShowResultGold(platform::VideoResult result) {
    handleGoldVideoResult(world(), result);
}

void Menu::reflect(platform::TypeBuilder<Menu>& t) {
    t.field("Map", &Menu::Map)
        .field("Level", &Menu::Level)
        .field("LevelUnlocked", &Menu::LevelUnlocked)
        .field("Weapon", &Menu::Weapon)
        .field("Weapon2", &Menu::Weapon2)
        .field("Gold", &Menu::Gold)
        .field("EasyZombie", &Menu::EasyZombie)
        .field("EasyRobot", &Menu::EasyRobot)
        .field("EasyVorna", &Menu::EasyVorna)
        .field("Vornainit", &Menu::Vornainit)
        .field("rateobj", &Menu::rateobj);
    t.operation("House", &Menu::House)
        .operation("Office", &Menu::Office)
        .operation("Supermarket", &Menu::Supermarket)
        .operation("PizzaHouse", &Menu::PizzaHouse)
        .operation("aMuseum", &Menu::aMuseum)
        .operation("aUrbancity", &Menu::aUrbancity);
    // The 60 must not exceed the length of kLevelOperationNames, which is indexed with each number
    // of the sequence.
    reflectLevels(t, std::make_index_sequence<60>{});
    t.operation("NonStop", &Menu::NonStop)
        .operation("aSurvivalMode", &Menu::aSurvivalMode)
        .operation("EasyMode", &Menu::EasyMode)
        .operation("aRobotMode", &Menu::aRobotMode)
        .operation("aVornaMode", &Menu::aVornaMode)
        .operation("Menu1", &Menu::Menu1)
        .operation("BackMap", &Menu::BackMap)
        .operation("BackMain", &Menu::BackMain)
        .operation("BackLevels", &Menu::BackLevels)
        .operation("aRatetouch", &Menu::aRatetouch)
        .operation("anorate", &Menu::anorate)
        .operation("aRate2", &Menu::aRate2)
        .operation("ShowRewardedAd", &Menu::ShowRewardedAd)
        .operation("ShowRewardedAdGold", &Menu::ShowRewardedAdGold);
}

} // namespace game
