/*
 * Counts damage on a prop and, when its hit points run out, breaks it: particles and sound first,
 * then the "Explode" message, the reward and the destruction. Hits arrive through takeDamage and
 * ApplyDamage, and both StartExplosion operations end in breakProp. The shatter pool and the
 * player are kept in handles and looked up again when a handle has no live object.
 */
#include "destructibles/BreakableObject.hpp"

#include "destructibles/ShatterPool.hpp"
#include "kit/PlayerCameraRig.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/TextAccess.hpp"
#include "player/FPSPlayer.hpp"
#include "state/ProgressKeys.hpp"

#include <fmt/format.h>

namespace game {

void BreakableObject::awake() {
    // Props break at the first real hit, whatever their level data says.
    hitPoints = 1.0F;
}

void BreakableObject::start() {
    // An emitter set in the level data wins; the search under the prop only fills an empty or dead
    // handle.
    if (!breakParticles.alive()) {
        breakParticles =
            platform::Handle<platform::ParticleEmitter>(gameObject().getInChildren<platform::ParticleEmitter>(true));
    }
    // Called for its side effect: the handle is filled now, so the first break need not look for
    // the pool.
    pool();
}

ShatterPool& BreakableObject::pool() {
    if (ShatterPool* p = mPool.get()) {
        return *p;
    }
    ShatterPool& p = ShatterPool::of(world());
    mPool = platform::Handle<ShatterPool>(&p);
    return p;
}

FPSPlayer* BreakableObject::player() {
    if (FPSPlayer* p = mPlayer.get()) {
        return p;
    }
    // The player is reached through the main camera's rig. If the camera, the rig or a link of the
    // right type is missing, the whole world is searched instead. The result can still be null, so
    // callers check it.
    const platform::GameObject* camera = world().findWithTag("MainCamera");
    const kit::PlayerCameraRig* rig = camera != nullptr ? camera->get<kit::PlayerCameraRig>() : nullptr;
    FPSPlayer* p = rig != nullptr ? dynamic_cast<FPSPlayer*>(rig->playerLink()) : nullptr;
    if (p == nullptr) {
        p = world().findObjectOfType<FPSPlayer>();
    }
    mPlayer = platform::Handle<FPSPlayer>(p);
    return p;
}

void BreakableObject::takeDamage(const kit::Hit& hit) {
    const bool byVorna = !hit.fromPlayer && hit.kind == kit::HitKind::Melee;
    ApplyDamage(hit.amount, byVorna);
}

void BreakableObject::ApplyDamage(float damage, bool isvorna) {
    hitPoints -= damage;
    // From 1 hit point, a hit of 0.4 leaves 0.6 and a second of 0.6 breaks the prop. The prop
    // stays until the end of the frame, so `broken` keeps further hits in that frame from breaking
    // it and paying again.
    if (hitPoints > 0.0F || broken) {
        return;
    }
    // The dust and the crack (on the scene's shatter voices) outlive the prop, which goes at the end of this frame.
    if (platform::ParticleEmitter* particles = breakParticles.get()) {
        platform::GameObject& dust = particles->gameObject();
        // Dust on an object of its own is detached first, or it would go with the prop. Its
        // removal waits for duration plus lifetime: 1 s and 2 s give 3 s, so the last particle can
        // finish.
        if (&dust != &gameObject()) {
            dust.transform().setParent(nullptr);
            dust.setActive(true);
            world().destroy(dust, particles->duration + particles->lifetime);
        }
        particles->play();
    }
    if (const auto* source = gameObject().get<platform::AudioSource>(); source != nullptr && !source->clip.empty()) {
        // The random factor follows the time scale: at half speed it lies between 0.475 and 0.5.
        const float scale = world().clock().timeScale();
        pool().playAt(source->clip, transform().position(), source->volume, source->spatialBlend,
                      world().random().rangeClosed(0.95F * scale, scale), source->minDistance, source->maxDistance);
    }
    // Set before the explosion starts, so that damage reaching the prop during the "Explode"
    // broadcast stops at the check above.
    broken = true;
    if (isvorna) {
        StartExplosionVorna();
    } else {
        StartExplosion();
    }
}

void BreakableObject::StartExplosion() {
    breakProp(false);
}

void BreakableObject::StartExplosionVorna() {
    breakProp(true);
}

void BreakableObject::breakProp(bool byVorna) {
    platform::World& w = world();
    // Sent while the prop still exists, because receivers such as MeshShatter read its position
    // and settings.
    w.broadcastMessage(gameObject(), "Explode");
    FPSPlayer* hub = player();
    if (hub != nullptr) {
        hub->Destroysound();
    }
    platform::KeyStore& store = w.store();
    const bool rewarded = readKey(store, keys::FreeMode) == 0 && readKey(store, keys::SurvivalMode) == 0 &&
                          readKey(store, keys::EndLevel) == 0 && readKey(store, keys::PupkinMode) == 1 && !robot;
    if (rewarded) {
        // Both ends are included, so 0, 1 and 2 pick 50, 100 and 150; the range must match the
        // length of kRewards.
        const std::int32_t reward = kRewards[w.random().rangeInclusive(0, 2)];
        if (hub != nullptr) {
            if (platform::GameObject* popup = (byVorna ? hub->ScoreVorna : hub->Score).get()) {
                // Off and on again, so that a pop-up still showing from the last break is
                // activated anew.
                popup->setActive(false);
                popup->setActive(true);
                const auto& first = popup->transform().children();
                // The text sits on the first child of the pop-up's first child. Without that
                // layout no text is set, but the gold is still paid.
                if (!first.empty() && !first.front()->children().empty()) {
                    platform::setText(first.front()->children().front()->gameObject(), fmt::format("+{}", reward));
                }
            }
        }
        addToKey(store, keys::GoldLevel, reward);
    }
    w.destroy(gameObject());
}

void BreakableObject::reflect(platform::TypeBuilder<BreakableObject>& t) {
    t.field("hitPoints", &BreakableObject::hitPoints)
        .field("broken", &BreakableObject::broken)
        .field("robot", &BreakableObject::robot)
        .field("breakParticles", &BreakableObject::breakParticles);
    t.operation("StartExplosion", &BreakableObject::StartExplosion);
    t.operation("StartExplosionVorna", &BreakableObject::StartExplosionVorna);
}

} // namespace game
