/*
 * Adds up frame time while enabled and destroys its object on the first update that reaches
 * removeDelay; a delay of 0 removes it on the first update.
 */
#include "kit/CorpseRemover.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"

namespace kit {

void CorpseRemover::onEnable() {
    mElapsed = 0.0F;
}

void CorpseRemover::update() {
    // Once removal is requested, further updates must not request it again.
    if (mRemoving) {
        return;
    }
    mElapsed += world().clock().deltaTime();
    if (mElapsed >= removeDelay) {
        mRemoving = true;
        world().destroy(gameObject());
    }
}

std::string CorpseRemover::validate() const {
    return removeDelay >= 0.0F ? std::string{} : "removeDelay must be at least 0 seconds";
}

void CorpseRemover::reflect(platform::TypeBuilder<CorpseRemover>& t) {
    t.field("removeDelay", &CorpseRemover::removeDelay);
}

} // namespace kit
