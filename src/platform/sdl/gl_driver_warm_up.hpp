#pragma once

#include "platform/sdl/display_options.hpp"

#include <thread>

namespace platform {

// Loads and starts the X display's OpenGL driver on a thread of its own, through a display connection
// of its own, while the main thread opens the window and builds the game. Loading the driver (with the
// compiler a software driver brings) is much of what making an OpenGL renderer costs; made later, that
// renderer finds the driver loaded. The driver stays loaded: the libraries it brings are pinned.
class GlDriverWarmUp {
public:
    // Whether a display opened with these options, in this environment, goes to X (see SdlWindow) and
    // may draw with OpenGL.
    static bool Worthwhile(const DisplayOptions& options);

    GlDriverWarmUp();
    // Waits for the thread, then closes its connection.
    ~GlDriverWarmUp();
    GlDriverWarmUp(const GlDriverWarmUp&) = delete;
    GlDriverWarmUp& operator=(const GlDriverWarmUp&) = delete;

    // Whether the driver was loaded; waits for the thread.
    bool Loaded();

private:
    void Finish();

    void* display = nullptr;
    bool loaded = false;
    std::thread loading;
};

}  // namespace platform
