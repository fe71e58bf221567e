#pragma once
// An apple hanging on a tree: the first hit (ApplyDamage, whatever the amount) lets it go, and it
// falls under physics from where it hangs.

#include "kit/Damageable.hpp"
#include "platform/data/ReflectFwd.hpp"

#include <string>

namespace platform {
template <typename T>
class TypeBuilder;
}

namespace kit {

class FallingApple : public Damageable {
public:
    platform::AssetRef fallSound;
    bool fallen = false;

    /// The amount is not used: any hit makes the apple fall.
    void ApplyDamage(float damage);
    void takeDamage(const Hit& hit) override { ApplyDamage(hit.amount); }

    static void reflect(platform::TypeBuilder<FallingApple>& t);
};

} // namespace kit
