/*
 * Registers the menu components with the type registry, pairing each class with a string name. The
 * classes come from their own headers, and this one function ties them together, so a new menu
 * component needs both its include and a line here.
 */
#include "menus/MenuTypes.hpp"

#include "menus/Final.hpp"
#include "menus/GameSettings.hpp"
#include "menus/Levels.hpp"
#include "menus/Loading.hpp"
#include "menus/LoadingProgress.hpp"
#include "menus/Maps.hpp"
#include "menus/Menu.hpp"
#include "menus/MenuPanel.hpp"
#include "menus/MenuWeapons.hpp"
#include "menus/MenuWeapons2.hpp"
#include "menus/Menugraphicspause.hpp"
#include "menus/Music.hpp"
#include "menus/NextLevelText.hpp"
#include "menus/OpenScene.hpp"
#include "menus/SelectMus.hpp"
#include "menus/SliderMenu.hpp"
#include "menus/appquit.hpp"
#include "platform/data/Reflect.hpp"

namespace game {

void registerMenuTypes(platform::TypeRegistry& registry) {
    // Each string repeats its class name exactly, including odd spellings such as "appquit" and
    // "Menugraphicspause". The string is separate from the C++ name, so renaming a class does not
    // change the name it is registered under.
    platform::registerType<Menu>(registry, "Menu");
    platform::registerType<Levels>(registry, "Levels");
    platform::registerType<Maps>(registry, "Maps");
    platform::registerType<SliderMenu>(registry, "SliderMenu");
    platform::registerType<Loading>(registry, "Loading");
    platform::registerType<LoadingProgress>(registry, "LoadingProgress");
    platform::registerType<Menugraphicspause>(registry, "Menugraphicspause");
    platform::registerType<Music>(registry, "Music");
    platform::registerType<appquit>(registry, "appquit");
    platform::registerType<SelectMus>(registry, "SelectMus");
    platform::registerType<GameSettings>(registry, "GameSettings");
    platform::registerType<MenuWeapons>(registry, "MenuWeapons");
    platform::registerType<MenuWeapons2>(registry, "MenuWeapons2");
    platform::registerType<NextLevelText>(registry, "NextLevelText");
    platform::registerType<MenuPanel>(registry, "MenuPanel");
    platform::registerType<OpenScene>(registry, "OpenScene");
    platform::registerType<Final>(registry, "Final");
}

} // namespace game
