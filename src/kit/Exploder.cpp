/*
 * Deals damage that falls off with distance and pushes rigid bodies around the object. explode
 * shows the effect and calls blast, which collects colliders, drops the shielded ones, then
 * damages receivers and pushes bodies. The member lists are working space refilled by each blast,
 * with room reserved in awake.
 */
#include "kit/Exploder.hpp"

#include "kit/ImpactEffects.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/World.hpp"

#include <algorithm>

namespace kit {

namespace {
// Room for what a blast in a crowd reaches (an NPC brings a dozen colliders): made when the
// explosive wakes, so that its blast finds its lists big enough.
constexpr std::size_t kScratch = 256;
// This list holds the hits of a single sight ray at a time, so it needs less room than the blast
// lists.
constexpr std::size_t kRayScratch = 32;

bool contains(const std::vector<const void*>& list, const void* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}
} // namespace

void Exploder::awake() {
    mOverlaps.reserve(kScratch);
    mTargets.reserve(kScratch);
    mDamaged.reserve(kScratch);
    mRayHits.reserve(kRayScratch);
}

float Exploder::damageAt(float distance) const {
    // With a radius of 5 and an explosionDamage of 100, a distance of 2 gives 60. The clamp
    // matters because a large collider can overlap the sphere while its position lies outside it,
    // which gives 0.
    return radius > 0.0F ? explosionDamage * platform::clamp01(1.0F - distance / radius) : 0.0F;
}

bool Exploder::shielded(const platform::PhysicsSystem& physics, const platform::Collider& collider,
                        platform::Vec3 centre) {
    const platform::Vec3 from = collider.transform().position();
    const platform::Vec3 towards = centre - from;
    const float length = platform::magnitude(towards);
    // At the centre itself there is no direction to cast along, so the target counts as exposed.
    if (length <= 1.0e-4F) {
        return false;
    }
    physics.raycastAll(from, towards, length, obstructionMask, platform::QueryTriggers::ignore, mRayHits);
    const platform::Transform& targetRoot = collider.transform().root();
    const platform::Transform& ownRoot = transform().root();
    for (const platform::RaycastHit& hit : mRayHits) {
        // Parts of the target's own hierarchy or of the explosive's don't count as cover; the
        // first other hit does.
        if (hit.transform == nullptr || hit.transform->isChildOf(targetRoot) || hit.transform->isChildOf(ownRoot)) {
            continue;
        }
        return true;
    }
    return false;
}

void Exploder::explode() {
    // Set before the blast, so it is already true while receivers answer their damage.
    exploded = true;
    const platform::Vec3 centre = transform().position();
    // The effects object is looked up once and kept while it lives; without one the blast still
    // happens.
    if (!effects.alive()) {
        effects = platform::Handle<ImpactEffects>(world().findObjectOfType<ImpactEffects>());
    }
    if (ImpactEffects* fx = effects.get()) {
        fx->showExplosionEffect(centre);
    }
    blast(centre);
}

void Exploder::blast(platform::Vec3 centre) {
    const platform::PhysicsSystem* physics = platform::PhysicsSystem::of(world());
    if (physics == nullptr || !(radius > 0.0F)) {
        return;
    }
    physics->overlapSphere(centre, radius, blastMask, platform::QueryTriggers::hit, mOverlaps);
    // Handles: a receiver's answer may remove other objects of the blast.
    mTargets.clear();
    for (platform::Collider* c : mOverlaps) {
        // The explosive's own colliders are left out, so it neither damages nor pushes itself.
        if (!c->transform().isChildOf(transform())) {
            mTargets.emplace_back(c);
        }
    }
    mDamaged.clear();
    for (const platform::Handle<platform::Collider>& h : mTargets) {
        platform::Collider* c = h.get();
        // Checked here and not while collecting, since an earlier receiver's answer may have
        // removed or disabled this collider. Cover blocks the push as well as the damage.
        if (c == nullptr || !c->isActiveAndEnabled() || shielded(*physics, *c, centre)) {
            continue;
        }
        const platform::Vec3 at = c->transform().position();
        const float damage = damageAt(platform::distance(centre, at));
        platform::GameObject& struck = c->gameObject();
        // Damage below 1 is not delivered, but the body is still pushed.
        if (damage >= 1.0F) {
            if (Damageable* receiver = findDamageable(struck); receiver != nullptr && !contains(mDamaged, receiver)) {
                // One list remembers receivers and bodies alike, so an object with a dozen
                // colliders is hurt once and pushed once. The first collider to qualify decides
                // the damage.
                mDamaged.push_back(receiver);
                Hit hit;
                hit.amount = damage;
                hit.attacker = &gameObject();
                hit.point = at;
                hit.origin = centre;
                hit.kind = HitKind::Explosion;
                hit.body = &struck;
                receiver->takeDamage(hit);
            }
        }
        // The collider may be gone after the damage call.
        c = h.get();
        platform::Rigidbody* body = c != nullptr ? c->attachedRigidbody() : nullptr;
        if (body != nullptr && !body->isKinematic() && !contains(mDamaged, body)) {
            mDamaged.push_back(body);
            // Scaling by mass cancels the body's mass in the impulse, so light and heavy bodies at
            // the same distance gain the same speed.
            body->addExplosionForce(blastForce * body->mass(), centre, radius, upwardsModifier,
                                    platform::ForceMode::impulse);
        }
    }
}

std::string Exploder::validate() const {
    // The negated comparisons refuse NaN too. Zero damage or zero force is valid, which allows a
    // blast that only pushes or only hurts.
    if (!(radius > 0.0F) || !(explosionDamage >= 0.0F) || !(blastForce >= 0.0F)) {
        return "radius must be above 0, explosionDamage and blastForce at least 0";
    }
    return {};
}

} // namespace kit
