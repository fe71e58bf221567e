#pragma once
// The flickering text of the light-streak title: once the streak has passed it, the text flickers
// four rounds, each shorter than the last, and is dark from then on. Draws the "MENU" button.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"

namespace game {

class Text_control final : public platform::Behaviour {
public:
    /// Alpha of the flickering text, shared by every instance (the streak raises it).
    static inline float visible = 0.0f;
    /// The light streak has passed the text, shared by every instance.
    static inline bool collided = false;

    float t = 0.0f;
    float sp_adj = 5.0f;
    int count = 0;
    float flicker = 2.0f;
    float fl2 = 0.4f;

    void update() override;
    void onGUI() override;

    static void reflect(platform::TypeBuilder<Text_control>& t);
};

} // namespace game
