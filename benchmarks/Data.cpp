// Loading a generated scene of N objects with 4 components each, from parsed JSON to a woken
// scene (the file read and parse are measured separately).

#include "platform/data/Content.hpp"
#include "platform/data/Reflect.hpp"
#include "platform/scene/World.hpp"

#include <benchmark/benchmark.h>

namespace {

using namespace platform;

// The component that every object of the generated scene carries four times. Its fields cover a
// float, an integer, a vector and a reference to another object, so loading exercises each of
// these conversions.
struct Part : Behaviour {
    float speed = 1.0f;
    int count = 0;
    Vec3 offset{0.0f};
    Handle<GameObject> link;
    // The names given here are the JSON keys that makeScene writes, so a field renamed in one
    // place must be renamed in the other.
    static void reflect(TypeBuilder<Part>& t) {
        t.field("speed", &Part::speed)
            .field("count", &Part::count)
            .field("offset", &Part::offset)
            .field("link", &Part::link);
    }
};

nlohmann::json makeScene(int objects) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < objects; ++i) {
        nlohmann::json o;
        o["id"] = "o" + std::to_string(i);
        o["name"] = "Object" + std::to_string(i);
        o["transform"] = {{"position", {i, 0, i % 7}}, {"rotation", {0, i % 360, 0}}};
        // Objects come in groups of ten: every tenth one is a root and the nine after it are its
        // children, so object 37 gets parent "o30". A parent is therefore listed before its
        // children.
        if (i % 10 != 0) {
            o["parent"] = "o" + std::to_string(i - i % 10);
        }
        nlohmann::json comps = nlohmann::json::array();
        for (int c = 0; c < 4; ++c) {
            // Links point at the object itself and the next three, often ones later in the list.
            // The modulo keeps the last ones valid: with 2000 objects, object 1999's fourth
            // component links to "#o2".
            comps.push_back({{"type", "Part"},
                             {"speed", c * 0.5},
                             {"count", c},
                             {"offset", {c, c, c}},
                             {"link", "#o" + std::to_string((i + c) % objects)}});
        }
        o["components"] = comps;
        list.push_back(o);
    }
    return {{"objects", list}};
}

void BM_Data_SceneLoad(benchmark::State& state) {
    TypeRegistry types;
    registerType<Part>(types, "Part");
    const nlohmann::json doc = makeScene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration loads into a new world, built while the clock is stopped, so no objects
        // pile up from earlier loads.
        auto world = std::make_unique<World>(WorldConfig{1, &types, nullptr});
        ContentLibrary library(".", types);
        std::vector<GameObject*> roots;
        ContentError error;
        state.ResumeTiming();
        if (!library.loadScene(*world, doc, "bench", roots, error)) {
            state.SkipWithError(error.text().c_str());
            break;
        }
        // Waking the roots is timed as part of the load.
        for (GameObject* r : roots) {
            world->wake(*r);
        }
        benchmark::DoNotOptimize(roots.data());
        state.PauseTiming();
        // Reset explicitly here because the pointer would otherwise release the world at the end
        // of the scope, after the clock has been started again.
        world.reset(); // tearing the world down is not part of the load
        state.ResumeTiming();
    }
    state.SetLabel("objects with 4 components each");
}
BENCHMARK(BM_Data_SceneLoad)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_Data_SceneParse(benchmark::State& state) {
    // The text is produced once, before the loop, so only parsing is timed.
    const std::string text = makeScene(static_cast<int>(state.range(0))).dump();
    for (auto _ : state) {
        benchmark::DoNotOptimize(nlohmann::json::parse(text));
    }
}
BENCHMARK(BM_Data_SceneParse)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
