// A desktop window going away and coming back, through the real host and the machine's sound output
// (OpenAL's null driver in tests, which mixes on its own thread by the wall clock): the output pauses,
// every source keeps its place as playing, and goes on from that place when the window is back.
#include "platform/core/game_object.hpp"
#include "platform/core/world.hpp"
#include "platform/data/assets.hpp"
#include "platform/host/app_host.hpp"
#include "platform/sdl/sdl_app_host.hpp"
#include "platform/sound/audio_backend.hpp"
#include "platform/sound/audio_clip.hpp"
#include "platform/sound/audio_device.hpp"
#include "platform/sound/audio_source.hpp"
#include "support/temp_folder.hpp"
#include "support/wav_file.hpp"

#include <SDL2/SDL.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace platform {
namespace sdl_window_sound_test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr float kDt = 1.0f / 60.0f;
// A sound card's clock runs on its own: waits for it to move end here rather than hang.
constexpr auto kPatience = std::chrono::seconds(20);

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

class WindowSound : public ::testing::Test {
protected:
    WindowSound() {
        testsupport::WriteWav(folder.File("effect.wav"), 1, 22050, 3.5);  // played from one buffer
        testsupport::WriteWav(folder.File("music.wav"), 1, 22050, 8.0);   // streamed
        world.random.Seed(11);
        host->Attach(world);
        assets = &world.AddService<Assets>(world, folder.Path());
        device = &world.AddService<AudioDevice>(world, AudioOutput::System);
        effect = &Speaker("Effect", "effect.wav");
        music = &Speaker("Music", "music.wav");
    }

    AudioSource& Speaker(const std::string& name, const std::string& clip) {
        AudioSource& s = world.CreateObject(name).AddComponent<AudioSource>();
        s.clip = assets->Load<AudioClip>(clip);
        return s;
    }

    // The event reaches the host's window as the system would send it, and a frame reads it.
    void Send(SDL_WindowEventID what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(what);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        world.Frame(kDt);
    }

    bool FramesUntil(const std::function<bool()>& done) {
        const auto start = Clock::now();
        while (!done()) {
            if (Clock::now() - start > kPatience) return false;
            world.Frame(kDt);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // Frames over at least `seconds` of the machine's own time.
    void FramesFor(double seconds) {
        const auto start = Clock::now();
        while (SecondsSince(start) < seconds) {
            world.Frame(kDt);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    testsupport::TempFolder folder{"swerve-window-sound"};
    // A window, not a headless run: only a window's own focus and minimising count.
    std::unique_ptr<AppHost> host = CreateSdlAppHost({"window sound", false, RendererKind::Software, 90, 160});
    World world;  // after the host, which must outlive it
    Assets* assets = nullptr;
    AudioDevice* device = nullptr;
    AudioSource* effect = nullptr;
    AudioSource* music = nullptr;
};

TEST_F(WindowSound, TheWindowAwayHoldsEverySoundWhereItIsAndItsReturnGoesOnFromThere) {
    ASSERT_EQ(device->output(), AudioOutput::System) << device->Backend().Name();
    struct Away {
        const char* name;
        SDL_WindowEventID leave;
        SDL_WindowEventID back;
    };
    const Away ways[] = {
        {"focus lost, then gained", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
        {"minimised, then restored", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
    };
    effect->Play();
    music->Play();
    for (const Away& way : ways) {
        SCOPED_TRACE(way.name);
        const float effectBefore = effect->time(), musicBefore = music->time();
        ASSERT_TRUE(FramesUntil([&] { return effect->time() > effectBefore + 0.05f && music->time() > musicBefore + 0.05f; }))
            << "the sound output does not play";

        Send(way.leave);
        ASSERT_TRUE(world.Pause().InBackground());
        const float effectHeld = effect->time(), musicHeld = music->time();
        FramesFor(0.3);
        EXPECT_TRUE(effect->isPlaying()) << "paused, not stopped";
        EXPECT_TRUE(music->isPlaying()) << "paused, not stopped";
        EXPECT_FLOAT_EQ(effect->time(), effectHeld);
        EXPECT_FLOAT_EQ(music->time(), musicHeld);

        const auto returned = Clock::now();
        Send(way.back);
        ASSERT_FALSE(world.Pause().InBackground());
        // From where it was: not from the start, and without the time away. The output may mix a
        // little ahead of the clock.
        const double slack = SecondsSince(returned) + 0.1;
        EXPECT_GE(effect->time(), effectHeld);
        EXPECT_LE(effect->time(), effectHeld + slack);
        EXPECT_GE(music->time(), musicHeld);
        EXPECT_LE(music->time(), musicHeld + slack);
        EXPECT_TRUE(FramesUntil([&] { return effect->time() > effectHeld + 0.05f && music->time() > musicHeld + 0.05f; }))
            << "the sound does not go on";
    }
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_TRUE(music->isPlaying());
}

}  // namespace
}  // namespace sdl_window_sound_test
}  // namespace platform
