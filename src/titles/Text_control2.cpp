/*
 * Runs two text objects as alternating slots, where dc says which one is fading out: 0 for first,
 * 1 for second. update() waits for the pause to pass, moves the two alphas in opposite directions,
 * and once the outgoing one is nearly invisible has show() put the next text on it. It then flips
 * dc, zeroes t and raises count and acceleration. start() has to run before this, because it finds
 * the child and fills the list that show() reads.
 */
#include "titles/Text_control2.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"
#include "titles/TitleShared.hpp"

namespace game {

void Text_control2::start() {
    first = platform::Handle<platform::GameObject>(&gameObject());
    if (platform::Transform* child = transform().find("text2")) {
        second = platform::Handle<platform::GameObject>(&child->gameObject());
    }
    // Guarantees that slots 1 to 3 exist before they are written below.
    if (texts.size() < 4) {
        texts.resize(6);
    }
    texts[1] = text2;
    texts[2] = text3;
    texts[3] = text4;
}

void Text_control2::show(platform::GameObject* object, int index) {
    // The list is scene data: an entry past its end shows nothing new.
    if (object != nullptr && index >= 0 && index < static_cast<int>(texts.size())) {
        cur_text = texts[static_cast<std::size_t>(index)];
        titles::setText(*object, cur_text);
    }
}

void Text_control2::update() {
    platform::GameObject* a = first.get();
    platform::GameObject* b = second.get();
    if (a != nullptr) {
        titles::setAlpha(*a, visible1);
    }
    if (b != nullptr) {
        titles::setAlpha(*b, visible2);
    }
    t += world().clock().deltaTime();
    // One step of the fade a frame while the pause before the next change is over.
    if (t > delay / acceleration && count + 1 < total_number_of_texts) {
        if (dc == 0) {
            // The alphas add up to 1, so the product is 0 at the ends and peaks at 0.25 mid-fade,
            // a turn of 6.5 in that frame.
            transform().rotate(platform::kWorldRight, -13.0f * 2.0f * visible1 * visible2);
            visible1 = titles::fadeTowards(visible1, 0.0f, 15.0f);
            visible2 = titles::fadeTowards(visible2, 1.0f, 15.0f);
            // The fade only closes a fraction of the gap and would not reach 0, so 0.01 ends it,
            // after 67 frames from 1.
            if (visible1 <= 0.01f) {
                dc = 1;
                t = 0.0f;
                count += 1;
                acceleration += 0.2f;
                // After the first change count is 1, so the hidden first object receives texts[2],
                // ready for the next fade.
                show(a, count + 1);
            }
        } else if (dc == 1) {
            transform().rotate(platform::kWorldRight, -13.0f * 3.0f * visible1 * visible2);
            visible1 = titles::fadeTowards(visible1, 1.0f, 10.0f);
            visible2 = titles::fadeTowards(visible2, 0.0f, 10.0f);
            if (visible2 <= 0.01f) {
                dc = 0;
                t = 0.0f;
                count += 1;
                acceleration += 0.2f;
                show(b, count + 1);
            }
        }
    }
}

void Text_control2::rotate() {
    platform::Vec3 e = transform().eulerAngles();
    e.x += (0.0f - e.x) / 100.0f;
    transform().setEulerAngles(e);
}

void Text_control2::onGUI() {
    if (titles::menuButton()) {
        titles::loadTitleSelection(world());
    }
}

void Text_control2::reflect(platform::TypeBuilder<Text_control2>& t) {
    t.field("visible1", &Text_control2::visible1)
        .field("visible2", &Text_control2::visible2)
        .field("delay", &Text_control2::delay)
        .field("count", &Text_control2::count)
        .field("acceleration", &Text_control2::acceleration)
        .field("dc", &Text_control2::dc)
        .field("t", &Text_control2::t)
        .field("first", &Text_control2::first)
        .field("second", &Text_control2::second)
        .field("text1", &Text_control2::text1)
        .field("text2", &Text_control2::text2)
        .field("text3", &Text_control2::text3)
        .field("text4", &Text_control2::text4)
        .field("texts", &Text_control2::texts)
        .field("cur_text", &Text_control2::cur_text)
        .field("total_number_of_texts", &Text_control2::total_number_of_texts)
        .operation("rotate", &Text_control2::rotate);
}

} // namespace game
