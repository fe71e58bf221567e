#pragma once

namespace platform {

class TypeRegistry;

/// Registers "Canvas", "UiRect", "UiText", "UiImage", "UiButton", "Scrollbar", "ScrollContent",
/// "ScreenText", "ScreenImage" and "TextMesh".
void registerUiTypes(TypeRegistry& registry);

} // namespace platform
