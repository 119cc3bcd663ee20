#pragma once

#include <string>

namespace platform {

enum class RendererKind { Accelerated, Software };

// What the runner asks of the host's window: its title, size, renderer, and whether it is shown.
struct HostSettings {
    std::string title;
    bool headless = false;
    RendererKind renderer = RendererKind::Accelerated;
    int width = 540;
    int height = 960;
};

}  // namespace platform
