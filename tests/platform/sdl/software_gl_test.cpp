#include "platform/sdl/software_gl.hpp"

#include "platform/core/log.hpp"
#include "platform/sdl/sdl_display.hpp"
#include "platform/sdl/sdl_render_backend.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace platform {
namespace software_gl_test {
namespace {

TEST(SoftwareGl, TellsRasterisersOnTheProcessorFromGraphicsHardware) {
    const struct {
        const char* glRenderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"Apple Software Renderer", true},
        {"D3D12 (Microsoft Basic Render Driver)", true},
        {"LLVMPIPE (LLVM 11.0.1, 128 bits)", true},
        // Hardware drivers that name the compiler they are built with.
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"virgl (AMD Radeon RX 6600)", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSoftwareGl(c.glRenderer), c.software) << c.glRenderer;
}

DisplayOptions Window() {
    DisplayOptions options;
    options.headless = false;  // a window, on the display SDL_VIDEODRIVER names
    options.retained = true;
    return options;
}

// The GL that a headless accelerated display gets here; headless displays keep it whatever it is.
std::string MachineGl() {
    DisplayOptions options;
    options.headless = true;
    SdlDisplay display(options);
    return display.SdlBackend().Name() == std::string("software") ? "" : CurrentGlRenderer();
}

class SoftwareGlWindow : public ::testing::Test {
protected:
    SoftwareGlWindow() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("LANG", "en_US.UTF-8", 1);
        unsetenv("SDL_RENDER_DRIVER");
    }
    ~SoftwareGlWindow() override { unsetenv("SDL_RENDER_DRIVER"); }
};

// Where OpenGL rasterises on the processor, a window is drawn by the software renderer, which shows
// only what changed; a renderer named in SDL_RENDER_DRIVER is kept, and so are headless displays.
TEST_F(SoftwareGlWindow, IsDrawnByTheSoftwareRendererUnlessOneIsNamed) {
    const std::string gl = MachineGl();
    if (gl.empty()) GTEST_SKIP() << "no OpenGL on this machine";
    if (!IsSoftwareGl(gl)) GTEST_SKIP() << "this machine's OpenGL runs on graphics hardware: " << gl;
    {
        LogCapture log;
        SdlDisplay display(Window());
        EXPECT_STREQ(display.SdlBackend().Name(), "software");
        EXPECT_TRUE(log.Contains("OpenGL draws on the processor here (" + gl + ")")) << ::testing::PrintToString(log.Lines());
    }
    setenv("SDL_RENDER_DRIVER", "opengl", 1);
    SdlDisplay named(Window());
    EXPECT_STREQ(named.SdlBackend().Name(), "opengl");
}

}  // namespace
}  // namespace software_gl_test
}  // namespace platform
