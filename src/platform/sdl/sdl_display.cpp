#include "platform/sdl/sdl_display.hpp"

#include "platform/sdl/gl_driver_warm_up.hpp"
#include "platform/sdl/sdl_render_backend.hpp"
#include "platform/sdl/sdl_window.hpp"

namespace platform {

SdlDisplay::SdlDisplay(const DisplayOptions& options)
    : warmUp(options.warmUpGl && GlDriverWarmUp::Worthwhile(options) ? std::make_unique<GlDriverWarmUp>() : nullptr),
      window(std::make_unique<SdlWindow>(options)),
      backend(std::make_unique<SdlRenderBackend>(*window, options)) {}

SdlDisplay::~SdlDisplay() {
    // The renderer and its textures go before the window they draw into.
    backend.reset();
    window.reset();
    // Its connection to the display goes last.
    warmUp.reset();
}

RenderBackend& SdlDisplay::Backend() { return *backend; }

}  // namespace platform
