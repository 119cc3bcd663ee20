// The preference store: a read served from memory (the game manager reads two switches every frame)
// and one synced write.
#include "platform/store/preference_store.hpp"
#include "support/temp_folder.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// A store in a fresh folder holding a realistic set of keys, removed afterwards.
class BenchStore {
public:
    BenchStore() {
        store = std::make_unique<platform::PreferenceStore>(folder.File(platform::PreferenceStore::kFileName));
        for (const char* key : {"FIRSTTIMEOPENING", "musicOn", "sfxOn", "login", "IsFirstTime"}) store->SetInt(key, 1);
        for (const char* key : {"orientation", "selectedDiz", "selectedTrail", "selectedBGM", "Tutorial"})
            store->SetString(key, "LeftToRight");
    }
    ~BenchStore() { store.reset(); }
    platform::PreferenceStore& operator*() { return *store; }

private:
    testsupport::TempFolder folder{"swerve-prefs-bench"};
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
