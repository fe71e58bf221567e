/*
 * Tests the level select carousel: where it opens, which thumbnail grows, how it snaps, and how
 * arrows and dragging share control. A Carousel wires a slider to a content rectangle, ten
 * thumbnails and a scroll bar, but runs no frame, so a test can first store the unlocked day that
 * the opening position depends on. Two positions from 0 to 1 matter throughout: the bar's value,
 * which decides the centred thumbnail, and the slider's k, the target that the arrows move.
 * Snapping draws both to thumbnails unless the slider is set to desktop.
 */
#include "MenuTestSupport.hpp"

#include "menus/SliderMenu.hpp"
#include "platform/ui/Scrollbar.hpp"
#include "platform/ui/UiRect.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using menus_test::MenuWorld;
namespace keys = game::keys;

// A level select's carousel: ten thumbnails in a content rectangle and its scroll bar.
struct Carousel : MenuWorld {
    platform::UiRect* content = nullptr;
    platform::Scrollbar* bar = nullptr;
    game::SliderMenu* slider = nullptr;
    std::array<platform::GameObject*, 10> thumbs{};

    explicit Carousel(const char* scene = "Levels", bool desktop = false) {
        // The opening position depends on which scene is current, so the scene is loaded before
        // the carousel is built.
        EXPECT_TRUE(world.loadSceneNow(scene));
        platform::GameObject& contentObject = world.createObject("CarouselContent");
        content = &contentObject.add<platform::UiRect>();
        for (std::size_t i = 0; i < thumbs.size(); ++i) {
            // Created in index order, so at first a thumbnail's place among the children equals
            // its index; the drawing order tests start from that.
            thumbs[i] = &world.createObject("Button 0" + std::to_string(i), &contentObject.transform());
            thumbs[i]->add<platform::UiRect>();
        }
        bar = &world.createObject("CarouselScrollbar").add<platform::Scrollbar>();
        slider = &make<game::SliderMenu>("SliderMenu", "LevelCarousel");
        slider->ScrollContent = platform::Handle<platform::UiRect>(content);
        slider->HorizontalScrollBar = platform::Handle<platform::Scrollbar>(bar);
        for (platform::GameObject* t : thumbs) {
            slider->LevelThumbnails.emplace_back(t);
        }
        slider->DesktopPlatform = desktop;
        // With a full scale of 1.2 and both transitions at 0.5, a frame covers half the remaining
        // way: 1.0, 1.1, 1.15 while growing.
        slider->Element_Scale = 1.2F;
        slider->Transition_In = 0.5F;
        slider->Transition_Out = 0.5F;
    }
    float scaleOf(std::size_t i) const { return thumbs[i]->get<platform::UiRect>()->localScale.x; }
    // The last child is the one drawn on top. The list must not be empty, which holds here as the
    // constructor adds ten thumbnails.
    const platform::Transform* lastChild() const { return content->gameObject().transform().children().back(); }
};

// ---- where it opens --------------------------------------------------------------------------

struct OpeningCase {
    const char* name;
    const char* scene;
    std::int32_t unlocked;
    float contentX;
    float k;
};

class CarouselOpening : public ::testing::TestWithParam<OpeningCase> {};

TEST_P(CarouselOpening, showsTheHighestOpenDayOfItsMapAndTheArrowsStepFromThere) {
    const OpeningCase& c = GetParam();
    Carousel w(c.scene);
    // Stored before the first frame, because that frame places the content.
    w.set(keys::LevelUnlock, c.unlocked);
    w.frame();
    EXPECT_FLOAT_EQ(w.content->anchoredPosition.x, c.contentX);
    EXPECT_FLOAT_EQ(w.content->anchoredPosition.y, 0.0F);
    // Day d of a map gives x = -400 * (d - 1) and k = (d - 1) / 9: day 5 gives -1600 and 4/9. In
    // Level6 a stored 53 is the third day, so 50 days come before that map. A day past the map's
    // last stays at the tenth thumbnail, and one before its first gives 0.
    EXPECT_NEAR(w.slider->k, c.k, 1e-6);
    // Ten thumbnails have nine gaps between them, hence ninths and not tenths.
    EXPECT_FLOAT_EQ(w.slider->ScrollSteps, 1.0F / 9.0F);
    EXPECT_FLOAT_EQ(w.content->sizeDelta.x, 400.0F * 12.0F) << "ten thumbnails 400 apart and one spare at each end";
}

