// What sound costs a frame: opening the game's clips, the first play of a long piece of music (its
// decoding), and mixing a frame of 1/60 s on the loopback device with the game's usual voices.
#include "platform/core/world.hpp"
#include "platform/data/assets.hpp"
#include "platform/sound/audio_backend.hpp"
#include "platform/sound/audio_clip.hpp"
#include "platform/sound/audio_device.hpp"
#include "platform/sound/audio_source.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

using namespace platform;

namespace {

// MixOneFrame picks from this list with a literal i % 6, so a seventh entry would be opened by
// OpenEveryClip but never mixed, and a shorter list would be read past its end.
const char* kClips[] = {"sounds/click.ogg", "sounds/hit.ogg", "sounds/dead.ogg", "sounds/home_bgm.ogg",
                        "sounds/stage_bgm.ogg", "sounds/nyan_bgm.ogg"};

void OpenEveryClip(benchmark::State& state) {
    World world;
    Assets& assets = world.AddService<Assets>(world, SWERVE_ASSETS_DIR);
    for (auto _ : state) {
        for (const char* path : kClips) benchmark::DoNotOptimize(AudioClip::LoadAsset(assets, path));
    }
}
BENCHMARK(OpenEveryClip)->Unit(benchmark::kMillisecond);

void FirstPlayOfTheMenuMusic(benchmark::State& state) {
    for (auto _ : state) {
        // World, device and assets are rebuilt in each iteration, so no Play finds a clip that an
        // earlier iteration had loaded through its own Assets.
        World world;
        world.AddService<AudioDevice>(world, AudioOutput::Loopback);
        Assets& assets = world.AddService<Assets>(world, SWERVE_ASSETS_DIR);
        AudioSource& music = world.CreateObject("Music").AddComponent<AudioSource>();
        music.clip = assets.Load<AudioClip>("sounds/home_bgm.ogg");
        const auto start = std::chrono::steady_clock::now();
        music.Play();
        // Only Play lies between the two clock readings; building the world and loading the clip
        // stay out of the figure.
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!music.isPlaying()) state.SkipWithError("the music does not play");
    }
}
// UseManualTime makes the library report what SetIterationTime was given. The fixed count of 5
// also bounds the untimed setup, which is repeated each time.
BENCHMARK(FirstPlayOfTheMenuMusic)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void MixOneFrame(benchmark::State& state) {
    World world;
    AudioDevice& device = world.AddService<AudioDevice>(world, AudioOutput::Loopback);
    Assets& assets = world.AddService<Assets>(world, SWERVE_ASSETS_DIR);
    const int voices = static_cast<int>(state.range(0));
    for (int i = 0; i < voices; ++i) {
        AudioSource& s = world.CreateObject("Voice").AddComponent<AudioSource>();
        s.clip = assets.Load<AudioClip>(kClips[i % 6]);
        // Without looping, a short clip would run out and later iterations would mix fewer voices
        // than the argument says.
        s.loop = true;
        s.Play();
    }
    for (auto _ : state) device.EndOfFrame(1.0 / 60);
}
BENCHMARK(MixOneFrame)->Arg(1)->Arg(6)->Unit(benchmark::kMicrosecond);

}  // namespace
