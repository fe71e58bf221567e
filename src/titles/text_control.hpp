#pragma once
// The unfolding text of the orbiting-camera title: it unfolds from a line while its two lens flares
// slide apart; once the camera has swung past 10 degrees it blinks faster and faster, then turns
// round and shows its second text.

#include "platform/data/ReflectFwd.hpp"
#include "platform/render/Renderers.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

#include <string>

namespace game {

class text_control final : public platform::Behaviour {
public:
    platform::Handle<platform::LensFlare> l1;
    platform::Handle<platform::LensFlare> l2;
    float t = 0.0f;
    std::string text1 = "YOUR FIRST TEXT";
    std::string text2 = "YOUR SECOND TEXT";
    /// Kept for the scene data; nothing reads it.
    bool ch_text = false;
    float t_blink = 0.0f;
    int blink = 1;

    void start() override;
    void update() override;

    static void reflect(platform::TypeBuilder<text_control>& t);
};

} // namespace game
