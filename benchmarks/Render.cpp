// The renderer's choice of lights for each draw, and of what a view leaves out, on the CPU.
//
// Target: a frame of 1000 draws among 64 lights (a big map at night) picks in under 1 ms
// (BM_Render_PickLights/64 is one draw: under 1 us). The mansion's 1300 renderers among its 11 rooms
// find their rooms and pass the view's distance, size and room tests in under 0.1 ms a frame
// (BM_Render_Visibility/N is the whole frame of N renderers among 11 rooms).

#include "platform/render/LightPick.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/render/Visibility.hpp"

#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

void BM_Render_PickLights(benchmark::State& state) {
    const auto lights = static_cast<int>(state.range(0));
    // Lights on a 4 m grid, 6 m reach; draws of 1 m spheres spread over the same ground.
    std::vector<platform::LightReach> reach;
    for (int i = 0; i < lights; ++i) {
        reach.push_back(
            {{static_cast<float>(i % 8) * 4.0f, 2.0f, static_cast<float>(i / 8) * 4.0f}, 6.0f, {1.0f, 0.8f, 0.6f}});
    }
    std::vector<platform::BoundingSphere> draws;
    for (int i = 0; i < 1000; ++i) {
        draws.push_back({{static_cast<float>(i % 37) * 0.9f, 0.5f, static_cast<float>(i / 37) * 1.1f}, 1.0f});
    }
    std::array<std::uint8_t, platform::kMaxDrawLights> chosen{};
    std::size_t d = 0;
    for (auto _ : state) {
        platform::Vec3 folded{0.0f};
        benchmark::DoNotOptimize(platform::pickLights(reach, draws[d], 8, chosen, folded));
        benchmark::DoNotOptimize(folded);
        d = d + 1 == draws.size() ? 0 : d + 1;
    }
}
BENCHMARK(BM_Render_PickLights)->Arg(8)->Arg(64);

void BM_Render_Visibility(benchmark::State& state) {
    // A 36 x 16 m house of two storeys, four wing rooms a floor either side of a hall, and a
    // garage; renderers of 0.2 to 2 m spread over it and a garden round it.
    nlohmann::json rooms = nlohmann::json::array();
    const char* names[] = {"a", "b", "c", "d", "e", "f", "g", "h"};
    for (int i = 0; i < 8; ++i) {
        const float x0 = i % 2 == 0 ? -18.0f : 5.0f;
        const float z0 = (i / 2) % 2 == 0 ? -6.0f : 2.0f;
        const float y0 = i < 4 ? 0.0f : 3.2f;
        rooms.push_back(
            {{"name", names[i]}, {"box", {x0, y0, z0, x0 + 13.0f, y0 + 3.2f, z0 + 8.0f}}, {"sees", {"outside"}}});
    }
    rooms.push_back({{"name", "hall"}, {"box", {-5, 0, -6, 5, 6.4, 10}}, {"sees", {"a", "b", "c", "d", "outside"}}});
    rooms.push_back({{"name", "garage"}, {"box", {22, 0, -8, 34, 3.2, 4}}, {"sees", {"outside"}}});
    rooms.push_back({{"name", "shed"}, {"box", {-26, 0, 15, -17, 3.2, 23}}});
    const nlohmann::json cull{{"detailPixels", 3.5}, {"rooms", rooms}};
    platform::Visibility visibility;
    visibility.load(&cull);
    std::vector<platform::BoundingSphere> bounds;
    bounds.reserve(static_cast<std::size_t>(state.range(0)));
    for (int i = 0; i < state.range(0); ++i) {
        bounds.push_back(
            {{static_cast<float>(i % 61) - 30.0f, static_cast<float>(i % 7), static_cast<float>((i * 7) % 53) - 26.0f},
             0.2f + static_cast<float>(i % 10) * 0.2f});
    }
    std::vector<int> room(bounds.size());
    const platform::ViewPoint from = visibility.viewFrom({-11.0f, 1.6f, -2.0f}, platform::RenderSettings{},
                                                         platform::Visibility::pixelsPerRadian(360.0f, 65.0f));
    for (auto _ : state) {
        int shown = 0;
        for (std::size_t i = 0; i < bounds.size(); ++i) {
            room[i] = visibility.roomHolding(bounds[i]);
            shown += visibility.shows(from, bounds[i], room[i], 0.0f) ? 1 : 0;
        }
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_Render_Visibility)->Arg(1300);

} // namespace