INSTANTIATE_TEST_SUITE_P(Days, CarouselOpening,
                         ::testing::Values(OpeningCase{"firstDay", "Levels", 1, 0.0F, 0.0F},
                                           OpeningCase{"fifthDay", "Levels", 5, -1600.0F, 4.0F / 9.0F},
                                           OpeningCase{"lastDay", "Levels", 10, -3600.0F, 1.0F},
                                           OpeningCase{"mapDone", "Levels", 11, -3600.0F, 1.0F},
                                           OpeningCase{"nothingStored", "Levels", 0, 0.0F, 0.0F},
                                           OpeningCase{"nothingOpenHereYet", "Level3", 12, 0.0F, 0.0F},
                                           OpeningCase{"thirdDayOfTheMansion", "Level6", 53, -800.0F, 2.0F / 9.0F}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CarouselOpening, anotherSceneKeepsTheContentWhereItIs) {
    Carousel w("Menu");
    w.content->setAnchoredPosition({-123.0F, 4.0F});
    // In a level select scene day 5 would move the content to -1600; in this one it must be
    // ignored.
    w.set(keys::LevelUnlock, 5);
    w.frame();
    EXPECT_FLOAT_EQ(w.content->anchoredPosition.x, -123.0F);
    EXPECT_FLOAT_EQ(w.content->anchoredPosition.y, 4.0F);
}

// ---- the centred thumbnail -------------------------------------------------------------------

struct CentreCase {
    float value;
    std::size_t centred;
};

class CarouselCentre : public ::testing::TestWithParam<CentreCase> {};

// Without snapping (the desktop) the bar stays where it was put: the thumbnail nearest to it grows
// and is drawn last, every other one stays at its size.
TEST_P(CarouselCentre, theNearestThumbnailGrowsAndIsDrawnOnTop) {
    const CentreCase& c = GetParam();
    Carousel w("Levels", true);
    w.set(keys::LevelUnlock, 1);
    w.bar->setValue(c.value);
    w.frame();
    for (std::size_t i = 0; i < w.thumbs.size(); ++i) {
        // After a single frame the centred thumbnail is halfway from 1.0 to 1.2, hence 1.1.
        EXPECT_FLOAT_EQ(w.scaleOf(i), i == c.centred ? 1.1F : 1.0F) << "thumbnail " << i << " at " << c.value;
    }
    EXPECT_EQ(w.lastChild(), &w.thumbs[c.centred]->transform());
    EXPECT_FLOAT_EQ(w.bar->value, c.value) << "no snapping on the desktop";
}

// A step is 1/9: the boundary between two thumbnails lies half a step (0.0556) from each.
INSTANTIATE_TEST_SUITE_P(Values, CarouselCentre,
                         ::testing::Values(CentreCase{0.0F, 0}, CentreCase{0.05F, 0}, CentreCase{0.06F, 1},
                                           CentreCase{0.4F, 4}, CentreCase{0.5F, 5}, CentreCase{0.94F, 8},
                                           CentreCase{0.95F, 9}, CentreCase{1.0F, 9}),
                         [](const auto& info) {
                             // Rounding, not truncating, keeps a product that falls just under a
                             // whole number from losing a percent in the test's name.
                             return "at" + std::to_string(std::lround(info.param.value * 100.0F)) + "percent";
                         });

TEST(CarouselCentre, growsTowardsItsScaleAndShrinksBackOnceAnotherIsCentred) {
    Carousel w("Levels", true);
    w.set(keys::LevelUnlock, 1);
    w.frame();
    w.frame();
    EXPECT_FLOAT_EQ(w.scaleOf(0), 1.15F) << "half the way again";
    w.bar->setValue(1.0F / 9.0F);
    w.frame();
    // Shrinking also goes half the way per frame, towards 1.0: 1.15 becomes 1.075, while thumbnail
    // 1 takes its first step to 1.1.
    EXPECT_FLOAT_EQ(w.scaleOf(0), 1.075F);
    EXPECT_FLOAT_EQ(w.scaleOf(1), 1.1F);
}

TEST(CarouselCentre, movingToTheEndKeepsTheOthersInTheirOrder) {
    Carousel w("Levels", true);
    w.set(keys::LevelUnlock, 1);
    w.bar->setValue(3.0F / 9.0F);
    w.frame();
    // Held by reference on purpose: the checks below rely on it following the moves made by later
    // frames.
    const auto& children = w.content->gameObject().transform().children();
    const auto expectOrder = [&](const std::array<std::size_t, 10>& order) {
        // The assertion leaves just this lambda, which is enough to keep the loop from indexing
        // past a shorter list.
        ASSERT_EQ(children.size(), order.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            EXPECT_EQ(children[i], &w.thumbs[order[i]]->transform()) << "place " << i;
        }
    };
    expectOrder({0, 1, 2, 4, 5, 6, 7, 8, 9, 3});
    w.frame();
    expectOrder({0, 1, 2, 4, 5, 6, 7, 8, 9, 3}); // already last: stays
    w.bar->setValue(5.0F / 9.0F);
    w.frame();
    // Thumbnail 3 is not put back in its old place when 5 takes over; it is merely no longer last.
    expectOrder({0, 1, 2, 4, 6, 7, 8, 9, 3, 5});
}

// ---- snapping --------------------------------------------------------------------------------

TEST(CarouselSnap, letGoTheBarAndTheTargetMoveATenthOfTheWayToTheNearestThumbnailEachFrame) {
    Carousel w;
    w.set(keys::LevelUnlock, 1);
    w.frame();
    w.bar->setValue(0.3F);
    // Bar and target get different values to show that they snap separately: 0.3 is nearest to 3/9
    // and moves to about 0.3033, while 0.2 is nearest to 2/9 and moves to about 0.2022.
    w.slider->k = 0.2F;
    w.frame();
    const float step = 1.0F / 9.0F;
    EXPECT_NEAR(w.bar->value, 0.3F + (3.0F * step - 0.3F) * 0.1F, 1e-6);
    EXPECT_NEAR(w.slider->k, 0.2F + (2.0F * step - 0.2F) * 0.1F, 1e-6);
    // A tenth per frame leaves 0.9 to the power of 200 of the distance, well under the tolerance
    // of 1e-5.
    for (int i = 0; i < 200; ++i) {
        w.frame();
    }
    EXPECT_NEAR(w.bar->value, 3.0F * step, 1e-5);
    EXPECT_NEAR(w.slider->k, 2.0F * step, 1e-5);
}

TEST(CarouselSnap, aClickedArrowPullsTheBarTowardsTheTarget) {
    Carousel w;
    w.set(keys::LevelUnlock, 1);
    w.frame();
    w.press(w.slider->gameObject(), "SliderMenu", "NextButton");
    w.press(w.slider->gameObject(), "SliderMenu", "NextButton");
    // Day 1 opens with k at 0, so two presses add two steps of 1/9 at once, without a frame
    // between them.
    EXPECT_NEAR(w.slider->k, 2.0F / 9.0F, 1e-6);
    EXPECT_TRUE(w.slider->ButtonClicked);
    for (int i = 0; i < 200; ++i) {
        w.frame();
    }
    // Unlike in the test before, the bar leaves its own nearest thumbnail at 0 and ends at the
    // target, because ButtonClicked is set.
    EXPECT_NEAR(w.bar->value, 2.0F / 9.0F, 1e-5);
    EXPECT_EQ(w.lastChild(), &w.thumbs[2]->transform());
}

// ---- the drag --------------------------------------------------------------------------------

struct DragCase {
    const char* name;
    float barValue;
    float k;
};

class CarouselDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(CarouselDrag, leadsInsteadOfTheArrowsWithTheTargetClampedToTheBar) {
    Carousel w;
    // The opening happens in this frame; left until later, it could overwrite what the drag sets.
    w.frame();
    // Set by hand so that the check below proves that the drag clears it and takes control from
    // the arrows.
    w.slider->ButtonClicked = true;
    w.bar->value = GetParam().barValue; // as a drag past either end leaves it
    w.press(w.slider->gameObject(), "SliderMenu", "ContentDrag");
    EXPECT_FALSE(w.slider->ButtonClicked);
    // k takes the bar's value limited to 0 to 1, so 1.4 gives 1 and -0.2 gives 0. The value 0.5
    // lies between two thumbnails and must arrive unchanged: a drag does not snap the target
    // itself.
    EXPECT_FLOAT_EQ(w.slider->k, GetParam().k);
}

INSTANTIATE_TEST_SUITE_P(Values, CarouselDrag,
                         ::testing::Values(DragCase{"inside", 0.5F, 0.5F}, DragCase{"pastTheEnd", 1.4F, 1.0F},
                                           DragCase{"beforeTheStart", -0.2F, 0.0F}, DragCase{"atTheStart", 0.0F, 0.0F}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
