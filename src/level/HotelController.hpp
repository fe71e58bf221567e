#pragma once
// A switch for the camera's bloom: `SwitchBloom` turns it on when it is off and off when it is on.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

namespace platform {
class ImageEffect;
}

namespace game {

class HotelController final : public platform::Behaviour {
public:
    platform::Handle<platform::ImageEffect> myBloomScript;

    void SwitchBloom();

    static void reflect(platform::TypeBuilder<HotelController>& t);
};

} // namespace game
