#pragma once
// An apple hanging on a tree: the first hit (ApplyDamage, whatever the amount) lets it go, and it
// falls under physics from where it hangs.

#include "kit/DamageReceiver.hpp"
#include "platform/data/FieldTraits.hpp"
#include "platform/scene/Behaviour.hpp"

#include <string>

namespace platform {
template <typename T>
class TypeBuilder;
}

namespace kit {

class FallingApple : public platform::Behaviour, public DamageReceiver {
public:
    platform::AssetRef fallSound;
    bool fallen = false;

    /// The amount is not used: any hit makes the apple fall.
    void ApplyDamage(float damage) override;

    static void reflect(platform::TypeBuilder<FallingApple>& t);
};

} // namespace kit
