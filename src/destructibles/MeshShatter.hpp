#pragma once
// The shatter of a broken prop, answering its "Explode": `pieces` shards in the prop's colour fly
// out from it with physics, shrink away over `lifetime` seconds and are removed. The shards are
// objects of their own, so they outlive the prop, which is destroyed in the same frame. They lie on
// the debris layer (2), which no blast, shot or sight ray treats as cover.

#include "platform/core/Math.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/Behaviour.hpp"

#include <string>

namespace game {

class MeshShatter : public platform::Behaviour {
public:
    int pieces = 8;
    /// Shard edge, metres.
    float pieceSize = 0.18F;
    /// Outward speed, metres per second (each shard between half and all of it).
    float speed = 4.0F;
    float lifetime = 2.0F;
    platform::Color color{0.55F, 0.4F, 0.25F, 1.0F};

    void Explode();

    std::string validate() const;
    static void reflect(platform::TypeBuilder<MeshShatter>& t);
};

/// One shard: shrinks to nothing over its lifetime.
class ShatterPiece : public platform::Behaviour {
public:
    float lifetime = 2.0F;
    platform::Vec3 startScale{0.18F};

    void update() override;
    static void reflect(platform::TypeBuilder<ShatterPiece>& t);

private:
    float mAge = 0.0F;
};

} // namespace game
