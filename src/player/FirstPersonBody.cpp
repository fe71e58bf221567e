/*
 * Applies the trim in a single pass over two lists filled in through reflection; nothing here
 * repeats or undoes it, so a renderer added below this object afterwards keeps its own shadow
 * mode.
 */
#include "player/FirstPersonBody.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/render/Renderers.hpp"
#include "platform/scene/GameObject.hpp"

namespace game {

void FirstPersonBody::awake() {
    for (const platform::Handle<platform::GameObject>& bone : collapseBones) {
        // An entry whose handle gives no object is skipped, here and below.
        if (platform::GameObject* b = bone.get()) {
            b->transform().setLocalScale(platform::Vec3{kCollapsedScale});
        }
    }
    for (const platform::Handle<platform::GameObject>& part : hiddenParts) {
        if (platform::GameObject* p = part.get()) {
            p->setActive(false);
        }
    }
    for (platform::MeshRenderer* r : gameObject().getAllInChildren<platform::MeshRenderer>(true)) {
        r->setShadowMode(platform::ShadowMode::off);
    }
}

void FirstPersonBody::reflect(platform::TypeBuilder<FirstPersonBody>& t) {
    t.field("collapseBones", &FirstPersonBody::collapseBones).field("hiddenParts", &FirstPersonBody::hiddenParts);
}

} // namespace game
