#include "destructibles/MeshShatter.hpp"

#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Renderers.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/scene/World.hpp"

#include <algorithm>

namespace game {

namespace {
constexpr int kMaxPieces = 32;
// Shards fall and bounce like anything else but stand in no one's way: a blast behind them still
// reaches what they hide, and shots and sight rays pass through.
constexpr int kDebrisLayer = 2;
} // namespace

void MeshShatter::Explode() {
    platform::World& w = world();
    platform::Random& random = w.random();
    const platform::Vec3 centre = transform().position();
    const int count = std::clamp(pieces, 0, kMaxPieces);
    for (int i = 0; i < count; ++i) {
        platform::GameObject& shard = w.createObject("Shard");
        shard.setLayer(kDebrisLayer);
        const platform::Vec3 out = platform::normalizeSafe(platform::Vec3{
            random.rangeClosed(-1.0F, 1.0F), random.rangeClosed(0.3F, 1.0F), random.rangeClosed(-1.0F, 1.0F)});
        shard.transform().setPosition(centre + out * (pieceSize * 1.5F));
        shard.transform().setEulerAngles({random.angle360(), random.angle360(), random.angle360()});
        const platform::Vec3 size{pieceSize * random.rangeClosed(0.6F, 1.2F)};
        shard.transform().setLocalScale(size);
        auto& mesh = shard.add<platform::MeshRenderer>();
        mesh.mesh = "cube";
        mesh.material().setColor("_Color", color);
        mesh.setShadowMode(platform::ShadowMode::off);
        shard.add<platform::BoxCollider>().setSize(platform::Vec3{1.0F});
        auto& body = shard.add<platform::Rigidbody>();
        body.setMass(0.2F);
        body.setVelocity(out * (speed * random.rangeClosed(0.5F, 1.0F)));
        auto& piece = shard.add<ShatterPiece>();
        piece.lifetime = lifetime;
        piece.startScale = size;
        w.destroy(shard, lifetime);
    }
}

std::string MeshShatter::validate() const {
    if (pieces < 0 || pieces > kMaxPieces || !(pieceSize > 0.0F) || !(lifetime > 0.0F)) {
        return "pieces must be 0 to 32, pieceSize and lifetime above 0";
    }
    return {};
}

void MeshShatter::reflect(platform::TypeBuilder<MeshShatter>& t) {
    t.field("pieces", &MeshShatter::pieces)
        .field("pieceSize", &MeshShatter::pieceSize)
        .field("speed", &MeshShatter::speed)
        .field("lifetime", &MeshShatter::lifetime)
        .field("color", &MeshShatter::color);
    t.message("Explode", &MeshShatter::Explode);
}

void ShatterPiece::update() {
    mAge += world().clock().deltaTime();
    // Never quite nothing: a collider needs a size until the shard is removed.
    constexpr float kSmallest = 0.02F;
    const float left = lifetime > 0.0F ? platform::clamp01(1.0F - mAge / lifetime) : 0.0F;
    transform().setLocalScale(startScale * std::max(left, kSmallest));
}

void ShatterPiece::reflect(platform::TypeBuilder<ShatterPiece>& t) {
    t.field("lifetime", &ShatterPiece::lifetime);
}

} // namespace game
