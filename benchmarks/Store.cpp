// The SQLite store's cost per call: reads come from memory, writes commit to the file.

#include "platform/store/SqliteStore.hpp"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

// A store in a fresh temp directory, removed with it.
class ScratchStore {
public:
    ScratchStore() {
        std::string pattern = (fs::temp_directory_path() / "escapade-bench-store-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            mDir = pattern;
            auto opened = platform::SqliteStore::open(mDir);
            mStore = std::move(opened.store);
            mError = opened.error;
        } else {
            mError = "mkdtemp failed for " + pattern;
        }
    }
    ~ScratchStore() {
        mStore.reset();
        std::error_code ec;
        if (!mDir.empty()) {
            fs::remove_all(mDir, ec);
        }
    }
    ScratchStore(const ScratchStore&) = delete;
    ScratchStore& operator=(const ScratchStore&) = delete;

    platform::SqliteStore* store() const { return mStore.get(); }
    const std::string& error() const { return mError; }

private:
    fs::path mDir;
    std::unique_ptr<platform::SqliteStore> mStore;
    std::string mError;
};

void BM_Store_Read(benchmark::State& state) {
    ScratchStore scratch;
    if (scratch.store() == nullptr) {
        state.SkipWithError(scratch.error().c_str());
        return;
    }
    // A store the size of a real save, so the lookup is not into a one-entry table.
    for (int i = 0; i < 200; ++i) {
        scratch.store()->setInt("level " + std::to_string(i) + " best time", i);
    }
    scratch.store()->setInt("Gold", 1234);
    for (auto _ : state) {
        benchmark::DoNotOptimize(scratch.store()->getInt("Gold"));
    }
}
BENCHMARK(BM_Store_Read);

void BM_Store_Write(benchmark::State& state) {
    ScratchStore scratch;
    if (scratch.store() == nullptr) {
        state.SkipWithError(scratch.error().c_str());
        return;
    }
    std::int32_t value = 0;
    for (auto _ : state) {
        scratch.store()->setInt("Gold", ++value);
    }
}
BENCHMARK(BM_Store_Write);

} // namespace
