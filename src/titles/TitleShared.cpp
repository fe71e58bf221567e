/*
 * Gives the title components one way to read and write an object's alpha, whichever component
 * holds its colour. The "_Color" and "_TintColor" functions differ only in the name they pass to a
 * common getter and setter. The rest are small steps several components need: the menu button, the
 * scene load behind it, setting a text, and resetting static values.
 */
#include "titles/TitleShared.hpp"

#include "platform/render/Renderers.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/Gui.hpp"
#include "platform/ui/TextMesh.hpp"
#include "titles/PanWM.hpp"
#include "titles/Text_control.hpp"
#include "titles/_Camera.hpp"
#include "titles/title.hpp"

#include <string>

namespace game::titles {

bool menuButton() {
    return platform::gui::button({10.0f, 10.0f, 60.0f, 20.0f}, "MENU");
}

void loadTitleSelection(platform::World& world) {
    world.scenes().loadScene(0);
}

namespace {

float colourAlpha(const platform::GameObject& object, std::string_view name) {
    if (auto* renderer = object.getInChildren<platform::MeshRenderer>(true);
        renderer != nullptr && !renderer->materials.empty()) {
        return renderer->materials.front().getColor(name).a;
    }
    if (auto* text = object.get<platform::TextMesh>()) {
        return text->color.a;
    }
    // With neither a usable material nor a text the object reads as opaque, so a fade-in that
    // tests this value counts as finished.
    return 1.0f;
}

void setColourAlpha(platform::GameObject& object, std::string_view name, float alpha) {
    if (auto* renderer = object.getInChildren<platform::MeshRenderer>(true)) {
        platform::Material& m = renderer->material();
        platform::Color c = m.getColor(name);
        c.a = alpha;
        m.setColor(name, c);
    } else if (auto* text = object.get<platform::TextMesh>()) {
        text->color.a = alpha;
    }
}

} // namespace

float alphaOf(const platform::GameObject& object) {
    return colourAlpha(object, "_Color");
}
void setAlpha(platform::GameObject& object, float alpha) {
    setColourAlpha(object, "_Color", alpha);
}
float tintAlphaOf(const platform::GameObject& object) {
    return colourAlpha(object, "_TintColor");
}
void setTintAlpha(platform::GameObject& object, float alpha) {
    setColourAlpha(object, "_TintColor", alpha);
}

void setText(platform::GameObject& object, std::string_view text) {
    if (auto* mesh = object.get<platform::TextMesh>()) {
        mesh->setText(std::string(text));
    }
}

// Static members outlive the components of a scene. Without this, _Camera::angle could still be
// near 180 from an earlier run and the next swing would hardly move. A static added to a title
// component needs its start value here too.
void resetSharedValues() {
    Text_control::visible = 0.0f;
    Text_control::collided = false;
    _Camera::angle = 0.0f;
    PanWM::shake_value = 0.0f;
    PanWM::shake_speed = 10.0f;
    title::characters1.clear();
    title::characters2.clear();
    title::characters3.clear();
}

} // namespace game::titles
