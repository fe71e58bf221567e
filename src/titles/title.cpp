/*
 * Types a title by placing one copied letter at a time along the x axis. update picks the text and
 * its waiting time from the object's name, and type does the timing, the placing and the end test.
 * The texts sit in strings shared by all instances, so the last start to run decides what is
 * typed.
 */
#include "titles/title.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"
#include "titles/TitleShared.hpp"

namespace game {

void title::start() {
    characters1 = title1;
    characters2 = title2;
    characters3 = title3;
}

// Places at most one letter per call, since t goes back to 0 and time beyond 0.1 s is not carried
// over. let_n is both the index of the next letter and its place in the row.
void title::type(const std::string& characters, float spacing, bool& stop) {
    t += world().clock().deltaTime();
    if (t <= 0.1f) {
        return;
    }
    t = 0.0f;
    // An empty text ends here without making a letter; it also keeps the index in range for substr
    // below.
    if (let_n >= static_cast<int>(characters.size())) {
        stop = true;
        let_n = 0;
        return;
    }
    if (const platform::GameObject* prototype = t_l.get()) {
        // With a spacing of 1/7 the letter at index 7 stands one unit to the right of the first.
        const platform::Vec3 at =
            transform().position() + platform::Vec3{static_cast<float>(let_n) * spacing, 0.0f, 0.0f};
        platform::GameObject& letter =
            world().instantiate(*prototype, at, transform().rotation(), transform().parent());
        titles::setText(letter, std::string_view(characters).substr(static_cast<std::size_t>(let_n), 1));
    }
    let_n += 1;
    if (let_n >= static_cast<int>(characters.size())) {
        stop = true;
        let_n = 0;
    }
}

void title::update() {
    t_general += world().clock().deltaTime();
    const std::string& name = gameObject().name();
    // With the default delay of 3 the titles begin after 3, 9 and 15 seconds.
    if (name == "title1" && !t1_stop && t_general > delay) {
        type(characters1, 1.0f / 7.0f, t1_stop);
    } else if (name == "title2" && !t2_stop && t_general > 3.0f * delay) {
        type(characters2, 1.0f / 7.0f, t2_stop);
    } else if (name == "title3" && !t3_stop && t_general > 5.0f * delay) {
        type(characters3, 0.125f, t3_stop);
    }
}

void title::reflect(platform::TypeBuilder<title>& t) {
    t.field("title1", &title::title1)
        .field("title2", &title::title2)
        .field("title3", &title::title3)
        .field("t_l", &title::t_l)
        .field("t", &title::t)
        .field("t_general", &title::t_general)
        .field("let_n", &title::let_n)
        .field("delay", &title::delay)
        .field("t1_stop", &title::t1_stop)
        .field("t2_stop", &title::t2_stop)
        .field("t3_stop", &title::t3_stop);
}

} // namespace game
