#pragma once

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

namespace game {

/// Initialises the banner and interstitial SDK with the app identifier, once before its first
/// frame, in whichever scene holds it.
class adsinit : public platform::Behaviour {
public:
    void start() override;

    static void reflect(platform::TypeBuilder<adsinit>& t);
};

} // namespace game
