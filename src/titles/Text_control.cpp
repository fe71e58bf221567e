/*
 * Steps a shared alpha through timed flicker rounds once collided is set, and loads the title
 * selection when the menu button is pressed.
 */
#include "titles/Text_control.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"
#include "titles/TitleShared.hpp"

namespace game {

void Text_control::update() {
    if (collided) {
        t += sp_adj * world().clock().deltaTime();
    }
    titles::setAlpha(gameObject(), visible);
    // Copies keep this round's limits fixed while flicker and fl2 are shortened below. With 2 and
    // 0.4 the text is lit until t = 6, dark until 6.4 and lit again until 8.4.
    const float f = flicker;
    const float g = fl2;
    if (collided && t > 4.0f && count <= 3) {
        // A round: lit for f, dark for g, lit for f again, dark for g, then the next, shorter round.
        if (t < f + 4.0f || (t >= f + 4.0f + g && t < 2.0f * f + 4.0f + g)) {
            visible = 1.0f;
        } else if (t < f + 4.0f + g) {
            visible = 0.0f;
        } else if (t < 2.0f * f + 4.0f + 2.0f * g) {
            visible = 0.0f;
            // Restarting just above 4 passes the t > 4 test at once, so the next round follows
            // without the initial wait.
            t = 4.1f;
            count += 1;
            flicker /= 1.5f;
            fl2 /= 1.2f;
        }
    } else if (count > 3) {
        visible = 0.0f;
    }
}

void Text_control::onGUI() {
    if (titles::menuButton()) {
        titles::loadTitleSelection(world());
    }
}

void Text_control::reflect(platform::TypeBuilder<Text_control>& t) {
    t.field("t", &Text_control::t)
        .field("sp_adj", &Text_control::sp_adj)
        .field("count", &Text_control::count)
        .field("flicker", &Text_control::flicker)
        .field("fl2", &Text_control::fl2);
}

} // namespace game
