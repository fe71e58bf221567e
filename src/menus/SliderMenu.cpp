/*
 * Moves a row of level thumbnails by easing a scroll bar's value between 0 and 1. On start it
 * places the content, sizes the thumbnails and works out the bar distance between two of them,
 * which the later steps depend on. Each update snaps the bar to the nearest step, scales the
 * thumbnails by which one is centred and, after an arrow press, pulls the bar towards k. The
 * arrows move k and set ButtonClicked; a drag clears it and copies the bar's value back into k.
 */
#include "menus/SliderMenu.hpp"

#include "menus/MenuFlow.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/input/InputSystem.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/UiImage.hpp"
#include "state/ProgressKeys.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace game {

namespace {

// The layout the opening position is computed for: thumbnails 400 apart.
constexpr double kThumbnailPitch = 400.0;
// How fast the carousel settles on a thumbnail, per frame.
constexpr float kSnapFactor = 0.1f;

// With a step of 0.25 a value of 0.6 is 2.4 steps, rounds to 2 and gives 0.5. The step must not be
// 0; update tests that before it calls.
float nearestStep(float value, float step) {
    return std::round(value / step) * step;
}

} // namespace

std::string SliderMenu::validate() const {
    if (Element_Width <= 0.0f || Element_Height <= 0.0f || Element_Margin < 0.0f) {
        return fmt::format("Element_Width and Element_Height must be above 0 and Element_Margin at least 0 (got {}, "
                           "{}, {})",
                           Element_Width, Element_Height, Element_Margin);
    }
    return {};
}

void SliderMenu::start() {
    platform::World& w = world();
    platform::UiRect* content = ScrollContent.get();
    std::optional<std::int64_t> opening;
    if (const auto map = levelSelectMap(w.scenes().activeSceneName()); map && content != nullptr) {
        // The highest open level of this map; before the map's first level is open the first
        // thumbnail (not the empty space to its left), once all are open the tenth.
        const std::int64_t unlocked = readKey(w.store(), keys::LevelUnlock);
        // On map 1 with level 14 open this is 14 - 1 - 10 = 3, which puts the content at -1200.
        // With level 5 open the result is -6 and is raised to 0.
        const std::int64_t index = std::clamp<std::int64_t>(unlocked - 1 - 10 * static_cast<std::int64_t>(*map), 0, 9);
        content->setAnchoredPosition({static_cast<float>(0.0 - kThumbnailPitch * static_cast<double>(index)), 0.0f});
        opening = index;
    }
    if (!Background.empty()) {
        if (platform::GameObject* back = w.find("Background")) {
            if (auto* image = back->get<platform::UiImage>()) {
                image->setSprite(Background);
            }
        }
    }
    mThumbRects.clear();
    for (const auto& thumb : LevelThumbnails) {
        platform::GameObject* o = thumb.get();
        platform::UiRect* rect = o != nullptr ? o->get<platform::UiRect>() : nullptr;
        if (rect != nullptr) {
            rect->setSize({Element_Width, Element_Height});
        }
        // Added even when empty, so that positions here still match the step numbers from
        // currentStep.
        mThumbRects.emplace_back(rect);
    }
    const auto count = static_cast<float>(LevelThumbnails.size());
    if (content != nullptr) {
        // Two extra places leave room at the ends: ten thumbnails of 340 with margins of 30 give
        // 400 * 12 = 4800.
        content->setSize({(Element_Width + 2.0f * Element_Margin) * (count + 2.0f), Element_Height});
    }
    n = count - 1.0f;
    // Ten thumbnails make nine gaps, so a step is 1/9. One thumbnail or none gives 0, which update
    // and currentStep take as no steps at all.
    ScrollSteps = n > 0.0f ? 1.0f / n : 0.0f;
    // The arrows step from where the carousel opened, not from its first thumbnail.
    if (opening) {
        // Opening index 4 of ten thumbnails gives k = 4/9, so the first press of the next arrow
        // goes to 5/9.
        k = platform::clamp01(static_cast<float>(*opening) * ScrollSteps);
    }
}

// With steps of 1/9 a value of 0.5 is 4.5 steps and lround takes it to 5; the clamp keeps a value
// past either end on a real thumbnail.
int SliderMenu::currentStep(float value) const {
    if (ScrollSteps <= 0.0f || mThumbRects.empty()) {
        return 0;
    }
    const int step = static_cast<int>(std::lround(value / ScrollSteps));
    return std::clamp(step, 0, static_cast<int>(mThumbRects.size()) - 1);
}

