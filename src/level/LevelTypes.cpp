/*
 * Enters the level's component types in the type registry, each under a text name spelled like its
 * class. It holds no state of its own and does all its work in one pass over the registry it is
 * given.
 */
#include "level/LevelTypes.hpp"

#include "level/Ammopickupmore.hpp"
#include "level/BreathMeter.hpp"
#include "level/CashPickup.hpp"
#include "level/DinosaurCount.hpp"
#include "level/EdgeClimbTriggerActivate.hpp"
#include "level/HotelController.hpp"
#include "level/HudButton.hpp"
#include "level/PagePickup.hpp"
#include "level/Score.hpp"
#include "level/Scoreheadshot.hpp"
#include "level/Screamslow.hpp"
#include "level/TarvikPosition.hpp"
#include "level/activatenext.hpp"
#include "level/blocktasers.hpp"
#include "level/cameramovements.hpp"
#include "level/delay.hpp"
#include "level/detectbrawls.hpp"
#include "level/detectexit.hpp"
#include "level/detectsoccer.hpp"
#include "level/kidinfo.hpp"
#include "level/kidposition.hpp"
#include "level/kidscape.hpp"
#include "level/opencommode.hpp"
#include "level/opendoor.hpp"
#include "level/pageposition.hpp"
#include "level/selectweap.hpp"
#include "level/textures.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Renderers.hpp"

namespace game {

// A new component needs two additions here: its header above, since the template needs the full
// class, and a line below.
void registerLevelTypes(platform::TypeRegistry& registry) {
    // The name is a separate literal, so renaming a class does not change the name it is
    // registered under; the two have to be kept in step by hand.
    platform::registerType<DinosaurCount>(registry, "DinosaurCount");
    platform::registerType<Score>(registry, "Score");
    platform::registerType<Scoreheadshot>(registry, "Scoreheadshot");
    platform::registerType<CashPickup>(registry, "CashPickup");
    // HudButton and HotelController list an operation in their reflect() as well as a field, Press
    // and SwitchBloom.
    platform::registerType<HudButton>(registry, "HudButton");
    platform::registerType<BreathMeter>(registry, "BreathMeter");
    // Several classes have lower-case names, and their literals repeat that spelling exactly.
    // PlayerRef has no line because it is a plain helper held inside components, not a Behaviour.
    platform::registerType<detectexit>(registry, "detectexit");
    platform::registerType<detectbrawls>(registry, "detectbrawls");
    platform::registerType<blocktasers>(registry, "blocktasers");
    platform::registerType<kidinfo>(registry, "kidinfo");
    platform::registerType<kidposition>(registry, "kidposition");
    platform::registerType<kidscape>(registry, "kidscape");
    platform::registerType<TarvikPosition>(registry, "TarvikPosition");
    platform::registerType<pageposition>(registry, "pageposition");
    platform::registerType<PagePickup>(registry, "PagePickup");
    platform::registerType<textures>(registry, "textures");
    platform::registerType<activatenext>(registry, "activatenext");
    platform::registerType<delay>(registry, "delay");
    platform::registerType<cameramovements>(registry, "cameramovements");
    platform::registerType<EdgeClimbTriggerActivate>(registry, "EdgeClimbTriggerActivate");
    platform::registerType<HotelController>(registry, "HotelController");
    platform::registerType<Screamslow>(registry, "Screamslow");
    platform::registerType<opencommode>(registry, "opencommode");
    platform::registerType<opendoor>(registry, "opendoor");
    platform::registerType<Ammopickupmore>(registry, "Ammopickupmore");
    platform::registerType<selectweap>(registry, "selectweap");
    platform::registerType<detectsoccer>(registry, "detectsoccer");
}

} // namespace game
