#pragma once
// Light lines: after its delay ("p_1" at once, "p_2" after 6 s) it releases three kinds of line
// copies and a veil, then its child "text" stretches open while its lens flare flashes.

#include "platform/data/ReflectFwd.hpp"
#include "platform/render/Renderers.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/scene/Handle.hpp"

namespace game {

class lines_creator final : public platform::Behaviour {
public:
    platform::TemplateRef lines;
    platform::TemplateRef unfocused_lines;
    platform::TemplateRef unfocused_lines_2;
    platform::TemplateRef transparent;
    platform::Handle<platform::LensFlare> lf;
    /// Its child "text", found before the first frame.
    platform::Handle<platform::Transform> text;
    float t = 0.0f;
    float delay = 0.0f;
    bool created = false;

    void start() override;
    void update() override;

    static void reflect(platform::TypeBuilder<lines_creator>& t);

private:
    void spawn(const platform::TemplateRef& prototype, const char* name);
};

} // namespace game
