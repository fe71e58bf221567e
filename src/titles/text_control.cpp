/*
 * Runs a two-phase text effect, with the phase picked each frame from the shared _Camera::angle.
 * Below 10 the text grows from zero height while its two flares part; from 10 on it flips between
 * dark and light at a rising rate, then turns round with the second text. The counter blink paces
 * the second phase and also ends it.
 */
#include "titles/text_control.hpp"

#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"
#include "titles/TitleShared.hpp"
#include "titles/_Camera.hpp"

namespace game {

void text_control::start() {
    transform().setLocalScale({1.0f, 0.0f, 1.0f});
    titles::setText(gameObject(), text1);
}

void text_control::update() {
    const float dt = world().clock().deltaTime();
    t += dt;
    // The angle is read afresh each frame, so an angle that drops below 10 again resumes the
    // unfolding and leaves the blink counters where they stood.
    if (_Camera::angle < 10.0f) {
        platform::Vec3 s = transform().localScale();
        s.y = titles::fadeTowards(s.y, 1.0f, 10.0f);
        transform().setLocalScale(s);
        platform::LensFlare* a = l1.get();
        platform::LensFlare* b = l2.get();
        if (a != nullptr && b != nullptr) {
            platform::Transform& ta = a->transform();
            platform::Transform& tb = b->transform();
            // The flares slide apart by the same step, one each way.
            const float step = (1.2f - ta.localPosition().x) / 10.0f;
            // Both flares use the step measured on the first one, which keeps their moves
            // mirrored. The step is a tenth of what is left to 1.2: from x = 0.2 it is 0.1, then
            // 0.09, so the motion slows as it nears the end.
            ta.setLocalPosition(ta.localPosition() + platform::Vec3{step, 0.0f, 0.0f});
            tb.setLocalPosition(tb.localPosition() - platform::Vec3{step, 0.0f, 0.0f});
            if (a->getBrightness() > 0.0f) {
                a->setBrightness(a->getBrightness() + (a->getBrightness() - 1.1f) / 20.0f);
                b->setBrightness(b->getBrightness() + (b->getBrightness() - 1.1f) / 20.0f);
            }
        }
    } else if (blink <= 6) {
        t_blink += dt;
        // The wait shrinks as blink grows: 0.3 s at 1, 0.15 s at 2, 0.05 s at 6. The count starts
        // at 1, so the division has a non-zero divisor.
        if (t_blink > 0.3f / static_cast<float>(blink)) {
            t_blink = 0.0f;
            const bool dark = titles::alphaOf(gameObject()) > 0.5f;
            titles::setAlpha(gameObject(), dark ? 0.0f : 1.0f);
            // Counting the flips to dark alone gives one dark and one light spell per blink value.
            if (dark) {
                blink += 1;
            }
        }
        if (blink == 7) {
            // The value 10 fails the blink <= 6 test above, so the half turn and the text change
            // happen once.
            blink = 10;
            transform().rotate(platform::kWorldUp, 180.0f, platform::Space::world);
            titles::setText(gameObject(), text2);
            titles::setAlpha(gameObject(), 1.0f);
        }
    }
}

void text_control::reflect(platform::TypeBuilder<text_control>& t) {
    t.field("l1", &text_control::l1)
        .field("l2", &text_control::l2)
        .field("t", &text_control::t)
        .field("text1", &text_control::text1)
        .field("text2", &text_control::text2)
        .field("ch_text", &text_control::ch_text)
        .field("t_blink", &text_control::t_blink)
        .field("blink", &text_control::blink);
}

} // namespace game
