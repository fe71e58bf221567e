/*
 * Registers the fields of a 3D text for reflection.
 */
#include "platform/ui/TextMesh.hpp"

#include "platform/data/Reflect.hpp"

namespace platform {

void TextMesh::reflect(TypeBuilder<TextMesh>& t) {
    // Characters are sized by two separate settings, characterSize and fontSize, so both are
    // listed; a new field has to be added here by hand.
    t.field("text", &TextMesh::text)
        .field("font", &TextMesh::font)
        .field("characterSize", &TextMesh::characterSize)
        .field("fontSize", &TextMesh::fontSize)
        .field("lineSpacing", &TextMesh::lineSpacing)
        .field("anchor", &TextMesh::anchor)
        .field("alignment", &TextMesh::alignment)
        .field("color", &TextMesh::color);
}

} // namespace platform
