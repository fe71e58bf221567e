// The renderer's choice of lights for each draw, on the CPU.
//
// Target: a frame of 1000 draws among 64 lights (a big map at night) picks in under 1 ms
// (BM_Render_PickLights/64 is one draw: under 1 us).

#include "platform/render/LightPick.hpp"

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

} // namespace