void SliderMenu::update() {
    platform::Scrollbar* bar = HorizontalScrollBar.get();
    if (bar == nullptr) {
        return;
    }
    if (bar->gameObject().activeSelf() != Enable_Show_ScrollBar) {
        bar->gameObject().setActive(Enable_Show_ScrollBar);
    }
    bool touching = false;
    if (const auto* input = world().system<platform::InputSystem>()) {
        touching = input->state().touchCount() > 0 || input->state().pointerHeld(platform::PointerButton::left);
    }
    // Snapping waits until the finger or the left button is up, or it would work against the drag.
    // k is eased by the same rule, so both settle on steps.
    if (!DesktopPlatform && !touching && ScrollSteps > 0.0f) {
        bar->setValue(platform::lerp(bar->value, nearestStep(bar->value, ScrollSteps), kSnapFactor));
        k = platform::lerp(k, nearestStep(k, ScrollSteps), kSnapFactor);
    }
    const int current = currentStep(bar->value);
    for (std::size_t i = 0; i < mThumbRects.size(); ++i) {
        platform::UiRect* rect = mThumbRects[i].get();
        if (rect == nullptr) {
            continue;
        }
        const bool centred = static_cast<int>(i) == current;
        const float target = centred ? Element_Scale : 1.0f;
        const float factor = centred ? Transition_In : Transition_Out;
        // Covers a fixed share of the remaining gap per frame: from 1.0 towards 1.15 at 0.15 the
        // first frame gives 1.0225.
        const float scale = platform::lerp(rect->localScale.x, target, factor);
        rect->setLocalScale({scale, scale});
        if (centred) {
            platform::Transform& t = rect->gameObject().transform();
            const platform::Transform* parent = t.parent();
            // Siblings are moved only when the centred thumbnail is not last yet, which avoids
            // reordering them each frame.
            if (parent != nullptr && parent->children().back() != &t) {
                t.setAsLastSibling();
            }
        }
    }
    if (ButtonClicked) {
        // Runs after the snap above, so an arrow press can pull the bar out of the step it rests
        // on. It goes on until ContentDrag clears the flag.
        bar->setValue(platform::lerp(bar->value, k, kSnapFactor));
    }
}

void SliderMenu::NextButton() {
    k = platform::clamp01(k + ScrollSteps);
    ButtonClicked = true;
}

void SliderMenu::PreviousButton() {
    k = platform::clamp01(k - ScrollSteps);
    ButtonClicked = true;
}

// Taking over the bar's value makes the next arrow press count from where the drag left the
// carousel.
void SliderMenu::ContentDrag() {
    ButtonClicked = false;
    if (const platform::Scrollbar* bar = HorizontalScrollBar.get()) {
        k = platform::clamp01(bar->value);
    }
}

void SliderMenu::reflect(platform::TypeBuilder<SliderMenu>& t) {
    t.field("YourCanvas", &SliderMenu::YourCanvas)
        .field("SlidesInView", &SliderMenu::SlidesInView)
        .field("Enable_Show_ScrollBar", &SliderMenu::Enable_Show_ScrollBar)
        .field("HorizontalScrollBar", &SliderMenu::HorizontalScrollBar)
        .field("ShowButtons", &SliderMenu::ShowButtons)
        .field("ButtonSprite", &SliderMenu::ButtonSprite)
        .field("k", &SliderMenu::k)
        .field("ButtonClicked", &SliderMenu::ButtonClicked)
        .field("Background", &SliderMenu::Background)
        .field("ScrollContent", &SliderMenu::ScrollContent)
        .field("LevelThumbnails", &SliderMenu::LevelThumbnails)
        .field("SlidesNamePrefix", &SliderMenu::SlidesNamePrefix)
        .field("Element_Width", &SliderMenu::Element_Width)
        .field("Element_Height", &SliderMenu::Element_Height)
        .field("Element_Margin", &SliderMenu::Element_Margin)
        .field("Element_Scale", &SliderMenu::Element_Scale)
        .field("Transition_In", &SliderMenu::Transition_In)
        .field("Transition_Out", &SliderMenu::Transition_Out)
        .field("PreviousSlideColor", &SliderMenu::PreviousSlideColor)
        .field("ActiveSlideColor", &SliderMenu::ActiveSlideColor)
        .field("NextSlideColor", &SliderMenu::NextSlideColor)
        .field("DesktopPlatform", &SliderMenu::DesktopPlatform)
        .field("n", &SliderMenu::n)
        .field("ScrollSteps", &SliderMenu::ScrollSteps);
    t.operation("NextButton", &SliderMenu::NextButton)
        .operation("PreviousButton", &SliderMenu::PreviousButton)
        .operation("ContentDrag", &SliderMenu::ContentDrag);
}

} // namespace game
