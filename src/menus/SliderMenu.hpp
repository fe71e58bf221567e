#pragma once
// The level carousel of a level-select screen: ten thumbnails side by side in a scrolling
// content rectangle. It opens on the highest open level of the screen's map, snaps to the nearest
// thumbnail when let go, grows the centred one and draws it on top.

#include "platform/core/Math.hpp"
#include "platform/data/ReflectFwd.hpp"
#include "platform/scene/Behaviour.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Scrollbar.hpp"
#include "platform/ui/UiRect.hpp"

#include <string>
#include <vector>

namespace game {

class SliderMenu final : public platform::Behaviour {
public:
    platform::Handle<platform::Canvas> YourCanvas;
    int SlidesInView = 3;
    bool Enable_Show_ScrollBar = false;
    /// Its value, 0 to 1, is the carousel's position.
    platform::Handle<platform::Scrollbar> HorizontalScrollBar;
    bool ShowButtons = true;
    platform::AssetRef ButtonSprite;
    /// Where the next and previous buttons take the carousel, 0 to 1.
    float k = 0.0f;
    bool ButtonClicked = false;
    /// Shown on the object named "Background".
    platform::AssetRef Background;
    /// The content rectangle that holds the thumbnails.
    platform::Handle<platform::UiRect> ScrollContent;
    std::vector<platform::Handle<platform::GameObject>> LevelThumbnails;
    std::string SlidesNamePrefix = "Button 0";
    float Element_Width = 340.0f;
    float Element_Height = 420.0f;
    float Element_Margin = 30.0f;
    float Element_Scale = 1.15f;
    float Transition_In = 0.15f;
    float Transition_Out = 0.15f;
    platform::Color PreviousSlideColor{1.0f, 1.0f, 1.0f, 1.0f};
    platform::Color ActiveSlideColor{1.0f, 1.0f, 1.0f, 1.0f};
    platform::Color NextSlideColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool DesktopPlatform = false;
    /// Thumbnails − 1, and the scroll-bar distance between two of them (1 / n).
    float n = 0.0f;
    float ScrollSteps = 0.0f;

    void start() override;
    void update() override;

    void NextButton();
    void PreviousButton();
    /// The content is being dragged: the drag, not the buttons, leads.
    void ContentDrag();

    std::string validate() const;
    static void reflect(platform::TypeBuilder<SliderMenu>& t);

private:
    /// The thumbnail the scroll-bar value is nearest to.
    int currentStep(float value) const;

    std::vector<platform::Handle<platform::UiRect>> mThumbRects;
};

} // namespace game
