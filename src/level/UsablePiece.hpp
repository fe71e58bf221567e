#pragma once
// What the level's usable pieces share: their sounds, played once where the piece stands
// (volume 0.75 unless a piece says otherwise, fully spatial, pitch 1, heard from 1 m to 500 m;
// an empty clip plays nothing), and the second in which a piece that moves cannot be used again.

#include "platform/core/Math.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/time/Routine.hpp"

namespace platform {
class Collider;
class GameObject;
class World;
} // namespace platform

namespace game {

inline constexpr float kUseVolume = 0.75F;
/// Seconds a used piece keeps its collider off while it moves.
inline constexpr float kUseLockout = 1.0F;

void playUseSound(platform::World& world, const platform::AssetRef& clip, platform::Vec3 at, float volume = kUseVolume);

/// The collider the player's use ray meets on `piece`: its own, else the first below it on an
/// object tagged "Usable" (a door's leaf, not its frame).
platform::Collider* useCollider(platform::GameObject& piece);

/// A piece the player uses and that moves: drawers, doors.
class UsablePiece : public platform::Behaviour {
public:
    /// Turns the piece's collider off for kUseLockout seconds, so it cannot be used while it moves.
    void retard();

private:
    platform::Routine lockOut();
};

} // namespace game
