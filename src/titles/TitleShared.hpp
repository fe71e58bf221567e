#pragma once
// What the title components share: fading by a fraction per frame, the "MENU" button, the alpha
// of a text or sprite, and the values shared by every instance of a title component.

#include "platform/core/Math.hpp"

#include <string_view>

namespace platform {
class GameObject;
class World;
} // namespace platform

namespace game::titles {

/// One frame of fading `value` towards `target` by 1/n: value + (target - value) / n.
inline float fadeTowards(float value, float target, float n) {
    return value + (target - value) / n;
}

/// Draws the "MENU" button at (10, 10), 60 x 20; true on the frame it is clicked.
bool menuButton();
/// Loads the title selection screen (build position 0).
void loadTitleSelection(platform::World& world);

/// The alpha an object is drawn with: the "_Color" of its mesh renderer (or of the first one below
/// it, for a sprite whose quad is a child), else its 3D text's own colour. Setting it keeps the
/// colour's RGB.
float alphaOf(const platform::GameObject& object);
void setAlpha(platform::GameObject& object, float alpha);
/// The same for "_TintColor", which particles and sprites use.
float tintAlphaOf(const platform::GameObject& object);
void setTintAlpha(platform::GameObject& object, float alpha);
/// Shows `text` on the object's 3D text, when it has one.
void setText(platform::GameObject& object, std::string_view text);

/// Sets every value shared across title components back to its start (a fresh program's).
void resetSharedValues();

} // namespace game::titles
