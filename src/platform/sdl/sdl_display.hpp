#pragma once

#include "platform/sdl/display_options.hpp"

#include <memory>

namespace platform {

class GlDriverWarmUp;
class RenderBackend;
class SdlRenderBackend;
class SdlWindow;

// A window and its renderer, opened together and closed in the right order. The runner keeps one for
// the life of the game and hands Backend() to the Renderer service:
//   SdlDisplay display(options);
//   world.AddService<Renderer>(world, display.Backend());
class SdlDisplay {
public:
    // Throws std::runtime_error with SDL's message when the window or the renderer cannot be made.
    explicit SdlDisplay(const DisplayOptions& options);
    ~SdlDisplay();
    SdlDisplay(const SdlDisplay&) = delete;
    SdlDisplay& operator=(const SdlDisplay&) = delete;

    SdlWindow& Window() { return *window; }
    const SdlWindow& Window() const { return *window; }
    RenderBackend& Backend();
    SdlRenderBackend& SdlBackend() { return *backend; }

private:
    std::unique_ptr<GlDriverWarmUp> warmUp;  // when asked for and worth it
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<SdlRenderBackend> backend;
};

}  // namespace platform
