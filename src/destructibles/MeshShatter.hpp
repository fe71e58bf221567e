#pragma once
// The shatter of a broken prop, answering its "Explode": `pieces` shards in the prop's colour fly
// out from it with physics, shrink away over `lifetime` seconds and go back to the scene's
// ShatterPool. They outlive the prop, which is destroyed in the same frame. They lie on the debris
// layer (2), which no blast, shot or sight ray treats as cover.

#include "platform/core/Math.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

#include <string>

namespace platform {
class BoxCollider;
class MeshRenderer;
class Rigidbody;
class Transform;
} // namespace platform

namespace game {

class ShatterPool;

class MeshShatter : public platform::Behaviour {
public:
    /// At most this many pieces a prop.
    static constexpr int kMaxPieces = 32;

    int pieces = 8;
    /// Shard edge, metres.
    float pieceSize = 0.18F;
    /// Outward speed, metres per second (each shard between half and all of it).
    float speed = 4.0F;
    float lifetime = 2.0F;
    platform::Color color{0.55F, 0.4F, 0.25F, 1.0F};

    void start() override;
    void Explode();

    std::string validate() const;
    static void reflect(platform::TypeBuilder<MeshShatter>& t);

private:
    platform::Handle<ShatterPool> mPool;
};

/// One shard of the pool: a body with its collider and a cube model under it. Flying, it shrinks
/// its model to nothing over its lifetime and then goes back to rest at its spot in the pool.
class ShatterPiece : public platform::Behaviour {
public:
    float lifetime = 2.0F;
    platform::Vec3 startScale{0.18F};

    void update() override;

    /// The piece's parts and its resting spot, given once by the pool that made it.
    void attach(platform::Rigidbody& body, platform::BoxCollider& collider, platform::MeshRenderer& model,
                platform::Vec3 home);
    /// Sets it flying from `position`: its collider `colliderSize` across, its model `modelScale`.
    void launch(platform::Vec3 position, platform::Quat rotation, platform::Vec3 colliderSize,
                platform::Vec3 modelScale, platform::Vec3 velocity, platform::Color color, float seconds);
    /// Back at rest: hidden, kinematic, at its spot.
    void park();
    bool flying() const { return mFlying; }

    static void reflect(platform::TypeBuilder<ShatterPiece>& t);

private:
    platform::Handle<platform::Rigidbody> mBody;
    platform::Handle<platform::BoxCollider> mCollider;
    platform::Handle<platform::MeshRenderer> mModel;
    platform::Vec3 mHome{0.0F};
    float mAge = 0.0F;
    bool mFlying = false;
};

} // namespace game
