#include "platform/sdl/sdl_app_host.hpp"

#include "platform/core/world.hpp"
#include "platform/device/device.hpp"
#include "platform/input/input.hpp"
#include "platform/input/input_feeder.hpp"
#include "platform/sdl/sdl_background_watch.hpp"
#include "platform/sdl/sdl_device.hpp"
#include "platform/sdl/sdl_display.hpp"
#include "platform/sdl/sdl_input_source.hpp"
#include "platform/sdl/sdl_window.hpp"

#include <SDL.h>

#include <memory>

namespace platform {

namespace {

DisplayOptions ToDisplayOptions(const HostSettings& settings) {
    DisplayOptions options;
    options.title = settings.title;
    options.width = settings.width;
    options.height = settings.height;
    options.headless = settings.headless;
    // Headless runs go as fast as they can; a window waits for the display.
    options.vsync = !settings.headless;
    options.retained = !settings.headless;
    options.rendererAtFirstUse = !settings.headless;
    options.warmUpGl = !settings.headless;
    options.renderer = settings.renderer == RendererKind::Software ? "software" : "";
    return options;
}

// Pumps SDL's events in the frame's first phase, before any script or player feeds Input: the window's own
// events are handled here, the rest are input for the game. It outlives the world it is attached to.
class SdlAppHost : public AppHost, public InputFeeder {
public:
    explicit SdlAppHost(const HostSettings& settings)
        : display(ToDisplayOptions(settings)), headless(settings.headless) {}

    RenderBackend& Backend() override { return display.Backend(); }
    void Attach(World& world) override {
        world.GetOrAddService<Input>().AddFeeder(*this, FramePhase::HostEvents);
        source = std::make_unique<SdlInputSource>(world);
        background = std::make_unique<SdlBackgroundWatch>(world, !headless);
        attached = &world;
        world.AddService<Device>(world, std::make_unique<SdlDevice>());
    }
    bool CloseRequested() const override { return closeRequested; }
    void ToggleFullscreen() override { display.Window().ToggleFullscreen(); }
    double RefreshPeriod() const override { return 1.0 / display.Window().RefreshRate(); }
    double Seconds() const override {
        return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
    }

    std::optional<std::string> KeyName(std::string_view name) const override { return SdlInputSource::KeyName(name); }

    void Feed(Input&) override {
        SDL_Event event;
        // In the background a window has nothing to draw: it sleeps until something happens rather
        // than spin through empty frames.
#if !defined(__EMSCRIPTEN__)
        // (A page may not block: the browser stops calling its frames in the background itself.)
        if (!headless && attached && attached->Pause().InBackground()) SDL_WaitEventTimeout(nullptr, kBackgroundWaitMs);
#endif
        while (SDL_PollEvent(&event)) Handle(event);
    }

private:
    void Handle(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT: closeRequested = true; break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested = true;
                break;
            case SDL_KEYDOWN:
                if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) ToggleFullscreen();
                break;
            default: break;
        }
        background->Handle(event);
        source->Handle(event);
    }

#if !defined(__EMSCRIPTEN__)
    static constexpr int kBackgroundWaitMs = 100;
#endif
    SdlDisplay display;
    bool headless;
    std::unique_ptr<SdlInputSource> source;
    std::unique_ptr<SdlBackgroundWatch> background;
    World* attached = nullptr;
    bool closeRequested = false;
};

}  // namespace

std::unique_ptr<AppHost> CreateSdlAppHost(const HostSettings& settings) {
    return std::make_unique<SdlAppHost>(settings);
}

std::string UserDataFolder(const std::string& appName) {
    char* path = SDL_GetPrefPath("", appName.c_str());
    if (!path) return {};
    std::string folder = path;
    SDL_free(path);
    return folder;
}

}  // namespace platform
