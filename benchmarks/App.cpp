// The program's start-up work that grows with the settings: the scene list.

#include "platform/app/SceneList.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// A build order of N names, half of which have a file, and as many files again that are extras.
void BM_App_SceneList(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    std::vector<std::string> order;
    std::vector<std::string> files;
    for (int i = 0; i < n; ++i) {
        order.push_back("Scene" + std::to_string(i));
        files.push_back("Scene" + std::to_string(i % 2 == 0 ? i : n + i));
    }
    for (auto _ : state) {
        platform::SceneList list = platform::makeSceneList(order, files);
        benchmark::DoNotOptimize(list.missing.data());
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_App_SceneList)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
