#pragma once
// A world with the UI types registered, a UiSystem, and a counting behaviour whose operation
// buttons call. Helpers build canvases and elements in a line or two.

#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiButton.hpp"
#include "platform/ui/UiImage.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/UiText.hpp"
#include "platform/ui/UiTypes.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace platform::ui_test {

constexpr float kDt = 1.0f / 60.0f;

/// Counts calls of its button-callable operation "Hit".
class Counter : public Behaviour {
public:
    int hits = 0;
    void Hit() { ++hits; }
    static void reflect(TypeBuilder<Counter>& t) { t.operation("Hit", &Counter::Hit); }
};

inline ::testing::Matcher<Rect> RectEq(Rect r, float tolerance = 1e-3f) {
    using ::testing::AllOf;
    using ::testing::Field;
    using ::testing::FloatNear;
    return AllOf(Field(&Rect::x, FloatNear(r.x, tolerance)), Field(&Rect::y, FloatNear(r.y, tolerance)),
                 Field(&Rect::width, FloatNear(r.width, tolerance)),
                 Field(&Rect::height, FloatNear(r.height, tolerance)));
}

inline TypeRegistry& uiRegistry() {
    static TypeRegistry registry = [] {
        TypeRegistry r;
        registerUiTypes(r);
        registerType<Counter>(r, "Counter");
        return r;
    }();
    return registry;
}

struct UiWorld {
    World world{WorldConfig{.seed = 1, .types = &uiRegistry(), .store = nullptr}};
    UiSystem& ui = world.addSystem(std::make_unique<UiSystem>(world));

    explicit UiWorld(Screen screen = {}) { ui.setScreen(screen); }

    /// A canvas in constant pixel size at scale 1: canvas units are pixels.
    Canvas& pixelCanvas(const std::string& name = "Canvas") {
        GameObject& o = world.createObject(name);
        Canvas& c = o.add<Canvas>();
        c.scaleMode = CanvasScaleMode::constantPixelSize;
        return c;
    }

    /// A child with a UiRect: anchors on one point, pivot in the middle unless changed.
    UiRect& element(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
        GameObject& o = world.createObject(name, &parent.transform());
        UiRect& r = o.add<UiRect>();
        r.anchorMin = anchor;
        r.anchorMax = anchor;
        r.anchoredPosition = position;
        r.sizeDelta = size;
        return r;
    }

    /// An image button that calls Counter.Hit on `counter`'s object.
    UiButton& button(GameObject& parent, const std::string& name, Vec2 position, Vec2 size, Counter& counter) {
        UiRect& r = element(parent, name, {0.5f, 0.5f}, position, size);
        r.gameObject().add<UiImage>();
        UiButton& b = r.gameObject().add<UiButton>();
        b.target = Handle<GameObject>(&counter.gameObject());
        b.onClick = "Counter.Hit";
        return b;
    }

    Counter& counter() { return world.createObject("Counter").add<Counter>(); }

    /// A press and a release at the point (pixels from the bottom left) over two frames, then
    /// one more frame for the UI to answer.
    void pointerClick(Vec2 at) {
        ui.setPointer({at, true, true});
        world.step(kDt);
        ui.setPointer({at, false, true});
        world.step(kDt);
    }
};

} // namespace platform::ui_test
