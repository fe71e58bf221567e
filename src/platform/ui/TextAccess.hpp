#pragma once
// Texts whatever their kind: some game code sets "the text" of an object that may show it as UI
// text, screen text or 3D text.

#include <string>

namespace platform {

class GameObject;

/// Sets the text of the object's first UiText, ScreenText or TextMesh (in component order).
/// False when it has none.
bool setText(GameObject& object, std::string text);
/// The text the object's first text component holds, or null when it has none.
const std::string* shownText(const GameObject& object);

} // namespace platform
