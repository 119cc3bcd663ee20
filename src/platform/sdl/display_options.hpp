#pragma once

#include <string>

namespace platform {

// How the window and its renderer are opened.
struct DisplayOptions {
    std::string title = "Swerve";
    // Logical size in window points; portrait 9:16 by default.
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool highDpi = true;
    bool fullscreen = false;
    bool vsync = true;
    // Empty: SDL's accelerated renderer (OpenGL on llvmpipe when headless). "software" for SDL's own
    // rasteriser, or any SDL render driver name.
    std::string renderer;
    // Headless: SDL's offscreen video driver, no display needed. Set before SDL's video starts.
    bool headless = false;
    // Keep each frame's picture and redraw the next one only where its draws differ; a frame that
    // changes nothing is not shown again, and the software renderer shows only the part that changed.
    // A window's frames mostly repeat the one before, and a software OpenGL pays for every pixel it
    // fills.
    bool retained = false;
    // Plan each frame's fill on an accelerated renderer before drawing it (see FillPlan): the same
    // picture from fewer pixels, much of it without blending; the software renderer draws pictures that
    // are opaque throughout without blending. Off, for comparing pictures.
    bool planFill = true;
    // Make the renderer when it is first used rather than with the window: making an OpenGL one loads
    // and starts its driver, which takes long enough to decode the first frame's pictures meanwhile.
    bool rendererAtFirstUse = false;
    // On an X display, load its OpenGL driver on another thread while the window opens and the game is
    // built (see GlDriverWarmUp), unless the renderer is the software one or SDL_RENDER_DRIVER names
    // one that is not OpenGL.
    bool warmUpGl = false;
    // Default font for text; empty = DejaVu Sans Bold from fonts-dejavu-core.
    std::string fontPath;
};

}  // namespace platform
