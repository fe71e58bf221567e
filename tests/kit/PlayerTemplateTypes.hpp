#pragma once
// The component types the player template (content/templates/player.json) is made of, for tests
// that load it as the game ships it: the kit's, and the game's player hub, the weapons on its rig and
// the tape look on its camera, and the arrows and thrown weapons of its pool (a thrown bottle bursts through its
// explosive).

#include "kit/KitPlayerTypes.hpp"
#include "kit/KitWeaponTypes.hpp"
#include "kit/KitWorldTypes.hpp"

#include "platform/anim/AnimationSystem.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/ui/UiTypes.hpp"

#include "destructibles/DestructibleTypes.hpp"
#include "effects/EffectTypes.hpp"
#include "player/FPSPlayer.hpp"
#include "projectiles/ProjectileTypes.hpp"
#include "weapons/WeaponTypes.hpp"

namespace kit::test {

inline void registerPlayerTemplateTypes(platform::TypeRegistry& t) {
    platform::registerPhysicsTypes(t);
    platform::registerRenderTypes(t);
    platform::registerAudioTypes(t);
    platform::registerUiTypes(t);
    platform::registerAnimTypes(t);
    registerKitPlayerTypes(t);
    registerKitWorldTypes(t);
    registerKitWeaponTypes(t);
    game::registerPlayerTypes(t);
    game::registerWeaponTypes(t);
    game::registerEffectTypes(t);
    game::registerProjectileTypes(t);
    game::registerDestructibleTypes(t);
}

inline platform::TypeRegistry& playerTemplateTypes() {
    static platform::TypeRegistry types = [] {
        platform::TypeRegistry t;
        registerPlayerTemplateTypes(t);
        return t;
    }();
    return types;
}

} // namespace kit::test
