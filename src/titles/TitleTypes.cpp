/*
 * Ties each title component class to the text name it is registered under. The strings are the
 * link between scene data, which names the types, and the C++ classes, so a class can be renamed
 * freely only while its string stays the same. A new title component needs an include and a line
 * here.
 */
#include "titles/TitleTypes.hpp"

#include "platform/data/Reflect.hpp"
#include "titles/PanWM.hpp"
#include "titles/Text_control.hpp"
#include "titles/Text_control2.hpp"
#include "titles/_Camera.hpp"
#include "titles/_particle.hpp"
#include "titles/back_to_menu4.hpp"
#include "titles/lines_creator.hpp"
#include "titles/movement.hpp"
#include "titles/particles_inst.hpp"
#include "titles/scene3_movement.hpp"
#include "titles/scenes_control.hpp"
#include "titles/t_l_script.hpp"
#include "titles/tex_letter.hpp"
#include "titles/text_control.hpp"
#include "titles/title.hpp"

namespace game {

void registerTitleTypes(platform::TypeRegistry& registry) {
    platform::registerType<movement>(registry, "movement");
    platform::registerType<PanWM>(registry, "PanWM");
    platform::registerType<Text_control>(registry, "Text_control");
    platform::registerType<Text_control2>(registry, "Text_control2");
    platform::registerType<title>(registry, "title");
    platform::registerType<t_l_script>(registry, "t_l_script");
    // Differs from "Text_control" above only in the case of its first letter. They are separate
    // classes, so names must keep their exact case.
    platform::registerType<text_control>(registry, "text_control");
    platform::registerType<tex_letter>(registry, "tex_letter");
    platform::registerType<lines_creator>(registry, "lines_creator");
    platform::registerType<scene3_movement>(registry, "scene3_movement");
    platform::registerType<_Camera>(registry, "_Camera");
    platform::registerType<_particle>(registry, "_particle");
    platform::registerType<particles_inst>(registry, "particles_inst");
    platform::registerType<scenes_control>(registry, "scenes_control");
    platform::registerType<back_to_menu4>(registry, "back_to_menu4");
}

} // namespace game
