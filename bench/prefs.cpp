// The preference store: a read served from memory (the game manager reads two switches every frame)
// and one synced write.
#include "platform/store/preference_store.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace {

// A store in a fresh folder holding a realistic set of keys, removed afterwards.
class BenchStore {
public:
    BenchStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "swerve-prefs-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create " + pattern);
        folder = pattern;
        store = std::make_unique<platform::PreferenceStore>(folder / platform::PreferenceStore::kFileName);
        for (const char* key : {"FIRSTTIMEOPENING", "musicOn", "sfxOn", "login", "IsFirstTime"}) store->SetInt(key, 1);
        for (const char* key : {"orientation", "selectedDiz", "selectedTrail", "selectedBGM", "Tutorial"})
            store->SetString(key, "LeftToRight");
    }
    ~BenchStore() {
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    platform::PreferenceStore& operator*() { return *store; }

private:
    std::filesystem::path folder;
    std::unique_ptr<platform::PreferenceStore> store;
};

void GetIntFromCache(benchmark::State& state) {
    BenchStore store;
    for (auto _ : state) benchmark::DoNotOptimize((*store).GetInt("musicOn", 0));
}
BENCHMARK(GetIntFromCache);

void SetIntSynced(benchmark::State& state) {
    BenchStore store;
    int value = 0;
    for (auto _ : state) (*store).SetInt("musicOn", ++value & 1);
}
BENCHMARK(SetIntSynced)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
