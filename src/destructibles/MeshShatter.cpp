/*
 * Throws out pieces when a prop receives "Explode" and shrinks each one until its lifetime ends.
 * MeshShatter holds the settings and hands itself, with its position, to the shared ShatterPool.
 * ShatterPiece is one reusable body: after attach has given it its parts it goes from launch
 * through update to park and can be launched again. `mFlying` and `mAge` carry its state between
 * these calls.
 */
#include "destructibles/MeshShatter.hpp"

#include "destructibles/ShatterPool.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Renderers.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/scene/World.hpp"

#include <algorithm>

namespace game {

void MeshShatter::start() {
    mPool = platform::Handle<ShatterPool>(&ShatterPool::of(world()));
}

void MeshShatter::Explode() {
    // A prop broken before its first frame finds the pool now.
    ShatterPool* pool = mPool.get();
    if (pool == nullptr) {
        pool = &ShatterPool::of(world());
        mPool = platform::Handle<ShatterPool>(pool);
    }
    pool->shatter(*this, transform().position());
}

std::string MeshShatter::validate() const {
    // The negated comparisons refuse NaN as well. A count of 0 pieces is allowed, a size or
    // lifetime of 0 is not.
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
    // Registered as a message, which is how the "Explode" broadcast of BreakableObject reaches
    // this component.
    t.message("Explode", &MeshShatter::Explode);
}

void ShatterPiece::attach(platform::Rigidbody& body, platform::BoxCollider& collider, platform::MeshRenderer& model,
                          platform::Vec3 home) {
    // Kept as handles, so a part that has been destroyed reads as null in launch, update and park.
    mBody = platform::Handle<platform::Rigidbody>(&body);
    mCollider = platform::Handle<platform::BoxCollider>(&collider);
    mModel = platform::Handle<platform::MeshRenderer>(&model);
    mHome = home;
}

void ShatterPiece::launch(platform::Vec3 position, platform::Quat rotation, platform::Vec3 colliderSize,
                          platform::Vec3 modelScale, platform::Vec3 velocity, platform::Color color, float seconds) {
    platform::Rigidbody* body = mBody.get();
    platform::MeshRenderer* model = mModel.get();
    // Without a body or a model the launch is dropped before anything changes, so the piece stays
    // as it was.
    if (body == nullptr || model == nullptr) {
        return;
    }
    // A new size rebuilds the collider's shape: pieces of one kind of prop keep theirs.
    if (platform::BoxCollider* collider = mCollider.get(); collider != nullptr && collider->size() != colliderSize) {
        collider->setSize(colliderSize);
    }
    // Dynamic first, then moved: the move is a teleport the body takes at the next step.
    body->setKinematic(false);
    transform().setPositionAndRotation(position, rotation);
    // The full size is kept because update scales from it; scaling from the current size would
    // shrink the piece faster with each frame.
    startScale = modelScale;
    model->transform().setLocalScale(modelScale);
    model->material().setColor("_Color", color);
    model->setEnabled(true);
    body->setVelocity(velocity);
    // Clears any spin left from an earlier flight.
    body->setAngularVelocity(platform::Vec3{0.0F});
    lifetime = seconds;
    mAge = 0.0F;
    mFlying = true;
    // park switches the component off, so it has to be enabled again for update to run.
    setEnabled(true);
}

void ShatterPiece::park() {
    mFlying = false;
    setEnabled(false);
    if (platform::MeshRenderer* model = mModel.get()) {
        model->setEnabled(false);
    }
    // Kinematic first, then moved: a kinematic body goes where its transform is.
    if (platform::Rigidbody* body = mBody.get()) {
        body->setVelocity(platform::Vec3{0.0F});
        body->setAngularVelocity(platform::Vec3{0.0F});
        body->setKinematic(true);
    }
    // The piece waits at its home place, unrotated, until the next launch.
    transform().setPositionAndRotation(mHome, platform::Quat{1.0F, 0.0F, 0.0F, 0.0F});
}

void ShatterPiece::update() {
    if (!mFlying) {
        return;
    }
    mAge += world().clock().deltaTime();
    // Checked before the scaling, so a piece at the end of its time is parked and hidden in the
    // same frame.
    if (mAge >= lifetime) {
        park();
        return;
    }
    // The size falls evenly with age: with a lifetime of 2 s, a piece aged 0.5 s has 0.75 of its
    // size and one aged 1.5 s has 0.25. It is nearly gone when park hides it, so no jump shows.
    const float left = lifetime > 0.0F ? platform::clamp01(1.0F - mAge / lifetime) : 0.0F;
    if (platform::MeshRenderer* model = mModel.get()) {
        model->transform().setLocalScale(startScale * left);
    }
}

void ShatterPiece::reflect(platform::TypeBuilder<ShatterPiece>& t) {
    t.field("lifetime", &ShatterPiece::lifetime);
}

} // namespace game
