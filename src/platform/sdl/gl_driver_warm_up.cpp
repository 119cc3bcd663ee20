#include "platform/sdl/gl_driver_warm_up.hpp"

#include "platform/core/dynamic_library.hpp"
#include "platform/sdl/module_pin.hpp"

#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

// The variable's value; empty when it is unset.
std::string_view Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool MayBeGl(std::string_view renderDriver) { return renderDriver.empty() || renderDriver.starts_with("opengl"); }

struct XlibCalls {
    int (*initThreads)() = nullptr;
    void* (*openDisplay)(const char* name) = nullptr;
    int (*closeDisplay)(void* display) = nullptr;
    int (*defaultScreen)(void* display) = nullptr;
};

XlibCalls LoadXlib() {
    XlibCalls calls;
    DynamicLibrary x11("libX11.so.6");
    x11.Find("XInitThreads", calls.initThreads);
    x11.Find("XOpenDisplay", calls.openDisplay);
    x11.Find("XCloseDisplay", calls.closeDisplay);
    x11.Find("XDefaultScreen", calls.defaultScreen);
    return x11.Problem().empty() ? calls : XlibCalls{};
}

const XlibCalls& Xlib() {
    static const XlibCalls calls = LoadXlib();
    return calls;
}

}  // namespace

bool GlDriverWarmUp::Worthwhile(const DisplayOptions& options) {
    const std::string_view videoDriver = Variable("SDL_VIDEODRIVER");
    return !options.headless && !Variable("DISPLAY").empty() && (videoDriver.empty() || videoDriver == "x11") &&
           MayBeGl(options.renderer) && MayBeGl(Variable("SDL_RENDER_DRIVER"));
}

GlDriverWarmUp::GlDriverWarmUp() {
    const XlibCalls& x11 = Xlib();
    // Two threads talk to X from here on, each on its own connection. Xlib before 1.8 is safe for that
    // only when told so before its first connection; later ones are so anyway.
    if (!x11.openDisplay || !x11.initThreads()) return;
    loading = std::thread([this, &x11] {
        ModulePin pin;
        DynamicLibrary gl("libGL.so.1");
        const char* (*extensions)(void* display, int screen) = nullptr;
        gl.Find("glXQueryExtensionsString", extensions);
        if (!extensions) return;
        display = x11.openDisplay(nullptr);
        if (!display) return;
        // The screen's GLX extensions are the driver's: answering loads it and makes its screen.
        loaded = extensions(display, x11.defaultScreen(display)) != nullptr;
        pin.PinNewModules();
    });
}

GlDriverWarmUp::~GlDriverWarmUp() {
    Finish();
    if (display) Xlib().closeDisplay(display);
}

void GlDriverWarmUp::Finish() {
    if (loading.joinable()) loading.join();
}

bool GlDriverWarmUp::Loaded() {
    Finish();
    return loaded;
}

}  // namespace platform
