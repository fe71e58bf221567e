#pragma once
// Two 3D texts that cross-fade while the pair tips over: first the texts they start with, then the
// third, the fourth and an empty one, each change coming sooner. Draws the "MENU" button.

#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

#include <string>
#include <vector>

namespace game {

class Text_control2 final : public platform::Behaviour {
public:
    float visible1 = 1.0f;
    float visible2 = 0.0f;
    float delay = 3.0f;
    int count = 0;
    float acceleration = 1.0f;
    int dc = 0;
    float t = 0.0f;
    /// This object's text, and its child "text2"'s (found before the first frame).
    platform::Handle<platform::GameObject> first;
    platform::Handle<platform::GameObject> second;
    std::string text1 = "YOUR FIRST TEXT";
    std::string text2 = "YOUR SECOND TEXT";
    std::string text3 = "YOUR THIRD TEXT";
    std::string text4 = "YOUR FOURTH TEXT";
    std::vector<std::string> texts = std::vector<std::string>(6);
    std::string cur_text;
    int total_number_of_texts = 4;

    void start() override;
    void update() override;
    void onGUI() override;
    /// Turns the object's x angle 1/100 of the way back to 0.
    void rotate();

    static void reflect(platform::TypeBuilder<Text_control2>& t);

private:
    void show(platform::GameObject* object, int index);
};

} // namespace game
