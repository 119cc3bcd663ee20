#include "platform/browser/browser_app_host.hpp"

#include "platform/sdl/sdl_app_host.hpp"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <utility>

namespace platform {

namespace {

// The page's script (web/pre.js) saves the data folder to IndexedDB when a file in it was written,
// removed or renamed since it last did; the next save waits for one under way.
EM_JS(void, SwervePersistDataIfWritten, (), {
    if (Module["persistDataIfWritten"]) Module["persistDataIfWritten"]();
});

// Arms the back gesture: an entry of the page's own in the history, whose leaving is a "popstate".
EM_JS(void, SwerveArmBackGesture, (), {
    if (Module["armBackGesture"]) Module["armBackGesture"]();
});

EM_JS(int, SwerveTakeBackGesture, (), {
    return Module["takeBackGesture"] ? Module["takeBackGesture"]() : 0;
});

void PushAppEvent(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
}

void PushEscape() {
    for (Uint32 type : {Uint32{SDL_KEYDOWN}, Uint32{SDL_KEYUP}}) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        event.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&event);
    }
}

class BrowserAppHost : public AppHost {
public:
    explicit BrowserAppHost(const HostSettings& settings) : sdl(CreateSdlAppHost(settings)) {
        emscripten_set_visibilitychange_callback(this, false, &BrowserAppHost::VisibilityChanged);
        SwerveArmBackGesture();
    }
    ~BrowserAppHost() override { emscripten_set_visibilitychange_callback(nullptr, false, nullptr); }

    RenderBackend& Backend() override { return sdl->Backend(); }
    void Attach(World& world) override { sdl->Attach(world); }
    bool CloseRequested() const override { return sdl->CloseRequested(); }
    void ToggleFullscreen() override { sdl->ToggleFullscreen(); }
    double Seconds() const override { return emscripten_get_now() / 1000.0; }
    // The page's animation frames come at the display's pace: the runner waits for nothing itself.
    double RefreshPeriod() const override { return 0; }
    std::optional<std::string> KeyName(std::string_view name) const override { return sdl->KeyName(name); }

    // The page calls the frames from its animation frames; this returns at once, leaving the caller's
    // frame on the stack as the browser's event loop takes over (emscripten's simulated infinite loop).
    void RunFrames(std::function<bool()> frame, std::function<void()> finished) override {
        playFrame = std::move(frame);
        finish = std::move(finished);
        emscripten_set_main_loop_arg(&BrowserAppHost::AnimationFrame, this, 0, 1);
    }

private:
    static void AnimationFrame(void* self) { static_cast<BrowserAppHost*>(self)->Tick(); }

    void Tick() {
        if (!playFrame) return;
        if (SwerveTakeBackGesture()) PushEscape();
        const bool more = playFrame();
        SwervePersistDataIfWritten();
        if (more) return;
        emscripten_cancel_main_loop();
        finish();
    }

    // A hidden tab gets no animation frames: the game goes to the background at once, and comes back
    // with the next frame after the tab shows again.
    // One frame is played at once so that the game pauses and saves before the tab may be discarded.
    static EM_BOOL VisibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void* self) {
        PushAppEvent(event->hidden ? SDL_APP_DIDENTERBACKGROUND : SDL_APP_DIDENTERFOREGROUND);
        if (event->hidden) static_cast<BrowserAppHost*>(self)->Tick();
        return EM_FALSE;
    }

    std::unique_ptr<AppHost> sdl;
    std::function<bool()> playFrame;
    std::function<void()> finish;
};

}  // namespace

std::unique_ptr<AppHost> CreateBrowserAppHost(const HostSettings& settings) {
    return std::make_unique<BrowserAppHost>(settings);
}

}  // namespace platform
