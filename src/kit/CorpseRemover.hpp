#pragma once
// Removes its object (a body, a corpse) `removeDelay` seconds after it was enabled. Disabled, it
// waits; enabling it again starts the count over.

#include "platform/scene/Behaviour.hpp"

#include <string>

namespace platform {
template <typename T>
class TypeBuilder;
}

namespace kit {

class CorpseRemover : public platform::Behaviour {
public:
    float removeDelay = 20.0F;

    void onEnable() override;
    void update() override;

    std::string validate() const;
    static void reflect(platform::TypeBuilder<CorpseRemover>& t);

private:
    float mElapsed = 0.0F;
    bool mRemoving = false;
};

} // namespace kit
