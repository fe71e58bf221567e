#include "destructibles/ShatterPool.hpp"

#include "destructibles/MeshShatter.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Renderers.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/scene/World.hpp"

#include <algorithm>

namespace game {

namespace {
constexpr int kMaxShards = 1024;
constexpr int kMaxVoices = 64;
// Shards fall and bounce like anything else but stand in no one's way: a blast behind them still
// reaches what they hide, and shots and sight rays pass through.
constexpr int kDebrisLayer = 2;
// Resting pieces wait far below the level, a few metres apart so that they never touch.
constexpr float kRestDepth = -1000.0F;
constexpr float kRestSpacing = 3.0F;
constexpr int kRestRow = 32;
// The collider of a piece is a little smaller than the prop's piece size, as most pieces are.
constexpr float kColliderShare = 0.9F;

// The last pool found, so that a scene's props find theirs without a search each.
platform::Handle<ShatterPool>& lastPool() {
    static platform::Handle<ShatterPool> pool;
    return pool;
}
} // namespace

ShatterPool& ShatterPool::of(platform::World& world) {
    platform::Handle<ShatterPool>& last = lastPool();
    if (ShatterPool* pool = last.get(); pool != nullptr && &pool->world() == &world) {
        return *pool;
    }
    ShatterPool* pool = world.findObjectOfType<ShatterPool>();
    if (pool == nullptr) {
        pool = &world.createObject("Shatter pool").add<ShatterPool>();
    }
    last = platform::Handle<ShatterPool>(pool);
    return *pool;
}

void ShatterPool::awake() {
    build();
}

void ShatterPool::build() {
    platform::World& w = world();
    const int count = std::clamp(shards, 0, kMaxShards);
    mPieces.clear();
    mPieces.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int row = i / kRestRow;
        const platform::Vec3 home{kRestSpacing * static_cast<float>(i % kRestRow), kRestDepth,
                                  kRestSpacing * static_cast<float>(row)};
        // Switched off while it is put together, so that its body is made once, resting and whole.
        platform::GameObject& shard = w.createObject("Shard", &transform());
        shard.setActive(false);
        shard.setLayer(kDebrisLayer);
        shard.transform().setPosition(home);
        auto& collider = shard.add<platform::BoxCollider>();
        collider.setSize(platform::Vec3{0.18F * kColliderShare});
        auto& body = shard.add<platform::Rigidbody>();
        body.setMass(0.2F);
        body.setKinematic(true);
        platform::GameObject& model = w.createObject("Shard model", &shard.transform());
        model.setLayer(kDebrisLayer);
        auto& mesh = model.add<platform::MeshRenderer>();
        mesh.mesh = "cube";
        mesh.setShadowMode(platform::ShadowMode::off);
        // The colour is set on every launch: made now, it is only changed then.
        mesh.material().setColor("_Color", platform::Color{0.55F, 0.4F, 0.25F, 1.0F});
        mesh.setEnabled(false);
        auto& piece = shard.add<ShatterPiece>();
        piece.attach(body, collider, mesh, home);
        piece.setEnabled(false);
        shard.setActive(true);
        mPieces.emplace_back(&piece);
    }
    mNextPiece = 0;

    const int voiceCount = std::clamp(voices, 0, kMaxVoices);
    mVoices.clear();
    mVoices.reserve(static_cast<std::size_t>(voiceCount));
    for (int i = 0; i < voiceCount; ++i) {
        platform::GameObject& go = w.createObject("Shatter voice", &transform());
        auto& source = go.add<platform::AudioSource>();
        source.playOnEnable = false;
        mVoices.emplace_back(&source);
    }
    mNextVoice = 0;
}

void ShatterPool::shatter(const MeshShatter& look, platform::Vec3 centre) {
    if (mPieces.empty()) {
        return;
    }
    platform::Random& random = world().random();
    const int count = std::min(std::clamp(look.pieces, 0, MeshShatter::kMaxPieces), static_cast<int>(mPieces.size()));
    const platform::Vec3 colliderSize{look.pieceSize * kColliderShare};
    for (int i = 0; i < count; ++i) {
        // The piece launched longest ago: the ring's next.
        ShatterPiece* piece = mPieces[static_cast<std::size_t>(mNextPiece)].get();
        mNextPiece = (mNextPiece + 1) % static_cast<int>(mPieces.size());
        const platform::Vec3 out = platform::normalizeSafe(platform::Vec3{
            random.rangeClosed(-1.0F, 1.0F), random.rangeClosed(0.3F, 1.0F), random.rangeClosed(-1.0F, 1.0F)});
        const platform::Vec3 euler{random.angle360(), random.angle360(), random.angle360()};
        const platform::Vec3 size{look.pieceSize * random.rangeClosed(0.6F, 1.2F)};
        const platform::Vec3 velocity = out * (look.speed * random.rangeClosed(0.5F, 1.0F));
        if (piece != nullptr) {
            piece->launch(centre + out * (look.pieceSize * 1.5F), platform::fromEuler(euler), colliderSize, size,
                          velocity, look.color, look.lifetime);
        }
    }
}

void ShatterPool::playAt(const platform::AssetRef& clip, platform::Vec3 position, float volume, float spatialBlend,
                         float pitch, float minDistance, float maxDistance) {
    if (clip.empty() || mVoices.empty()) {
        return;
    }
    platform::AudioSource* source = mVoices[static_cast<std::size_t>(mNextVoice)].get();
    mNextVoice = (mNextVoice + 1) % static_cast<int>(mVoices.size());
    if (source == nullptr) {
        return;
    }
    source->transform().setPosition(position);
    source->clip = clip;
    source->volume = volume;
    source->spatialBlend = spatialBlend;
    source->pitch = pitch;
    source->minDistance = minDistance;
    source->maxDistance = maxDistance;
    source->play();
}

int ShatterPool::piecesOut() const {
    return static_cast<int>(std::count_if(mPieces.begin(), mPieces.end(), [](const platform::Handle<ShatterPiece>& p) {
        const ShatterPiece* piece = p.get();
        return piece != nullptr && piece->flying();
    }));
}

std::string ShatterPool::validate() const {
    if (shards < 0 || shards > kMaxShards || voices < 0 || voices > kMaxVoices) {
        return "shards must be 0 to 1024 and voices 0 to 64";
    }
    return {};
}

void ShatterPool::reflect(platform::TypeBuilder<ShatterPool>& t) {
    t.field("shards", &ShatterPool::shards).field("voices", &ShatterPool::voices);
}

} // namespace game
