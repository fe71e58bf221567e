/*
 * Gives usable pieces a sound helper, a collider search and a timed lock-out: retard starts the
 * routine, which finds the collider, switches it off, waits, and switches it on again.
 */
#include "level/UsablePiece.hpp"

#include "kit/OneShotAudio.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Handle.hpp"

namespace game {

void playUseSound(platform::World& world, const platform::AssetRef& clip, platform::Vec3 at, float volume) {
    if (!clip.empty()) {
        kit::OneShotAudio::play(world, clip, at, volume, 1.0F, 1.0F, 1.0F, 500.0F);
    }
}

platform::Collider* useCollider(platform::GameObject& piece) {
    if (auto* own = piece.get<platform::Collider>()) {
        return own;
    }
    for (platform::Collider* c : piece.getAllInChildren<platform::Collider>(true)) {
        if (c->gameObject().compareTag("Usable")) {
            return c;
        }
    }
    return nullptr;
}

void UsablePiece::retard() {
    startRoutine("retard", lockOut());
}

platform::Routine UsablePiece::lockOut() {
    // Held as a handle, not a pointer, because the collider may be destroyed during the wait; each
    // use looks it up again.
    const platform::Handle<platform::Collider> collider(useCollider(gameObject()));
    if (platform::Collider* c = collider.get()) {
        c->setEnabled(false);
    }
    co_await platform::seconds(kUseLockout);
    if (platform::Collider* c = collider.get()) {
        c->setEnabled(true);
    }
}

} // namespace game
