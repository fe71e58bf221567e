// Frame cost of the UI: laying out a canvas and building its draw list.
//
// Target: 200 elements (panels, images, buttons, labels with colour tags) laid out and drawn in
// under 1 ms of CPU a frame, with no heap allocation once the buffers have grown (the
// allocations_per_frame counter reads 0).

#include "platform/scene/World.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiButton.hpp"
#include "platform/ui/UiImage.hpp"
#include "platform/ui/UiRect.hpp"
#include "platform/ui/UiSystem.hpp"
#include "platform/ui/UiText.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <string>

// The replacements below pair malloc with free, which GCC cannot see through once it inlines them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
long gAllocations = 0;
} // namespace

void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using platform::GameObject;
using platform::Vec2;

constexpr float kDt = 1.0f / 60.0f;

platform::UiRect& element(platform::World& world, GameObject& parent, const std::string& name, Vec2 anchor,
                          Vec2 position, Vec2 size) {
    GameObject& o = world.createObject(name, &parent.transform());
    platform::UiRect& r = o.add<platform::UiRect>();
    r.anchorMin = anchor;
    r.anchorMax = anchor;
    r.anchoredPosition = position;
    r.sizeDelta = size;
    return r;
}

/// `n` elements in panels of ten: each panel an image, then in it images, buttons and labels.
void buildMenu(platform::World& world, int n) {
    GameObject& root = world.createObject("Canvas");
    root.add<platform::Canvas>().referenceResolution = {1280, 720};
    int made = 0;
    for (int panel = 0; made < n; ++panel) {
        platform::UiRect& p =
            element(world, root, "Panel" + std::to_string(panel), {0.5f, 0.5f},
                    {static_cast<float>(panel % 5) * 200 - 400, static_cast<float>(panel / 5) * 60 - 300}, {190, 55});
        p.gameObject().add<platform::UiImage>().color = {0, 0, 0, 0.5f};
        ++made;
        for (int i = 0; i < 9 && made < n; ++i, ++made) {
            platform::UiRect& e = element(world, p.gameObject(), "Item" + std::to_string(made), {0, 0.5f},
                                          {10.0f + static_cast<float>(i) * 19, 0}, {18, 40});
            switch (i % 3) {
            case 0: {
                platform::UiImage& image = e.gameObject().add<platform::UiImage>();
                image.sprite = {"sprite", "bar"};
                image.fillMethod = platform::FillMethod::horizontal;
                image.setFillAmount(0.6f);
                break;
            }
            case 1:
                e.gameObject().add<platform::UiImage>();
                e.gameObject().add<platform::UiButton>().onClick = "Menu.Select";
                break;
            default: {
                platform::UiText& text = e.gameObject().add<platform::UiText>();
                text.text = "Lv <color=yellow>" + std::to_string(made) + "</color>";
                text.fontSize = 12;
                break;
            }
            }
        }
    }
}

void BM_UI_LayoutAndDraw(benchmark::State& state) {
    platform::World world;
    platform::UiSystem& ui = world.addSystem(std::make_unique<platform::UiSystem>(world));
    ui.setScreen({1920, 1080, 1.0f});
    buildMenu(world, static_cast<int>(state.range(0)));
    for (int i = 0; i < 3; ++i) {
        world.step(kDt);
    }
    const long before = gAllocations;
    for (auto _ : state) {
        ui.refresh();
        benchmark::DoNotOptimize(ui.drawList().commands().data());
    }
    state.counters["allocations_per_frame"] =
        benchmark::Counter(static_cast<double>(gAllocations - before) / static_cast<double>(state.iterations()));
    state.counters["draw_commands"] = static_cast<double>(ui.drawList().commands().size());
}
BENCHMARK(BM_UI_LayoutAndDraw)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
